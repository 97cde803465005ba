// Path of the running executable on Windows, through GetModuleFileNameA.
#include "platform/ExePath.h"
#include "platform/CodePage.h"

#include <windows.h>

#include <string>

namespace zdl {

UString executablePath() {
  std::string buffer(MAX_PATH, '\0');
  // A path that fills the buffer may have been cut: grow until it fits,
  // within a bound far beyond any real path.
  while (buffer.size() <= (1u << 16)) {
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return fromAnsi(buffer);
    }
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
