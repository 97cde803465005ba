// Path parts. The separators are the platform's: "/" on POSIX; "\", "/" and
// the drive colon on Windows.
#include "runtime/Path.h"

namespace zdl {

std::size_t lastDirectoryEnd(const std::string& path) {
#ifdef _WIN32
  // On Windows the drive colon also ends a directory part, so "C:file.txt" splits into "C:" and
  // "file.txt".
  return path.find_last_of("\\/:");
#else
  return path.find_last_of('/');
#endif
}

std::string directoryPart(const std::string& path) {
  const auto p = lastDirectoryEnd(path);
  // The separator stays in the directory part, so directoryPart + namePart rebuild the path:
  // "a/b/c.txt" gives "a/b/" and "c.txt".
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string namePart(const std::string& path) {
  const auto p = lastDirectoryEnd(path);
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string extensionOf(const std::string& path) {
  const std::string name = namePart(path);
  // The dot is searched in the name only, so "a.d/readme" has no extension, and "x.tar.gz" gives
  // ".gz".
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string bareName(const std::string& path) {
  const std::string name = namePart(path);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace zdl
