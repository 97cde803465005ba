// The 8-bit code page on POSIX: ISO 8859-1, one code unit per byte.
#include "platform/CodePage.h"

#include <cstdint>

namespace zdl {

UString fromAnsi(std::string_view s) {
  UString out(s.size(), u'\0');
  for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<std::uint8_t>(s[i]);
  return out;
}

std::string toAnsi(std::u16string_view s) {
  std::string out(s.size(), '\0');
  for (std::size_t i = 0; i < s.size(); ++i)
    out[i] = s[i] <= 0xFF ? static_cast<char>(s[i]) : '?';
  return out;
}

bool representableInAnsi(std::u16string_view s) {
  for (char16_t c : s)
    if (c > 0xFF) return false;
  return true;
}

}  // namespace zdl
