// The process's number format on Windows: the user's locale.
#include "platform/NumberFormat.h"

#include <windows.h>

namespace zdl {

char16_t decimalSeparator() {
  wchar_t separator[8] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) < 2) return u'.';
  return static_cast<char16_t>(separator[0]);
}

}  // namespace zdl
