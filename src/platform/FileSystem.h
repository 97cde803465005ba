// The file system as `zdl convert` needs it: kinds of entries, directory
// listings, creating directories, modification times and the identity of a
// directory entry. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zdl {

enum class EntryKind { Missing, File, Directory, Other };

// What path names, links followed.
EntryKind entryKind(const std::string& path);

struct DirectoryEntry {
  std::string name;
  EntryKind kind = EntryKind::Other;  // links followed
  bool link = false;                  // the entry itself is a symbolic link / reparse point
};

// The entries directly inside dir ("." and ".." left out), in no particular
// order. A directory that cannot be read gives an empty list and, when error
// is given, the system's text there (empty on success).
std::vector<DirectoryEntry> listDirectory(const std::string& dir, std::string* error = nullptr);

// Creates dir and every missing directory above it. Returns the system's
// text when that fails, empty on success (also when dir exists already).
std::string createDirectories(const std::string& dir);

// The last modification time of the file at path (nanoseconds since an
// epoch of the system), or nothing when it does not exist.
std::optional<std::int64_t> modifiedTime(const std::string& path);

// A key naming the directory entry that path denotes, equal for two paths
// exactly when they name the same entry: the existing part of the directory
// resolved (links, ".", "..", relative parts), the name kept as it is. On
// Windows the key is case-folded, as the file system compares names. The
// entry itself need not exist.
std::string entryIdentity(const std::string& path);

// The path's directory separator for joining ("/" or "\").
char pathSeparator();

}  // namespace zdl
