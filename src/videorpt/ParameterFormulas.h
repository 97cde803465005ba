// The per-value arithmetic of the fluorescence parameters: small named
// functions over pixel-unit and signal-unit values, called by the record
// set for each AOI and by the parameter maps for each pixel, so both give the
// same value for the same means.
#pragma once

#include <cstdint>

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
double yield255(const FormulaScale& s, double Fm, double Fmp, double F);
// 1 - red / nir when red > 0, nir > red and nir > 15; else 0.
double absorptivity(double red, double nir);
// (Y255 / 2) x Abs x PAR / M with an absorptivity and a yield, else 0;
// capped at MaxPS.
double psValue(const FormulaScale& s, double Y255, double Abs, double PAR);
// The stored NPQ (NPQ / 4 in steps of 1 / M); 0 without an Fm frame.
double npqSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp);
// Calculated Fo' in pixel units.
double calcFoStrValue(double Fmp, double Fm, double Fo);
double qNSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp, double Fop);
// same: the record is the dark-adapted measurement itself (Fm = Fm', Fo = F).
double qPSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp, double F, double Fop,
              bool same);
double qLSlot(bool hasFm, double qP, double Fop, double F);
double yNOSlot(const FormulaScale& s, bool hasFm, double Fm, double Fmp, double Fo, double npq,
               double qL);
// 1 - Yield - Y(NO) with an Fm frame, else 0; never negative (NaN gives 0).
double yNPQSlot(bool hasFm, double Yield, double Y_NO);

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
PulseValues pulseValues(const FormulaScale& s, const PulseInputs& in, unsigned want = kWantAll);

// A record's Fm' in signal units: the frame's signal plus the stored
// correction, unless that is -1.0 (no correction).
double correctedFmStr(double signal, double correction);
// The SP correction's factor from the reference AOI's F and Fm' (signal
// units): F / Fm', or 1 where that ratio has no finite value.
double spFactor(double FoStr0, double FmStr0);
// The dark-adapted Fm (pixel units) brought to the reference AOI's scale,
// headerFo0 x Fm / headerFm0 (signal units), or Fm unchanged where that has no
// finite value.
double spScaledFm(double Fm, double headerFo0, double headerFm0);
// The maximal quantum yield (Fm - Fo) / Fm from signal-unit values: 0 when
// Fm is at most T_12 in pixel units, or 0, or when Fm - Fo is at most T_1.
double fvFmValue(double FoSignal, double FmSignal);
// The electron transport rate: PAR x Yield x 0.5 x Abs with an absorptivity,
// else PAR x Yield x etrFactor.
double etrValue(double PAR, double Yield, double Abs, double etrFactor);
// The inhibition against a reference yield: (ref - Yield) / ref when ref > 0,
// else 0.
double inhibitionValue(double ref, double Yield);

}  // namespace zdl
