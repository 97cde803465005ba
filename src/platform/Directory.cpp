// The measurement mask, the same on every platform.
#include "platform/Directory.h"

namespace zdl {

namespace {
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool matchesMeasurementMask(const std::string& name) {
  const std::size_t n = name.size();
  if (n < 4) return false;
  if (lowerAscii(name[n - 3]) != 'z' || lowerAscii(name[n - 2]) != 'd' ||
      lowerAscii(name[n - 1]) != 'l')
    return false;
  return name.find('.') < n - 3;
}

}  // namespace zdl
