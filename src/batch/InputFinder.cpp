// Finding the measurement files: direct files, directories, sub-directories.
#include "batch/InputFinder.h"

#include <algorithm>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "runtime/Exception.h"

namespace zdl::batch {

namespace {

std::string lowerAscii(std::string s) {
  // Only A–Z are changed; other bytes, including those of multi-byte characters, stay as they are.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool endsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == pathSeparator());
}

FoundInput failedEntry(const std::string& path, const char* cls, const std::string& message) {
  FoundInput f;
  f.path = path;
  f.errorClass = cls;
  f.errorMessage = message;
  return f;
}

// Collects the measurement files below dir (relative paths with "/" inside,
// for the byte order), and failed entries for sub-directories that cannot
// be read.
void collect(const std::string& dir, const std::string& relative, bool recursive,
             std::vector<std::string>& files, std::vector<FoundInput>& failures) {
  std::string error;
  // A directory that cannot be listed becomes one failed entry, and nothing below it is collected.
  const std::vector<DirectoryEntry> entries = listDirectory(dir, &error);
  if (!error.empty()) {
    failures.push_back(failedEntry(dir, "EFOpenError",
                                   "Datei " + fullPath(dir) + " kann nicht geöffnet werden. " + error));
    return;
  }
  // Avoids a doubled separator when the directory was given with a trailing one.
  const std::string prefix = endsWithSeparator(dir) ? dir : dir + pathSeparator();
  for (const DirectoryEntry& e : entries) {
    if (e.kind == EntryKind::Directory) {
      // Sub-directories are entered only with recursive. Links to directories are not followed, so
      // a link cannot lead into a loop.
      if (recursive && !e.link) collect(prefix + e.name, relative + e.name + "/", true, files, failures);
    } else if (isMeasurementName(e.name)) {
      // Relative paths use "/" on every platform, so the later sort compares them the same way
      // whatever the native separator.
      files.push_back(relative + e.name);
    }
  }
}

std::string nativeSeparators(std::string relative) {
  std::replace(relative.begin(), relative.end(), '/', pathSeparator());
  return relative;
}

}  // namespace

bool isMeasurementName(const std::string& name) {
  const std::string lower = lowerAscii(name);
  auto endsWith = [&](const std::string& tail) {
    // The name must be longer than the extension, so ".zdl" alone is not a measurement name, while
    // "A.XZDL" is.
    return lower.size() > tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
  };
  return endsWith(".zdl") || endsWith(".xzdl");
}

std::vector<FoundInput> findInputs(const std::vector<std::string>& args, bool recursive) {
  std::vector<FoundInput> found;
  for (const std::string& arg : args) {
    const EntryKind kind = entryKind(arg);
    if (kind == EntryKind::Directory) {
      std::vector<std::string> files;
      std::vector<FoundInput> failures;
      collect(arg, "", recursive, files, failures);
      // Sorted by bytes of the relative path, so a directory's files come out in the same order on
      // every platform.
      std::sort(files.begin(), files.end());
      const std::string prefix = endsWithSeparator(arg) ? arg : arg + pathSeparator();
      for (const std::string& rel : files) {
        FoundInput f;
        f.path = prefix + nativeSeparators(rel);
        const std::size_t cut = rel.find_last_of('/');
        // For example, the relative path "a/b/x.zdl" gives relativeDir "a/b/" in native
        // separators. A file directly in the argument gets none.
        if (cut != std::string::npos) f.relativeDir = nativeSeparators(rel.substr(0, cut + 1));
        found.push_back(std::move(f));
      }
      // Unreadable sub-directories follow all of the directory's files.
      found.insert(found.end(), failures.begin(), failures.end());
    } else if (kind == EntryKind::Missing) {
      // The system's own words for a file that cannot be opened.
      try {
        // Opening the missing path is meant to raise the system's own error, whose class and
        // message become the entry. If the open unexpectedly succeeds, a generic EFOpenError
        // without a reason is used.
        File probe(arg, File::Mode::Read);
        found.push_back(failedEntry(arg, "EFOpenError",
                                    "Datei " + fullPath(arg) + " kann nicht geöffnet werden."));
      } catch (const Exception& e) {
        found.push_back(failedEntry(arg, e.className(), e.what()));
      }
    } else {
      // Any other kind of entry is taken as a file, whatever its extension.
      FoundInput f;
      f.path = arg;
      found.push_back(std::move(f));
    }
  }
  return found;
}

}  // namespace zdl::batch
