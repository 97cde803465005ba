// The wide (UTF-16) strings of the Win32 calls and the UTF-8 strings the rest
// of the system keeps, and the system's text of an error code. Windows only:
// wchar_t is a UTF-16 code unit there.
#pragma once

#include <windows.h>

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

// The system's text for an error code in UTF-8, without its line end;
// "Error <n>" when the system has none.
inline std::string systemErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (n > 0 && buffer) text = fromWide(std::wstring_view(buffer, n));
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  if (text.empty()) text = "Error " + std::to_string(code);
  return text;
}

}  // namespace zdl
