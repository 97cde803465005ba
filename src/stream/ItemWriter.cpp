// Streamed item encoding.
#include "stream/ItemWriter.h"

#include <vector>

#include "runtime/Bytes.h"
#include "runtime/Checked.h"
#include "stream/Extended80.h"

namespace zdl {

namespace {

// Stores v as four little-endian bytes of its two's-complement form; for example, 300 becomes 2C
// 01 00 00 and -1 becomes FF FF FF FF.
void put32(std::vector<std::uint8_t>& out, std::int32_t v) {
  std::uint8_t b[4];
  storeLE32(b, static_cast<std::uint32_t>(v));
  out.insert(out.end(), b, b + 4);
}

}  // namespace

void ItemWriter::writeString(std::u16string_view text) {
  const std::string utf8 = toUtf8(text);
  std::vector<std::uint8_t> out;
  // A byte form is used only while the UTF-8 is shorter than two bytes per code unit. "abc" gives
  // 3 < 6, so it is a byte form. Text with three UTF-8 bytes per unit does not pass, and neither
  // does the empty string (0 < 0), so both take vaWString.
  if (utf8.size() < 2 * text.size()) {
    bool high = false;
    // Any byte of 128 or above marks non-ASCII text, which then goes out as vaUTF8String instead
    // of an 8-bit form.
    for (char c : utf8) high = high || static_cast<std::uint8_t>(c) >= 128;
    const std::int32_t len = checkedInt32(static_cast<std::int64_t>(utf8.size()));
    if (high) {
      out.push_back(static_cast<std::uint8_t>(ValueType::vaUTF8String));
      put32(out, len);
    } else if (len > 255) {
      out.push_back(static_cast<std::uint8_t>(ValueType::vaLString));
      put32(out, len);
    } else {
      out.push_back(static_cast<std::uint8_t>(ValueType::vaString));
      out.push_back(static_cast<std::uint8_t>(len));
    }
    out.insert(out.end(), utf8.begin(), utf8.end());
  } else {
    out.push_back(static_cast<std::uint8_t>(ValueType::vaWString));
    // The length counts UTF-16 code units, not bytes; each unit follows as two bytes, low byte
    // first.
    put32(out, checkedInt32(static_cast<std::int64_t>(text.size())));
    for (char16_t c : text) {
      out.push_back(static_cast<std::uint8_t>(c));
      out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
  }
  s_.writeBuffer(out.data(), out.size());
}

void ItemWriter::writeInteger(std::int32_t value) {
  std::uint8_t b[5];
  std::size_t n;
  // A value takes the narrowest form whose signed range holds it. For example, 127 takes vaInt8,
  // while 200 and -129 take vaInt16 (200 is written as 03 C8 00).
  if (value >= -128 && value <= 127) {
    b[0] = static_cast<std::uint8_t>(ValueType::vaInt8);
    b[1] = static_cast<std::uint8_t>(value);
    n = 2;
  } else if (value >= -32768 && value <= 32767) {
    b[0] = static_cast<std::uint8_t>(ValueType::vaInt16);
    storeLE16(b + 1, static_cast<std::uint16_t>(value));
    n = 3;
  } else {
    b[0] = static_cast<std::uint8_t>(ValueType::vaInt32);
    storeLE32(b + 1, static_cast<std::uint32_t>(value));
    n = 5;
  }
  s_.writeBuffer(b, n);
}

void ItemWriter::writeFloat(double value) {
  std::uint8_t b[11];
  b[0] = static_cast<std::uint8_t>(ValueType::vaExtended);
  const auto ext = encodeExtended(value);
  std::copy(ext.begin(), ext.end(), b + 1);
  s_.writeBuffer(b, sizeof b);
}

}  // namespace zdl
