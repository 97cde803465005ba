// The per-value parameter formulas.
#include "videorpt/ParameterFormulas.h"

#include <cmath>

#include "frame/PixelScale.h"
#include "frame/RoundHalfEven.h"
#include "videorpt/SignalScale.h"

namespace zdl {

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

double yield255(const FormulaScale& s, double Fm, double Fmp, double F) {
  if ((Fm != 0.0 && Fm <= s.T12) || Fmp <= s.T5 || Fmp == 0.0 || Fmp - F <= s.T1) return 0.0;
  return (Fmp - F) / Fmp * 255.0;
}

double absorptivity(double red, double nir) {
  return (red > 0.0 && nir > red && nir > 15.0) ? 1.0 - red / nir : 0.0;
}

double psValue(const FormulaScale& s, double Y255, double Abs, double PAR) {
  double P = 0.0;
  if (Abs > 0.0 && Y255 != 0.0) P = (Y255 / 2.0) * Abs * PAR / s.M;
  return P > MaxPS ? MaxPS : P;
}

double npqSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp) {
  double v = 0.0;
  if (hasFm) {
    if (Fmp <= s.T5) {
      v = Fm > s.T25 ? s.M : 0.0;
    } else {
      const double d = Fm - Fmp;
      v = d <= s.T2 ? 0.0 : roundHalfEven(d / Fmp * s.M / 4.0);
    }
  }
  return v / s.M;
}

double calcFoStrValue(double Fmp, double Fm, double Fo) {
  const double f = (Fm != 0.0 && Fmp != 0.0) ? (Fm - Fo) / Fm + Fo / Fmp : 0.0;
  return f > 0.0 ? Fo / f : Fo;
}

double qNSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp, double Fop) {
  double v = 0.0;
  if (hasFm && Fm > s.T12 && Fm - Fop > 0.0) {
    const double d = Fm - Fmp;
    v = d <= s.T2 ? 0.0 : roundHalfEven(d / (Fm - Fop) * s.M);
  }
  return v / s.M;
}

double qPSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp, double F, double Fop,
              bool same) {
  double v = 0.0;
  if (hasFm && Fm > s.T12) {
    if (Fmp - Fop <= s.T2) {
      v = (same && Fm > s.T25) ? s.M : 0.0;
    } else {
      const double d = Fmp - F;
      v = d <= s.T2 ? 0.0 : roundHalfEven(d / (Fmp - Fop) * s.M);
    }
  }
  return v / s.M;
}

double qLSlot(bool hasFm, double qP, double Fop, double F) {
  if (!hasFm || F <= 0.0) return 0.0;
  if (Fop >= F) return qP;
  return qP * Fop / F;
}

double yNOSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp, double Fo, double npq,
               double qL) {
  if (!hasFm || Fm <= s.T12 || Fmp <= s.T5) return 1.0;
  const double S = Fo > 0.0 ? 4.0 * npq + 1.0 + (Fm / Fo - 1.0) * qL : 0.0;
  const double y = S > 0.0 ? 1.0 / S : 0.0;
  return y > 1.0 ? 1.0 : y;
}

double yNPQSlot(bool hasFm, double Yield, double Y_NO) {
  const double y = hasFm ? 1.0 - Yield - Y_NO : 0.0;
  return y >= 0.0 ? y : 0.0;
}

PulseValues pulseValues(const FormulaScale& s, const PulseInputs& in, unsigned want) {
  const bool yNPQ = want & kWantYNPQ;
  const bool yNO = yNPQ || (want & kWantYNO);
  const bool qL = yNO || (want & kWantQL);
  const bool qP = qL || (want & kWantQP);
  const bool npq = yNO || (want & kWantNPQ);
  const bool fop = qP || (want & (kWantQN | kWantCalcFoStr));
  const bool abs = want & (kWantAbs | kWantPS);

  PulseValues v;
  const double Y = yield255(s, in.Fm, in.Fmp, in.F);
  v.Yield = Y / 255.0;
  if (abs) v.Abs = absorptivity(in.red, in.nir);
  if (want & kWantPS) v.PS = psValue(s, Y, v.Abs, in.PAR);
  if (npq) v.NPQ = npqSlot(s, in.hasFm, in.Fm, in.Fmp);
  if (!fop) return v;
  const double Fop = calcFoStrValue(in.Fmp, in.Fm, in.Fo);
  v.calcFoStr = Fop / s.M;
  if (want & kWantQN) v.qN = qNSlot(s, in.hasFm, in.Fm, in.Fmp, Fop);
  if (!qP) return v;
  const bool same = in.Fm == in.Fmp && in.Fo == in.F;
  v.qP = qPSlot(s, in.hasFm, in.Fm, in.Fmp, in.F, Fop, same);
  if (!qL) return v;
  v.qL = qLSlot(in.hasFm, v.qP, Fop, in.F);
  if (!yNO) return v;
  v.Y_NO = yNOSlot(s, in.hasFm, in.Fm, in.Fmp, in.Fo, v.NPQ, v.qL);
  if (yNPQ) v.Y_NPQ = yNPQSlot(in.hasFm, v.Yield, v.Y_NO);
  return v;
}

double correctedFmStr(double signal, double correction) {
  return correction != -1.0 ? signal + correction : signal;
}

double spFactor(double FoStr0, double FmStr0) {
  // The ratio has no value while its reference is 0 (or not a number): the
  // correction is then left out (factor 1), so no NaN or infinity reaches a
  // stored value.
  const double h = FmStr0 != 0.0 ? FoStr0 / FmStr0 : 1.0;
  return std::isfinite(h) ? h : 1.0;
}

double spScaledFm(double Fm, double headerFo0, double headerFm0) {
  if (headerFm0 == 0.0) return Fm;
  const double scaled = headerFo0 * Fm / headerFm0;
  return std::isfinite(scaled) ? scaled : Fm;
}

double fvFmValue(double FoSignal, double FmSignal) {
  if (signalToPixel(FmSignal) <= static_cast<double>(threshold(12))) return 0.0;
  if (FmSignal == 0.0) return 0.0;
  const double d = FmSignal - FoSignal;
  if (signalToPixel(d) <= static_cast<double>(threshold(1))) return 0.0;
  return d / FmSignal;
}

double etrValue(double PAR, double Yield, double Abs, double etrFactor) {
  if (Abs > 0.0) return PAR * Yield * 0.5 * Abs;
  return PAR * Yield * etrFactor;
}

double inhibitionValue(double ref, double Yield) { return ref > 0.0 ? (ref - Yield) / ref : 0.0; }

}  // namespace zdl
