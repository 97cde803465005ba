// Path of the running executable on Windows, through GetModuleFileNameW, so
// that a path outside the ANSI code page comes back unchanged.
#include "platform/ExePath.h"

#include <windows.h>

#include <string>

namespace zdl {

UString executablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  // A path that fills the buffer may have been cut: grow until it fits,
  // within a bound far beyond any real path.
  while (buffer.size() <= (1u << 16)) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return UString(buffer.begin(), buffer.begin() + n);
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

UString executableDirectory() {
  UString path = executablePath();
  const std::size_t separator = path.find_last_of(u"\\/");
  if (separator == UString::npos) return {};
  path.resize(separator + 1);
  return path;
}

}  // namespace zdl
