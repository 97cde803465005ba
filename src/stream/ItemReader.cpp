// Streamed item decoding.
#include "stream/ItemReader.h"

#include <algorithm>
#include <cstring>

#include "runtime/Bytes.h"
#include "platform/CodePage.h"
#include "runtime/Checked.h"
#include "runtime/Exception.h"
#include "stream/Extended80.h"

namespace zdl {

namespace {

// Reads n bytes in bounded chunks: a length field far beyond the data fails
// with "Stream-Lesefehler" after allocating no more than the data held.
std::string readBytes(Stream& s, std::int64_t n) {
  constexpr std::int64_t kChunk = 1 << 16;
  std::string out;
  // Memory grows only as bytes arrive: a length of 2^31-1 over 100 bytes of data allocates 64 KiB
  // before the first readBuffer fails.
  out.reserve(static_cast<std::size_t>(std::min(n, kChunk)));
  while (n > 0) {
    const auto k = static_cast<std::size_t>(std::min(n, kChunk));
    const std::size_t old = out.size();
    out.resize(old + k);
    s.readBuffer(out.data() + old, k);
    n -= static_cast<std::int64_t>(k);
  }
  return out;
}

std::int32_t readLength(Stream& s) {
  std::uint8_t b[4];
  s.readBuffer(b, 4);
  const auto len = static_cast<std::int32_t>(loadLE32(b));
  // The field is read unsigned and reinterpreted, so any value from 0x80000000 up counts as
  // negative and is refused.
  if (len < 0) throwRangeError();
  return len;
}

[[noreturn]] void invalidType() { throw EReadError(kInvalidPropertyText); }

}  // namespace

ValueType ItemReader::readType() {
  std::uint8_t t;
  // The byte is cast unchecked; each caller's switch sends an unknown type to its default, which
  // refuses it.
  s_.readBuffer(&t, 1);
  return static_cast<ValueType>(t);
}

UString ItemReader::readString() {
  switch (readType()) {
    case ValueType::vaString: {
      std::uint8_t len;
      // A one-byte length, so at most 255 bytes.
      s_.readBuffer(&len, 1);
      return fromAnsi(readBytes(s_, len));
    }
    case ValueType::vaLString:
      return fromAnsi(readBytes(s_, readLength(s_)));
    case ValueType::vaWString: {
      // Widened to 64 bits before doubling, so a length of 0x7FFFFFFF gives 0xFFFFFFFE bytes
      // rather than an overflowed int32.
      const std::string raw = readBytes(s_, std::int64_t(readLength(s_)) * 2);
      UString out(raw.size() / 2, u'\0');
      for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = loadLE16(reinterpret_cast<const std::uint8_t*>(raw.data()) + 2 * i);
      return out;
    }
    case ValueType::vaUTF8String:
      return fromUtf8(readBytes(s_, readLength(s_)));
    default:
      // invalidType never returns, so the switch needs no return after it.
      invalidType();
  }
}

// The value of an integer item whose type byte t was read; false for a type
// that is no integer form.
bool ItemReader::readIntegerBody(ValueType t, std::int32_t& value) {
  std::uint8_t b[4];
  switch (t) {
    case ValueType::vaInt8:
      s_.readBuffer(b, 1);
      // The casts sign-extend, so the byte 0xFF gives -1 and 0xFFFF as vaInt16 also gives -1.
      value = static_cast<std::int8_t>(b[0]);
      return true;
    case ValueType::vaInt16:
      s_.readBuffer(b, 2);
      value = static_cast<std::int16_t>(loadLE16(b));
      return true;
    case ValueType::vaInt32:
      s_.readBuffer(b, 4);
      value = static_cast<std::int32_t>(loadLE32(b));
      return true;
    default:
      return false;
  }
}

std::int32_t ItemReader::readInteger() {
  std::int32_t value;
  // Only the 8-, 16- and 32-bit forms are taken; vaInt64 and floats are refused here.
  if (!readIntegerBody(readType(), value)) invalidType();
  return value;
}

double ItemReader::readFloat() {
  std::uint8_t b[10];
  const ValueType t = readType();
  switch (t) {
    case ValueType::vaExtended:
      s_.readBuffer(b, 10);
      return decodeExtended(b);
    case ValueType::vaDouble: {
      s_.readBuffer(b, 8);
      const std::uint64_t bits = loadLE64(b);
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
    case ValueType::vaInt64:
      s_.readBuffer(b, 8);
      // Values beyond 2^53 may round: 2^53+1 becomes 2^53.
      return static_cast<double>(static_cast<std::int64_t>(loadLE64(b)));
    default: {
      std::int32_t value;
      if (!readIntegerBody(t, value)) invalidType();
      // Every int32 converts to double exactly.
      return value;
    }
  }
}

}  // namespace zdl
