// Rounding to the nearest integer with halves to even, the system's rounding rule.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/Checked.h"

namespace zdl {

// The integer nearest to v as a floating-point value, halves to the even
// neighbour; NaN and infinities come back unchanged.
inline double roundHalfEven(double v) {
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff > 0.5) return f + 1.0;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// roundHalfEven(v) as a 32-bit integer; a result outside the 32-bit range
// (NaN included) raises ERangeError.
inline std::int32_t roundHalfEvenInt32(double v) {
  const double r = roundHalfEven(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throwRangeError();
  return static_cast<std::int32_t>(r);
}

}  // namespace zdl
