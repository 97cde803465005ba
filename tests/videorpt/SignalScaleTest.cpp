// Tests of the signal scale: codes, conversions both ways, thresholds and the
// value factor per shift.
#include "videorpt/SignalScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "videorpt/VideoScene.h"

namespace zdl {
namespace {

using test::failureOf;

constexpr const char* kRange = "ERangeError: Fehler bei Bereichsprüfung";

class SignalScaleTest : public test::PixelScaleTest {};

TEST_F(SignalScaleTest, ThresholdsAndValueFactorAt1023) {
  EXPECT_EQ(threshold(1), 4);
  EXPECT_EQ(threshold(2), 8);
  EXPECT_EQ(threshold(5), 20);
  EXPECT_EQ(threshold(12), 48);
  EXPECT_EQ(threshold(25), 100);
  EXPECT_EQ(ValueFactor(), 2);
}

TEST_F(SignalScaleTest, ValueFactorPerShift) {
  const struct {
    std::int32_t shift, factor;
  } kCases[] = {{0, 8}, {1, 4}, {2, 2}, {3, 0}, {-1, 0}};
  for (const auto& c : kCases) {
    ValueShift = c.shift;
    EXPECT_EQ(ValueFactor(), c.factor) << c.shift;
  }
}

TEST_F(SignalScaleTest, SignalFromCodeUsesTheLow12Bits) {
  const struct {
    std::int32_t code;
    double signal;
  } kCases[] = {
      {0, 0.0},          {2048, 0.0},
      {2049, SignalStep}, {4095, 2047 * SignalStep},
      {4096, 0.0},       {4096 + 2050, 2 * SignalStep},
      {-1, 2047 * SignalStep},  // two's complement: the low 12 bits are all set
  };
  for (const auto& c : kCases) EXPECT_EQ(signalFromCode(c.code), c.signal) << c.code;
}

TEST_F(SignalScaleTest, PixelToSignalCases) {
  const struct {
    double pixel, signal;
  } kCases[] = {
      {0.0, 0.0},
      {1.0, 0.0048828125},
      {1023.0, 4.9951171875},
      {100.3, 0.49072265625},  // quantised to half a pixel
      {-5.0, 0.0},             // negative pixel values are the zero signal
      {1024.0, 0.0},           // the code 4096 wraps to the zero signal
  };
  for (const auto& c : kCases) EXPECT_EQ(pixelToSignal(c.pixel), c.signal) << c.pixel;
}

TEST_F(SignalScaleTest, SignalToPixelCases) {
  EXPECT_EQ(signalToPixel(0.0048828125), 1.0);
  EXPECT_EQ(signalToPixel(0.49072265625), 100.5);
  EXPECT_EQ(signalToPixel(0.0), 0.0);
  // At and beyond the 32-bit code range the code saturates.
  EXPECT_EQ(signalToPixel(1e30), 2147483647.0 / 2);
  EXPECT_EQ(signalToPixel(std::numeric_limits<double>::quiet_NaN()), 2147483647.0 / 2);
}

TEST_F(SignalScaleTest, EveryPixelValueSurvivesTheRoundTrip) {
  for (int p = 0; p <= 1023; ++p) ASSERT_EQ(signalToPixel(pixelToSignal(p)), p) << p;
  for (std::int32_t code = 2048; code <= 4095; ++code)
    ASSERT_EQ(codeFromSignal(signalFromCode(code)), code - 2048) << code;
}

TEST_F(SignalScaleTest, CodeFromSignalRoundsHalvesToEven) {
  EXPECT_EQ(codeFromSignal(2.5 * SignalStep), 2);
  EXPECT_EQ(codeFromSignal(3.5 * SignalStep), 4);
  EXPECT_EQ(codeFromSignal(-2.5 * SignalStep), -2);
}

TEST_F(SignalScaleTest, OutOfRangeCodesFail) {
  EXPECT_EQ(codeFromSignal(std::numeric_limits<double>::infinity()), 2147483647);
  EXPECT_EQ(failureOf([] { codeFromSignal(-1e30); }), kRange);
  EXPECT_EQ(failureOf([] { pixelToSignal(1e12); }), kRange);
  EXPECT_EQ(failureOf([] { pixelToSignal(-1e12); }), kRange);
  EXPECT_EQ(failureOf([] { pixelToSignal(std::numeric_limits<double>::quiet_NaN()); }), kRange);
  // The largest code that still fits: 2048 + 2 * 1073740799.5 rounds to 2^31 - 1.
  EXPECT_EQ(failureOf([] { pixelToSignal(1073740799.0); }), "");
  EXPECT_EQ(failureOf([] { pixelToSignal(1073740800.0); }), kRange);
}

TEST_F(SignalScaleTest, WithoutAValueFactorEverythingIsTheZeroSignal) {
  setMaxPixelValue(4095);  // shift 4: beyond the factor table
  EXPECT_EQ(ValueFactor(), 0);
  EXPECT_EQ(pixelToSignal(3000.0), 0.0);
  EXPECT_EQ(signalToPixel(1.0), 0.0);
  EXPECT_EQ(threshold(1), 16);
}

}  // namespace
}  // namespace zdl
