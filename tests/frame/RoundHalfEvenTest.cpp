// Rounding halves to even: the branch-free form against the plain rule
// (floor, then the fraction decides, an exact half going to the even
// neighbour) over edge values and millions of others, signs of zero included.
#include "frame/RoundHalfEven.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zdl {
namespace {

// The rule as stated: the nearest integer, halves to the even one.
double byTheRule(double v) {
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff > 0.5) return f + 1.0;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// Equal as bit patterns (so +0 and -0 differ), or both NaN.
void expectSame(double v) {
  const double got = roundHalfEven(v), want = byTheRule(v);
  if (std::isnan(want)) {
    ASSERT_TRUE(std::isnan(got)) << v;
    return;
  }
  ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
      << std::hexfloat << v << " -> " << got << " instead of " << want;
}

TEST(RoundHalfEvenTest, EdgeValues) {
  struct Case {
    double v, rounded;
  };
  const Case cases[] = {{0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},   {-0.5, 0.0}, {-1.5, -2.0},
                        {-2.5, -2.0}, {0.49999999999999994, 0.0}, {255.75, 256.0},
                        {613.8, 614.0}, {4503599627370495.5, 4503599627370496.0},
                        {-4503599627370495.5, -4503599627370496.0}, {1e300, 1e300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(roundHalfEven(c.v), c.rounded);
    expectSame(c.v);
  }
  EXPECT_TRUE(std::signbit(roundHalfEven(-0.0)));
  EXPECT_FALSE(std::signbit(roundHalfEven(-0.3)));
  EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""))));
  EXPECT_EQ(roundHalfEven(-std::numeric_limits<double>::infinity()),
            -std::numeric_limits<double>::infinity());
  for (double v : {std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                   std::numeric_limits<double>::max(), 4503599627370496.0, 9007199254740993.0})
    expectSame(v);
}

TEST(RoundHalfEvenTest, AgreesWithTheRuleEverywhere) {
  std::uint64_t s = 0x9E3779B97F4A7C15ull;
  auto next = [&] {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  };
  // Every bit pattern is a double: all magnitudes, signs, NaNs and infinities.
  for (int i = 0; i < 2000000; ++i) expectSame(std::bit_cast<double>(next()));
  // Values near the halves the formulas meet: quarters, tenths, pixel ratios.
  for (int i = -40000; i <= 40000; ++i) {
    expectSame(i / 4.0);
    expectSame(i / 10.0);
    expectSame(i * 1023.0 / 4.0 / 1000.0);
    expectSame(std::nextafter(i + 0.5, 0.0));
    expectSame(std::nextafter(i + 0.5, 1e9));
  }
}

}  // namespace
}  // namespace zdl
