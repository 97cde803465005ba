// Directories: the driver's directory test and the listing of measurement files.
// Paths and names are UTF-8.
#pragma once

#include <string>
#include <vector>

namespace zdl {

// True when path, taken exactly as given, names an existing directory that is
// not hidden. On POSIX a name beginning with "." (other than "." and "..")
// counts as hidden. On Windows it is the first entry of a find-first search for
// path that is neither hidden nor system, when that entry is a directory.
bool isVisibleDirectory(const std::string& path);

// True when name matches the mask "*.*zdl" case-insensitively: it ends in
// "zdl" and has a "." somewhere before that ending.
bool matchesMeasurementMask(const std::string& name);

// The entries directly inside dir whose names match the mask, every kind of
// entry admitted (hidden ones and directories too), each joined as
// dir + "/" + name, in byte order of the names. A directory that cannot be
// read gives an empty list. On Windows the file system matches "*.*zdl" itself
// and gives the order, and names are joined with a backslash.
std::vector<std::string> listMeasurementFiles(const std::string& dir);

}  // namespace zdl
