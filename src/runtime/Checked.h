// Checked indexing and checked integer arithmetic for values that come from a
// file or a caller: a violation raises ERangeError or EIntOverflow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "runtime/Exception.h"
#include "runtime/SourceLocation.h"

namespace zdl {

[[noreturn]] inline void throwRangeError(
    SourceLocation where = SourceLocation::current()) {
  throw ERangeError(kRangeErrorText, where);
}

[[noreturn]] inline void throwIntOverflow(
    SourceLocation where = SourceLocation::current()) {
  throw EIntOverflow(kIntOverflowText, where);
}

// Returns i when lo <= i <= hi (both inclusive); otherwise ERangeError.
inline std::size_t checkedIndex(std::int64_t i, std::int64_t lo, std::int64_t hi,
                                SourceLocation where = SourceLocation::current()) {
  if (i < lo || i > hi) throwRangeError(where);
  return static_cast<std::size_t>(i);
}

// 32-bit signed arithmetic as the model's Integer: overflow raises EIntOverflow.
inline std::int32_t checkedAdd(std::int32_t a, std::int32_t b,
                               SourceLocation where = SourceLocation::current()) {
  std::int32_t r;
  if (__builtin_add_overflow(a, b, &r)) throwIntOverflow(where);
  return r;
}

inline std::int32_t checkedSub(std::int32_t a, std::int32_t b,
                               SourceLocation where = SourceLocation::current()) {
  std::int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) throwIntOverflow(where);
  return r;
}

inline std::int32_t checkedMul(std::int32_t a, std::int32_t b,
                               SourceLocation where = SourceLocation::current()) {
  std::int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) throwIntOverflow(where);
  return r;
}

// Narrows a 64-bit value to 32 bits; a value outside raises ERangeError.
inline std::int32_t checkedInt32(std::int64_t v,
                                 SourceLocation where = SourceLocation::current()) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throwRangeError(where);
  return static_cast<std::int32_t>(v);
}

}  // namespace zdl
