// The 10-byte x87 extended-precision float, encoded and decoded with integer
// arithmetic (no long double, which differs between compilers and CPUs).
#pragma once

#include <array>
#include <cstdint>

namespace zdl {

// The exact 80-bit form of a double (every double is representable).
std::array<std::uint8_t, 10> encodeExtended(double value);
// The 80-bit value rounded to double to nearest, ties to even, as an x87 store
// would, subnormal results included; values beyond the double range become
// infinities; NaNs and the invalid encodings (unnormals, pseudo-NaNs,
// pseudo-infinities) become a quiet NaN.
double decodeExtended(const std::uint8_t* bytes);

}  // namespace zdl
