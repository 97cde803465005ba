// The signal scale: conversions between frame values (pixel units) and the
// instrument's signal units, the thresholds T_k and the value factor.
#pragma once

#include <cstdint>

namespace zdl {

// Signal units per step of the 12-bit signal code (10 / 4096).
inline constexpr double SignalStep = 0.00244140625;
// Ceiling of the PS values.
inline constexpr double MaxPS = 50.0;

// T_k = k * (MaxPixelValue + 1) / 256, truncated toward zero (4, 8, 20, 48
// and 100 for k = 1, 2, 5, 12, 25 at 1023).
std::int64_t threshold(std::int32_t k);

// 8, 4 or 2 for ValueShift 0, 1 or 2; 0 for any other shift.
std::int32_t ValueFactor();

// The signal of a 12-bit code: only the low 12 bits count; codes up to 2048
// are the zero signal, above it each step is SignalStep.
double signalFromCode(std::int32_t code);
// The code of a signal, rounded halves to even; 2147483647 for a signal at or
// above that many steps (NaN included); ERangeError below the 32-bit range.
std::int32_t codeFromSignal(double x);
// Pixel units to signal units through the code Round(ValueFactor * x) + 2048;
// ERangeError when that code leaves the 32-bit range (NaN included).
double pixelToSignal(double x);
// Signal units to pixel units: codeFromSignal(x) / ValueFactor. With a
// ValueFactor of 0 (a pixel scale beyond 1023, where the factor table has no
// entry) there is no divisor, and the result is 0 rather than an infinity.
double signalToPixel(double x);

}  // namespace zdl
