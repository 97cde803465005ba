// Tests of the named per-value formulas: the worked example through
// pulseValues, each guard at its threshold, and the SP, Fv/Fm, ETR and
// inhibition helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "videorpt/ParameterFormulas.h"
#include "videorpt/SignalScale.h"
#include "videorpt/VideoScene.h"

namespace zdl {
namespace {

class FormulasTest : public test::PixelScaleTest {};

// The worked example in pixel units, with an Fm present.
PulseInputs example() {
  PulseInputs in;
  in.Fo = 200;
  in.Fm = 1000;
  in.F = 300;
  in.Fmp = 500;
  in.red = 10;
  in.nir = 100;
  in.PAR = 100;
  in.hasFm = true;
  return in;
}

TEST_F(FormulasTest, ScaleOfTheRunningSystem) {
  // At a maximum value of 1023 each threshold T_n is 4 x n, for example T12 = 48.
  const FormulaScale s = FormulaScale::current();
  EXPECT_EQ(s.M, 1023.0);
  EXPECT_EQ(s.T1, 4.0);
  EXPECT_EQ(s.T2, 8.0);
  EXPECT_EQ(s.T5, 20.0);
  EXPECT_EQ(s.T12, 48.0);
  EXPECT_EQ(s.T25, 100.0);
}

TEST_F(FormulasTest, WorkedExample) {
  const PulseValues v = pulseValues(FormulaScale::current(), example());
  const double M = 1023.0;
  // Yield is (500 - 300)/500 = 0.4 and Abs is 1 - 10/100 = 0.9. The other values are written out
  // over M = 1023.
  EXPECT_DOUBLE_EQ(v.Yield, 0.4);
  EXPECT_DOUBLE_EQ(v.Abs, 0.9);
  EXPECT_DOUBLE_EQ(v.PS, 51.0 * 0.9 * 100.0 / M);
  EXPECT_DOUBLE_EQ(v.NPQ, 256.0 / M);
  EXPECT_DOUBLE_EQ(v.calcFoStr, 200.0 / 1.2 / M);
  EXPECT_DOUBLE_EQ(v.qN, 614.0 / M);
  EXPECT_DOUBLE_EQ(v.qP, 614.0 / M);
  const double qL = 614.0 / M * (200.0 / 1.2) / 300.0;
  EXPECT_DOUBLE_EQ(v.qL, qL);
  const double yNO = 1.0 / (4.0 * 256.0 / M + 1.0 + 4.0 * qL);
  EXPECT_DOUBLE_EQ(v.Y_NO, yNO);
  EXPECT_DOUBLE_EQ(v.Y_NPQ, 1.0 - 0.4 - yNO);
}

// Each guard one step on either side of its threshold.
TEST_F(FormulasTest, GuardsAtTheirThresholds) {
  const FormulaScale s = FormulaScale::current();
  struct Case {
    const char* what;
    double Fm, Fmp, F;
    bool yieldZero;
  };
  // Each pair sets a value at its threshold (48, 20 or 4) against one step above. An Fm of 0 does
  // not force the yield to 0.
  const Case cases[] = {
      {"Fm at T_12", 48, 500, 300, true},   {"Fm above T_12", 49, 500, 300, false},
      {"Fm 0 counts as none", 0, 500, 300, false},
      {"Fm' at T_5", 1000, 20, 10, true},   {"Fm' above T_5", 1000, 21, 10, false},
      {"Fm'-F at T_1", 1000, 304, 300, true}, {"Fm'-F above T_1", 1000, 305, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(yield255(s, c.Fm, c.Fmp, c.F) == 0.0, c.yieldZero);
  }
  // A near-infrared value of 15 or less, or a red value of 0, gives no absorptivity.
  EXPECT_EQ(absorptivity(10, 15), 0.0);
  EXPECT_DOUBLE_EQ(absorptivity(10, 16), 1.0 - 10.0 / 16.0);
  EXPECT_EQ(absorptivity(0, 100), 0.0);
  EXPECT_EQ(psValue(s, 255.0, 1.0, 1e6), MaxPS);
  EXPECT_EQ(npqSlot(s, true, 1000, 20), 1.0);   // Fm' at T_5, Fm above T_25
  EXPECT_EQ(npqSlot(s, true, 100, 20), 0.0);    // Fm at T_25
  EXPECT_EQ(npqSlot(s, true, 508, 500), 0.0);   // difference at T_2
  EXPECT_EQ(npqSlot(s, false, 1000, 500), 0.0);
  EXPECT_EQ(yNOSlot(s, false, 1000, 500, 200, 0, 0), 1.0);
  EXPECT_EQ(yNPQSlot(true, 0.7, 0.5), 0.0);
  EXPECT_EQ(yNPQSlot(true, std::nan(""), 0.5), 0.0);
}

TEST_F(FormulasTest, SignalHelpers) {
  // A correction of -1, the value of a new record, leaves the signal as it is, while 0.05 gives
  // 1.05.
  EXPECT_EQ(correctedFmStr(1.0, -1.0), 1.0);
  EXPECT_EQ(correctedFmStr(1.0, 0.05), 1.05);
  EXPECT_EQ(spFactor(1.0, 2.0), 0.5);
  // A zero second argument or an infinite first one gives the neutral factor 1.
  EXPECT_EQ(spFactor(1.0, 0.0), 1.0);
  EXPECT_EQ(spFactor(std::numeric_limits<double>::infinity(), 1.0), 1.0);
  EXPECT_EQ(spScaledFm(1000.0, 1.0, 2.0), 500.0);
  EXPECT_EQ(spScaledFm(1000.0, 1.0, 0.0), 1000.0);
  EXPECT_DOUBLE_EQ(fvFmValue(pixelToSignal(200), pixelToSignal(1000)), 0.8);
  // An Fm at T12 (48 pixels) and an Fm - Fo difference at T1 (4 pixels) both give 0.
  EXPECT_EQ(fvFmValue(pixelToSignal(10), pixelToSignal(48)), 0.0);
  EXPECT_EQ(fvFmValue(pixelToSignal(100), pixelToSignal(104)), 0.0);
  EXPECT_DOUBLE_EQ(etrValue(100, 0.4, 0.9, 0.42), 18.0);
  // Without absorptivity the fourth argument takes its place: 100 x 0.4 x 0.42 = 16.8.
  EXPECT_DOUBLE_EQ(etrValue(100, 0.4, 0.0, 0.42), 16.8);
  EXPECT_DOUBLE_EQ(inhibitionValue(0.5, 0.4), 0.2);
  EXPECT_EQ(inhibitionValue(0.0, 0.4), 0.0);
}

}  // namespace
}  // namespace zdl
