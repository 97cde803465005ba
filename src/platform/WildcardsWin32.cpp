// Win32 side of the wildcard expansion: the file system's own matching
// (FindFirstFileExW), as Windows programs expand "*" and "?" themselves.
#include "platform/Wildcards.h"

#include <windows.h>

#include <algorithm>

#include "runtime/UString.h"

namespace zdl {

namespace {

// The directory part runs up to the last backslash, slash or drive colon. For "C:\logs\*.txt", dir
// is "C:\logs\" and a found "a.txt" becomes "C:\logs\a.txt". The result is empty when nothing
// matches or the search cannot start.
std::vector<std::string> matches(const std::string& pattern) {
  const UString u = fromUtf8(pattern);
  const std::wstring w(u.begin(), u.end());
  const std::size_t cut = pattern.find_last_of("\\/:");
  const std::string dir = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  const HANDLE h =
      FindFirstFileExW(w.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    names.push_back(toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(name.data()),
                                               name.size())));
  } while (FindNextFileW(h, &data));
  FindClose(h);
  // std::string compares bytes, so the UTF-8 names come out in byte order; the shared prefix is
  // added after sorting and leaves that order as it is.
  std::sort(names.begin(), names.end());
  for (std::string& n : names) n = dir + n;
  return names;
}

}  // namespace

// Only the name part is tested for wildcards. "d*\x.txt" is passed on as typed, while "d\*.txt" is
// expanded.
std::vector<std::string> expandFileArguments(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const std::string& a : args) {
    const std::size_t cut = a.find_last_of("\\/:");
    const std::string name = cut == std::string::npos ? a : a.substr(cut + 1);
    if (name.find_first_of("*?") == std::string::npos) {
      out.push_back(a);
      continue;
    }
    std::vector<std::string> found = matches(a);
    // A pattern that matches nothing stays in the list as typed.
    if (found.empty()) out.push_back(a);
    else out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

}  // namespace zdl
