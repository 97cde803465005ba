// The wide (UTF-16) strings of the Win32 calls and the UTF-8 strings the rest
// of the system keeps. Windows only: wchar_t is a UTF-16 code unit there.
#pragma once

#include <string>
#include <string_view>

#include "runtime/UString.h"

namespace zdl {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide Win32 strings are UTF-16");

// UTF-8 text as the wide calls take it; a malformed sequence becomes U+FFFD,
// so it names no existing file rather than another one.
inline std::wstring toWide(std::string_view utf8) {
  const UString text = fromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

// A wide text from the system in UTF-8; an unpaired surrogate becomes U+FFFD.
inline std::string fromWide(std::wstring_view wide) {
  return toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

}  // namespace zdl
