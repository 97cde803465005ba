// The model's one string type (UTF-16, so that positions and lengths count
// UTF-16 code units) and the conversions at the edges.
#pragma once

#include <string>
#include <string_view>

namespace zdl {

using UString = std::u16string;

// UTF-16 -> UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view s);
// UTF-8 -> UTF-16; a malformed sequence becomes U+FFFD.
UString fromUtf8(std::string_view s);

// The system's 8-bit (ANSI) code page, used by the 8-bit string items and by
// file names handed to 8-bit interfaces. On POSIX it is ISO 8859-1: every byte
// is the code unit of the same value, and a code unit above 255 has no 8-bit
// form (toAnsi writes '?' for it). On Windows it is the ANSI code page of the
// system; a character without an exact form there becomes '?' too (no
// best-fit look-alikes).
UString fromAnsi(std::string_view s);
std::string toAnsi(std::u16string_view s);
// True when every code unit of s has a form in the 8-bit code page.
bool representableInAnsi(std::u16string_view s);

// ASCII-only helpers for literals and plain texts.
UString ascii(std::string_view s);

}  // namespace zdl
