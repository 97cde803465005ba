// The signal scale and its thresholds.
#include "videorpt/SignalScale.h"

#include <limits>

#include "frame/PixelScale.h"
#include "frame/RoundHalfEven.h"
#include "runtime/Checked.h"

namespace zdl {

std::int64_t threshold(std::int32_t k) {
  const std::int64_t n = static_cast<std::int64_t>(MaxPixelValue) + 1;
  return static_cast<std::int64_t>(k) * n / 256;
}

std::int32_t ValueFactor() {
  switch (ValueShift) {
    case 0: return 8;
    case 1: return 4;
    case 2: return 2;
    default: return 0;
  }
}

double signalFromCode(std::int32_t code) {
  const std::int32_t c = code & 4095;
  return c > 2048 ? (c - 2048) * SignalStep : 0.0;
}

std::int32_t codeFromSignal(double x) {
  const double a = x / SignalStep;
  if (!(a < 2147483647.0)) return std::numeric_limits<std::int32_t>::max();
  return roundHalfEvenInt32(a);
}

double pixelToSignal(double x) {
  const double r = roundHalfEven(ValueFactor() * x);
  // The code is formed in 64 bits and must then fit 32; the bounds keep the
  // conversion of r itself defined.
  if (!(r >= -4.0e18 && r <= 4.0e18)) throwRangeError();
  const std::int32_t code = checkedInt32(static_cast<std::int64_t>(r) + 2048);
  return signalFromCode(code);
}

double signalToPixel(double x) {
  const std::int32_t vf = ValueFactor();
  const std::int32_t code = codeFromSignal(x);
  if (vf == 0) return 0.0;
  return static_cast<double>(code) / vf;
}

}  // namespace zdl
