// Win32 side of the directory functions: the file system's own find-first /
// find-next search with the driver's attribute filters, through the wide calls
// so that names outside the ANSI code page are found and given back unchanged.
#include "platform/Directory.h"
#include "platform/WideText.h"

#include <windows.h>

namespace zdl {

namespace {

// One search over the entries that match pattern. An entry whose attributes
// meet one of the excluded bits is passed over, as the driver's attribute
// filter does: the directory test excludes hidden and system entries, the
// listing excludes nothing. The search is closed with the object.
class Search {
 public:
  Search(const std::string& pattern, DWORD excluded) : excluded_(excluded) {
    handle_ = FindFirstFileW(toWide(pattern).c_str(), &data_);
    if (handle_ != INVALID_HANDLE_VALUE && !admitted()) advance();
  }
  ~Search() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  bool found() const { return found_; }
  const WIN32_FIND_DATAW& entry() const { return data_; }

  // Moves to the next admitted entry; found() turns false after the last.
  void advance() {
    found_ = false;
    while (FindNextFileW(handle_, &data_))
      if (admitted()) return;
  }

 private:
  bool admitted() {
    found_ = (data_.dwFileAttributes & excluded_) == 0;
    return found_;
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data_{};
  DWORD excluded_;
  bool found_ = false;
};

}  // namespace

bool isVisibleDirectory(const std::string& path) {
  // The path goes to the search exactly as typed: no separator is added or
  // removed, and wildcards in it are the file system's business.
  const Search search(path, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  return search.found() && (search.entry().dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::string> listMeasurementFiles(const std::string& dir) {
  // The file system matches the mask itself (case-insensitively, and also
  // against short 8.3 names) and chooses the order; every attribute is admitted.
  std::vector<std::string> paths;
  for (Search search(dir + "\\*.*zdl", 0); search.found(); search.advance())
    paths.push_back(dir + "\\" + fromWide(search.entry().cFileName));
  return paths;
}

}  // namespace zdl
