// The per-value arithmetic of the fluorescence parameters: small named
// functions over pixel-unit and signal-unit values, called by the record
// set for each AOI and by the parameter maps for each pixel, so both give the
// same value for the same means. They are defined here, inline, because the
// maps call them for every pixel.
#pragma once

#include <cmath>
#include <cstdint>

#include "frame/RoundHalfEven.h"
#include "videorpt/SignalScale.h"

namespace zdl {

// The full-scale value M and the thresholds T_k the formulas compare with,
// taken from the pixel scale once, so that a per-pixel loop need not derive
// them again for every value.
struct FormulaScale {
  double M = 0;
  double T1 = 0, T2 = 0, T5 = 0, T12 = 0, T25 = 0;

  // The scale of the current MaxPixelValue (T 4, 8, 20, 48, 100 at 1023).
  static FormulaScale current();
};

// One AOI's (or one pixel's) inputs, in pixel units: the dark-adapted Fo and
// Fm of the header (Fm after the SP correction), F and Fm' of the record
// (after the signal scale), the remission means (no signal scale), the PAR,
// and whether the header has an Fm frame.
struct PulseInputs {
  double Fo = 0, Fm = 0;
  double F = 0, Fmp = 0;
  double red = 0, nir = 0;
  double PAR = 0;
  bool hasFm = false;
};

// The slot values the record stores for them. NPQ is stored as NPQ / 4.
struct PulseValues {
  double Yield = 0, Abs = 0, PS = 0, NPQ = 0, calcFoStr = 0, qN = 0, qP = 0, qL = 0, Y_NO = 0,
         Y_NPQ = 0;
};

// The effective quantum yield on the scale 0..255: 0 when Fm is not 0 but at
// most T_12, when Fm' is at most T_5 (or 0), or when Fm' - F is at most T_1.
inline double yield255(const FormulaScale& s, double Fm, double Fmp, double F) {
  if ((Fm != 0.0 && Fm <= s.T12) || Fmp <= s.T5 || Fmp == 0.0 || Fmp - F <= s.T1) return 0.0;
  return (Fmp - F) / Fmp * 255.0;
}

// 1 - red / nir when red > 0, nir > red and nir > 15; else 0.
inline double absorptivity(double red, double nir) {
  return (red > 0.0 && nir > red && nir > 15.0) ? 1.0 - red / nir : 0.0;
}

// (Y255 / 2) x Abs x PAR / M with an absorptivity and a yield, else 0;
// capped at MaxPS.
inline double psValue(const FormulaScale& s, double Y255, double Abs, double PAR) {
  double P = 0.0;
  if (Abs > 0.0 && Y255 != 0.0) P = (Y255 / 2.0) * Abs * PAR / s.M;
  return P > MaxPS ? MaxPS : P;
}

// The stored NPQ (NPQ / 4 in steps of 1 / M); 0 without an Fm frame.
inline double npqSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp) {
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

// Calculated Fo' in pixel units.
inline double calcFoStrValue(double Fmp, double Fm, double Fo) {
  const double f = (Fm != 0.0 && Fmp != 0.0) ? (Fm - Fo) / Fm + Fo / Fmp : 0.0;
  return f > 0.0 ? Fo / f : Fo;
}

inline double qNSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp, double Fop) {
  double v = 0.0;
  if (hasFm && Fm > s.T12 && Fm - Fop > 0.0) {
    const double d = Fm - Fmp;
    v = d <= s.T2 ? 0.0 : roundHalfEven(d / (Fm - Fop) * s.M);
  }
  return v / s.M;
}

// same: the record is the dark-adapted measurement itself (Fm = Fm', Fo = F).
inline double qPSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp, double F,
                     double Fop, bool same) {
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

inline double qLSlot(bool hasFm, double qP, double Fop, double F) {
  if (!hasFm || F <= 0.0) return 0.0;
  if (Fop >= F) return qP;
  return qP * Fop / F;
}

inline double yNOSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp, double Fo,
                      double npq, double qL) {
  if (!hasFm || Fm <= s.T12 || Fmp <= s.T5) return 1.0;
  const double S = Fo > 0.0 ? 4.0 * npq + 1.0 + (Fm / Fo - 1.0) * qL : 0.0;
  const double y = S > 0.0 ? 1.0 / S : 0.0;
  return y > 1.0 ? 1.0 : y;
}

// 1 - Yield - Y(NO) with an Fm frame, else 0; never negative (NaN gives 0).
inline double yNPQSlot(bool hasFm, double Yield, double Y_NO) {
  const double y = hasFm ? 1.0 - Yield - Y_NO : 0.0;
  return y >= 0.0 ? y : 0.0;
}

// Which of the slot values a caller needs (bits, or-ed together); the values
// they depend on are computed along with them, the others stay 0.
enum PulseWant : unsigned {
  kWantYield = 1u << 0,
  kWantAbs = 1u << 1,
  kWantPS = 1u << 2,
  kWantNPQ = 1u << 3,
  kWantCalcFoStr = 1u << 4,
  kWantQN = 1u << 5,
  kWantQP = 1u << 6,
  kWantQL = 1u << 7,
  kWantYNO = 1u << 8,
  kWantYNPQ = 1u << 9,
  kWantAll = (1u << 10) - 1,
};

// The slot values of one AOI or pixel, each by the function above, in the
// order the record set computes them; the yield is always computed.
inline PulseValues pulseValues(const FormulaScale& s, const PulseInputs& in,
                               unsigned want = kWantAll) {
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

// A record's Fm' in signal units: the frame's signal plus the stored
// correction, unless that is -1.0 (no correction).
inline double correctedFmStr(double signal, double correction) {
  return correction != -1.0 ? signal + correction : signal;
}

// The SP correction's factor from the reference AOI's F and Fm' (signal
// units): F / Fm', or 1 where that ratio has no finite value.
inline double spFactor(double FoStr0, double FmStr0) {
  // The ratio has no value while its reference is 0 (or not a number): the
  // correction is then left out (factor 1), so no NaN or infinity reaches a
  // stored value.
  const double h = FmStr0 != 0.0 ? FoStr0 / FmStr0 : 1.0;
  return std::isfinite(h) ? h : 1.0;
}

// The dark-adapted Fm (pixel units) brought to the reference AOI's scale,
// headerFo0 x Fm / headerFm0 (signal units), or Fm unchanged where that has no
// finite value.
inline double spScaledFm(double Fm, double headerFo0, double headerFm0) {
  if (headerFm0 == 0.0) return Fm;
  const double scaled = headerFo0 * Fm / headerFm0;
  return std::isfinite(scaled) ? scaled : Fm;
}

// The maximal quantum yield (Fm - Fo) / Fm from signal-unit values: 0 when
// Fm is at most T_12 in pixel units, or 0, or when Fm - Fo is at most T_1.
double fvFmValue(double FoSignal, double FmSignal);
// The electron transport rate: PAR x Yield x 0.5 x Abs with an absorptivity,
// else PAR x Yield x etrFactor.
inline double etrValue(double PAR, double Yield, double Abs, double etrFactor) {
  if (Abs > 0.0) return PAR * Yield * 0.5 * Abs;
  return PAR * Yield * etrFactor;
}

// The inhibition against a reference yield: (ref - Yield) / ref when ref > 0,
// else 0.
inline double inhibitionValue(double ref, double Yield) { return ref > 0.0 ? (ref - Yield) / ref : 0.0; }

}  // namespace zdl
