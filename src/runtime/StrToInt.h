// The platform's integer conversion of text.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/UString.h"

namespace zdl {

// Parses a whole text as a signed 32-bit integer: leading blanks, an optional
// sign, an optional hex prefix "$", "x", "X", "0x" or "0X", then digits and
// nothing else. Returns nothing when the text is not such an integer or does
// not fit.
std::optional<std::int32_t> tryStrToInt(std::u16string_view s);

// As tryStrToInt; a text that does not convert raises EConvertError
// "'<text>' ist kein gültiger Integerwert".
std::int32_t strToInt(std::u16string_view s);

}  // namespace zdl
