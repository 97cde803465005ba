// Integer conversion of text with blanks, sign and hex prefixes.
#include "runtime/StrToInt.h"

#include "runtime/Exception.h"

namespace zdl {

std::optional<std::int32_t> tryStrToInt(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
    negative = s[i] == u'-';
    ++i;
  }
  int base = 10;
  // A lone "$", "x" or "X" right after the sign selects hex; "0x" needs two characters.
  if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // Nothing left after blanks, sign and prefix means no digits: "", "-" and "$" are rejected.
  if (i >= s.size()) return std::nullopt;
  std::uint64_t value = 0;
  // Every remaining character must be a digit of the base, so a trailing blank as in "12 " rejects
  // the text.
  for (; i < s.size(); ++i) {
    const char16_t c = s[i];
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return std::nullopt;
    value = value * base + digit;
    // The check after each digit keeps value below 2^36, well inside 64 bits; more than 32 bits
    // fails in both bases.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (base == 16) {
    // Hex texts give the 32-bit pattern, so $FFFFFFFF is -1.
    auto bits = static_cast<std::uint32_t>(value);
    // A negative hex text negates the bit pattern: "-$1" gives 0xFFFFFFFF, which is -1.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }
  if (negative) {
    // 2147483648 is accepted only with a minus sign and is negated through int64, giving the
    // smallest int32.
    if (value > 0x80000000ull) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
  }
  if (value > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t strToInt(std::u16string_view s) {
  if (auto v = tryStrToInt(s)) return *v;
  throw EConvertError("'" + toUtf8(s) + "' ist kein gültiger Integerwert");
}

}  // namespace zdl
