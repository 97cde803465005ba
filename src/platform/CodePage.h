// Conversions between the model's UTF-16 strings and the system's 8-bit code page.
#pragma once

#include <string>
#include <string_view>

#include "runtime/UString.h"

namespace zdl {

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

}  // namespace zdl
