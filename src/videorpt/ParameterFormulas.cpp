// The per-value parameter formulas.
#include "videorpt/ParameterFormulas.h"

#include "frame/PixelScale.h"
#include "videorpt/SignalScale.h"

namespace zdl {

// Each threshold is converted to double once here, so the per-pixel formulas compare against fixed
// fields instead of calling threshold again for every value.
FormulaScale FormulaScale::current() {
  FormulaScale s;
  s.M = MaxPixelValue;
  s.T1 = static_cast<double>(threshold(1));
  s.T2 = static_cast<double>(threshold(2));
  s.T5 = static_cast<double>(threshold(5));
  s.T12 = static_cast<double>(threshold(12));
  s.T25 = static_cast<double>(threshold(25));
  return s;
}

double fvFmValue(double FoSignal, double FmSignal) {
  if (signalToPixel(FmSignal) <= static_cast<double>(threshold(12))) return 0.0;
  // Keeps the division below from dividing by zero.
  if (FmSignal == 0.0) return 0.0;
  const double d = FmSignal - FoSignal;
  // The difference is brought to pixel units too, so the T_1 cut is made on the same scale as in
  // yield255.
  if (signalToPixel(d) <= static_cast<double>(threshold(1))) return 0.0;
  return d / FmSignal;
}

}  // namespace zdl
