// Rounding to the nearest integer with halves to even, the system's rounding rule.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/Checked.h"

namespace zdl {

// The integer nearest to v as a floating-point value, halves to the even
// neighbour; NaN and infinities come back unchanged, a zero keeps its sign, a
// result of zero from a negative v is +0.
//
// Without a branch on the fraction (those mispredict on pixel data): below
// 2^52, adding 2^52 leaves no fractional bits, so the addition itself rounds
// to the nearest integer, halves to even, under the default rounding mode;
// subtracting 2^52 again is exact. From 2^52 on every double is an integer.
inline double roundHalfEven(double v) {
  constexpr double k = 4503599627370496.0;  // 2^52
  if (!(std::fabs(v) < k) || v == 0.0) return v;
  return v > 0.0 ? (v + k) - k : (v - k) + k;
}

// roundHalfEven(v) as a 32-bit integer; a result outside the 32-bit range
// (NaN included) raises ERangeError.
inline std::int32_t roundHalfEvenInt32(double v) {
  const double r = roundHalfEven(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throwRangeError();
  return static_cast<std::int32_t>(r);
}

}  // namespace zdl
