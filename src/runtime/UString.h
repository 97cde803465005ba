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

// ASCII-only helpers for literals and plain texts.
UString ascii(std::string_view s);

}  // namespace zdl
