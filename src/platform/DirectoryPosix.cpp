// POSIX side of the directory functions.
#include "platform/Directory.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace zdl {

namespace {

// The last non-empty component of a path ("d" for "a/d/", "" for "/").
std::string lastComponent(const std::string& path) {
  const std::size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return "";
  const std::size_t slash = path.find_last_of('/', end);
  const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(begin, end + 1 - begin);
}

bool isHiddenName(const std::string& name) {
  return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

}  // namespace

bool isVisibleDirectory(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return !isHiddenName(lastComponent(path));
}

std::vector<std::string> listMeasurementFiles(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (matchesMeasurementMask(name)) names.push_back(name);
    }
    ::closedir(d);
  }
  // std::string compares like memcmp, i.e. in unsigned byte order.
  std::sort(names.begin(), names.end());
  for (auto& name : names) name = dir + "/" + name;
  return names;
}

}  // namespace zdl
