// UTF-8 and UTF-16 conversions; the 8-bit code page is the platform's
// (UStringAnsiPosix.cpp, UStringAnsiWin32.cpp).
#include "runtime/UString.h"

#include <cstdint>

namespace zdl {

namespace {

// The code point's range picks one to four bytes: U+00E9 gives C3 A9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Beyond U+FFFF the value less 0x10000 is split into two 10-bit halves: U+1F600 gives D83D DE00.
void appendUtf16(UString& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

std::string toUtf8(std::u16string_view s) {
  std::string out;
  // The reserve is a lower bound; characters beyond ASCII take more bytes, and the string grows as
  // needed.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // A high surrogate followed by a low one forms one code point, D83D DE00 giving U+1F600; the
    // second unit is consumed here.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A high surrogate without a following low one, or a lone low one, becomes U+FFFD.
      c = 0xFFFD;
    }
    appendUtf8(out, c);
  }
  return out;
}

UString fromUtf8(std::string_view s) {
  UString out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<std::uint8_t>(s[i]);
    int len = 0;
    char32_t c = 0;
    // min is the smallest code point valid for the sequence length, so overlong forms fail: C0 80
    // decodes to 0, below 0x80.
    char32_t min = 0;
    if (b0 < 0x80) { len = 1; c = b0; }
    else if ((b0 & 0xE0) == 0xC0) { len = 2; c = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; c = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; c = b0 & 0x07; min = 0x10000; }
    // Stray continuation bytes and lead bytes F8 to FF leave len 0, and a sequence cut off by the
    // end of the text also fails here.
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto b = static_cast<std::uint8_t>(s[i + k]);
      if ((b & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (b & 0x3F);
    }
    if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (!ok) {
      // A failure replaces and skips only one byte, so the next bytes are decoded afresh: E2 82 41
      // gives FFFD, FFFD, "A".
      out += u'\uFFFD';
      ++i;
      continue;
    }
    appendUtf16(out, c);
    i += len;
  }
  return out;
}

UString ascii(std::string_view s) {
  UString out(s.size(), u'\0');
  // Each byte becomes one code unit of the same value; the cast through uint8_t keeps bytes of
  // 0x80 and above from sign-extending.
  for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<std::uint8_t>(s[i]);
  return out;
}

}  // namespace zdl
