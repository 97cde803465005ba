// 80-bit extended floats with integer arithmetic.
#include "stream/Extended80.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/Bytes.h"

namespace zdl {

std::array<std::uint8_t, 10> encodeExtended(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = bits >> 63;
  const int dexp = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t frac = bits & ((std::uint64_t(1) << 52) - 1);
  std::uint64_t mant = 0;
  int exp = 0;
  if (dexp == 0x7FF) {
    exp = 0x7FFF;
    mant = (std::uint64_t(1) << 63) | (frac << 11);
  } else if (dexp != 0) {
    exp = dexp - 1023 + 16383;
    mant = (std::uint64_t(1) << 63) | (frac << 11);
  } else if (frac != 0) {
    // A subnormal double is a normal extended value: frac * 2^-1074.
    const int h = 63 - std::countl_zero(frac);
    mant = frac << (63 - h);
    exp = h - 1074 + 16383;
  }
  std::array<std::uint8_t, 10> out{};
  storeLE64(out.data(), mant);
  storeLE16(out.data() + 8, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exp));
  return out;
}

double decodeExtended(const std::uint8_t* bytes) {
  const std::uint64_t mant = loadLE64(bytes);
  const std::uint16_t se = loadLE16(bytes + 8);
  const bool negative = se & 0x8000;
  const int exp = se & 0x7FFF;
  const double sign = negative ? -1.0 : 1.0;
  const bool integerBit = mant >> 63;

  if (exp == 0x7FFF) {
    if (integerBit && (mant << 1) == 0) return sign * std::numeric_limits<double>::infinity();
    return std::numeric_limits<double>::quiet_NaN();  // NaN, pseudo-NaN, pseudo-infinity
  }
  if (exp != 0 && !integerBit) return std::numeric_limits<double>::quiet_NaN();  // unnormal
  if (mant == 0) return sign * 0.0;

  // value = mant * 2^e; denormals and pseudo-denormals use the exponent of 1.
  const int e = (exp == 0 ? 1 : exp) - 16383 - 63;
  const int h = 63 - std::countl_zero(mant);
  const int top = h + e;  // value lies in [2^top, 2^(top+1))
  // Quantum of the double result: 53 significant bits, or 2^-1074 below the
  // normal range.
  const int qexp = std::max(top - 52, -1074);
  const int shift = qexp - e;
  std::uint64_t q;
  if (shift <= 0) {
    q = mant << -shift;
  } else if (shift > 64) {
    q = 0;
  } else if (shift == 64) {
    q = mant > (std::uint64_t(1) << 63) ? 1 : 0;  // an exact half rounds to even 0
  } else {
    q = mant >> shift;
    const std::uint64_t rem = mant & ((std::uint64_t(1) << shift) - 1);
    const std::uint64_t half = std::uint64_t(1) << (shift - 1);
    if (rem > half || (rem == half && (q & 1))) ++q;
  }
  // q has at most 54 bits (2^53 after a carry) and is exact in a double;
  // ldexp is exact here and gives infinity above the double range.
  return sign * std::ldexp(static_cast<double>(q), qexp);
}

}  // namespace zdl
