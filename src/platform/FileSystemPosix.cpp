// POSIX side of the file-system functions.
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/File.h"

namespace zdl {

namespace {

// The stat data passed in decides the kind: regular file, directory, and anything else (device,
// FIFO, socket) as Other.
EntryKind kindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
  return EntryKind::Other;
}

// Removes "." components and resolves ".." lexically, on an absolute path.
std::string normalise(const std::string& absolute) {
  // Works on text alone, without touching the disk. For example "/a/./b/../c/" keeps the parts a
  // and c and gives "/a/c". A ".." at the root stays at the root, so "/.." gives "/".
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < absolute.size()) {
    const std::size_t j = absolute.find('/', i);
    // With j at npos the length is npos, which takes the rest of the string as the last part.
    const std::string part = absolute.substr(i, j == std::string::npos ? j : j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (j == std::string::npos) break;
    i = j + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

}  // namespace

EntryKind entryKind(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return EntryKind::Missing;
  return kindOf(st);
}

std::vector<DirectoryEntry> listDirectory(const std::string& dir, std::string* error) {
  std::vector<DirectoryEntry> entries;
  if (error) error->clear();
  DIR* d = ::opendir(dir.c_str());
  if (!d) {
    if (error) *error = std::strerror(errno);
    return entries;
  }
  const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = name;
    struct stat st;
    // lstat shows whether the entry itself is a link, and entryKind follows the link to its
    // target. A dangling link therefore gets Missing. If lstat fails, kind stays Other and link
    // stays false.
    if (::lstat((prefix + name).c_str(), &st) == 0) {
      entry.link = S_ISLNK(st.st_mode);
      if (entry.link) entry.kind = entryKind(prefix + name);
      else entry.kind = kindOf(st);
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(d);
  return entries;
}

std::string createDirectories(const std::string& dir) {
  if (dir.empty()) return {};
  std::size_t i = 0;
  while (i != std::string::npos) {
    // The search starts one byte past i, so a leading '/' never gives an empty prefix. "/a/b"
    // tries "/a" and then "/a/b". A trailing slash as in "a/" tries "a" and then "a/".
    i = dir.find('/', i + 1);
    const std::string part = dir.substr(0, i);
    // EEXIST is accepted even when the existing entry is a file; the check below catches that case
    // for dir itself.
    if (part.empty() || ::mkdir(part.c_str(), 0777) == 0 || errno == EEXIST) continue;
    return std::strerror(errno);
  }
  if (entryKind(dir) != EntryKind::Directory) return std::strerror(ENOTDIR);
  return {};
}

std::optional<std::int64_t> modifiedTime(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // Seconds and nanoseconds are combined into one count, so tv_sec 2 with tv_nsec 5 gives
  // 2000000005.
  return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string entryIdentity(const std::string& path) {
  // Any ".." is removed here on the text, before realpath resolves links.
  const std::string absolute = normalise(fullPath(path));
  const std::size_t slash = absolute.find_last_of('/');
  std::string dir = absolute.substr(0, slash);
  const std::string name = absolute.substr(slash + 1);
  // The longest existing ancestor is resolved; what is missing below it
  // cannot be a link and is kept as it is.
  std::string rest;
  for (;;) {
    char buf[PATH_MAX];
    // Example: for "/x/missing/f" with only "/x" existing, "/x/missing" fails, rest becomes
    // "/missing", and "/x" resolves, which gives "/x/missing/f".
    if (::realpath(dir.empty() ? "/" : dir.c_str(), buf)) {
      std::string resolved = buf;
      // The root resolves to "/", which is cleared so that the join does not produce "//name".
      if (resolved == "/") resolved.clear();
      return resolved + rest + "/" + name;
    }
    const std::size_t cut = dir.find_last_of('/');
    if (cut == std::string::npos) return absolute;
    rest = dir.substr(cut) + rest;
    dir.erase(cut);
  }
}

char pathSeparator() { return '/'; }

}  // namespace zdl
