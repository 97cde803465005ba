// The 8-bit code page on Windows: the system's ANSI code page.
#include "platform/CodePage.h"

#include <windows.h>

#include <algorithm>

namespace zdl {

namespace {

// The Win32 conversions take int lengths; longer texts go in pieces small
// enough for that (a piece never splits a UTF-16 surrogate pair).
constexpr std::size_t kPiece = 1u << 24;

}  // namespace

UString fromAnsi(std::string_view s) {
  UString out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t n = std::min(kPiece, s.size() - pos);
    // A lead byte of a double-byte code page stays with its trail byte.
    while (n < s.size() - pos && n > 1 && IsDBCSLeadByte(static_cast<BYTE>(s[pos + n - 1]))) --n;
    const int len = MultiByteToWideChar(CP_ACP, 0, s.data() + pos, static_cast<int>(n), nullptr, 0);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(len));
    if (len > 0)
      MultiByteToWideChar(CP_ACP, 0, s.data() + pos, static_cast<int>(n),
                          reinterpret_cast<wchar_t*>(out.data() + at), len);
    pos += n;
  }
  return out;
}

namespace {

// No best fit on single- and double-byte code pages; a system whose ANSI code
// page is UTF-8 refuses the flag and every character has a form there.
DWORD noBestFit() { return GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS; }

// Converts s to the ANSI code page with '?' for every character that has no
// exact form; reports through lost whether that happened.
std::string toAnsiChecked(std::u16string_view s, bool& lost) {
  std::string out;
  lost = false;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t n = std::min(kPiece, s.size() - pos);
    if (n < s.size() - pos && s[pos + n - 1] >= 0xD800 && s[pos + n - 1] <= 0xDBFF) --n;
    const auto* w = reinterpret_cast<const wchar_t*>(s.data() + pos);
    const DWORD flags = noBestFit();
    BOOL usedDefault = FALSE;
    BOOL* used = flags ? &usedDefault : nullptr;
    const char* fill = flags ? "?" : nullptr;
    const int len =
        WideCharToMultiByte(CP_ACP, flags, w, static_cast<int>(n), nullptr, 0, fill, used);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(len));
    if (len > 0)
      WideCharToMultiByte(CP_ACP, flags, w, static_cast<int>(n), out.data() + at, len, fill, used);
    if (usedDefault) lost = true;
    pos += n;
  }
  return out;
}

}  // namespace

std::string toAnsi(std::u16string_view s) {
  bool lost = false;
  return toAnsiChecked(s, lost);
}

bool representableInAnsi(std::u16string_view s) {
  bool lost = false;
  toAnsiChecked(s, lost);
  return !lost;
}

}  // namespace zdl
