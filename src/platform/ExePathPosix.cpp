// Path of the running executable on POSIX, through /proc/self/exe.
#include "platform/ExePath.h"

#include <unistd.h>

#include <string>

namespace zdl {

UString executablePath() {
  std::string buffer(256, '\0');
  // The link's length is not known in advance: grow until it fits, within a
  // bound far beyond any real path.
  while (buffer.size() <= (1u << 20)) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return fromUtf8(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

UString executableDirectory() {
  UString path = executablePath();
  const std::size_t slash = path.rfind(u'/');
  if (slash == UString::npos) return {};
  path.resize(slash + 1);
  return path;
}

}  // namespace zdl
