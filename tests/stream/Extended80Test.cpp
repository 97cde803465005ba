// 80-bit extended floats: exact encoding and rounding to double.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "runtime/Bytes.h"
#include "stream/Extended80.h"

namespace zdl {
namespace {

// Checks that encodeExtended and decodeExtended convert between double and the 10-byte 80-bit
// extended format, comparing results as bits rather than as values. Every case is built with ext,
// which lays out the little-endian image as a 64-bit mantissa followed by the 16-bit sign and
// biased exponent. The tests cover round trips of doubles, exact encodings, rounding to nearest
// even, invalid encodings decoding to NaN, and, on x87 builds, agreement with the CPU's own long
// double to double conversion on random inputs.
std::array<std::uint8_t, 10> ext(std::uint64_t mant, std::uint16_t signExp) {
  std::array<std::uint8_t, 10> b{};
  storeLE64(b.data(), mant);
  storeLE16(b.data() + 8, signExp);
  return b;
}

// The explicit integer bit (bit 63) of the mantissa, which the extended format stores rather than
// implies.
constexpr std::uint64_t kOne = std::uint64_t(1) << 63;

TEST(Extended80, RoundTripsDoubles) {
  const double values[] = {0.0, -0.0, 1.0, -2.5, 0.1, 1e300, -1e-300, DBL_MAX, DBL_MIN,
                           std::numeric_limits<double>::denorm_min(), 4.9e-320, 12345.678,
                           std::numeric_limits<double>::infinity()};
  for (double v : values) {
    const auto b = encodeExtended(v);
    const double back = decodeExtended(b.data());
    // Comparing bits rather than values keeps -0.0 distinct from 0.0.
    EXPECT_EQ(std::memcmp(&v, &back, sizeof v), 0) << v;
  }
  // Only NaN-ness is checked, since NaN compares unequal and its payload bits are not compared.
  EXPECT_TRUE(std::isnan(decodeExtended(encodeExtended(std::nan("")).data())));
}

TEST(Extended80, KnownEncodings) {
  // 1.0: integer bit set, biased exponent 16383 = 0x3FFF.
  EXPECT_EQ(encodeExtended(1.0), ext(kOne, 0x3FFF));
  // -2.0
  EXPECT_EQ(encodeExtended(-2.0), ext(kOne, 0xC000));
  // 2^-1074, the smallest subnormal double, is a normal extended value.
  EXPECT_EQ(encodeExtended(std::numeric_limits<double>::denorm_min()), ext(kOne, 16383 - 1074));
}

struct RoundCase {
  const char* what;
  std::uint64_t mant;
  std::uint16_t signExp;
  double expected;
};

// A double keeps 53 of the 64 mantissa bits, so bit 10 is half a double step. For example, kOne |
// 1 << 10 at 0x3FFF is 1 + 2^-53, exactly halfway between 1 and 1 + 2^-52, and it rounds to the
// even neighbour 1.0.
TEST(Extended80, RoundsToNearestEven) {
  const double inf = std::numeric_limits<double>::infinity();
  const RoundCase cases[] = {
      {"1 + 2^-53, a tie, stays at even 1", kOne | (std::uint64_t(1) << 10), 0x3FFF, 1.0},
      {"1 + 2^-53 + 2^-63 rounds up", kOne | (std::uint64_t(1) << 10) | 1, 0x3FFF,
       1.0 + std::ldexp(1.0, -52)},
      {"1 + 3*2^-53, a tie, goes to even", kOne | (std::uint64_t(3) << 10), 0x3FFF,
       1.0 + std::ldexp(1.0, -51)},
      {"2^-1075 ties to 0", kOne, 16383 - 1075, 0.0},
      {"1.5 * 2^-1075 rounds to 2^-1074", kOne | (kOne >> 1), 16383 - 1075, std::ldexp(1.0, -1074)},
      {"3 * 2^-1075 ties to even 4 * 2^-1075", kOne | (kOne >> 1), 16383 - 1074,
       std::ldexp(1.0, -1073)},
      {"far below the subnormals", kOne, 100, 0.0},
      {"2^1024 overflows", kOne, 16383 + 1024, inf},
      {"just above DBL_MAX ties to infinity", ~std::uint64_t(0) << 10, 16383 + 1023, inf},
      {"DBL_MAX plus less than half a step", (~std::uint64_t(0) << 11) | 1, 16383 + 1023, DBL_MAX},
      {"negative tie", kOne | (std::uint64_t(1) << 10), 0xBFFF, -1.0},
      {"extended denormal", 1, 0, 0.0},
      {"pseudo-denormal uses exponent 1", kOne, 0, 0.0},
  };
  for (const auto& c : cases) {
    const auto b = ext(c.mant, c.signExp);
    EXPECT_EQ(decodeExtended(b.data()), c.expected) << c.what;
  }
}

TEST(Extended80, InvalidEncodingsAreNaN) {
  const std::array<std::uint8_t, 10> bad[] = {
      ext(0, 0x3FFF),               // unnormal: integer bit clear
      ext(kOne | 1, 0x7FFF),        // NaN
      ext(1, 0x7FFF),               // pseudo-NaN
      ext(0, 0x7FFF),               // pseudo-infinity
  };
  for (const auto& b : bad) EXPECT_TRUE(std::isnan(decodeExtended(b.data())));
  // Exponent 0x7FFF with only the integer bit set is infinity, and the sign bit of 0xFFFF makes it
  // negative.
  EXPECT_EQ(decodeExtended(ext(kOne, 0xFFFF).data()), -std::numeric_limits<double>::infinity());
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// On x87 hardware the CPU's own conversion is an independent oracle.
TEST(Extended80, MatchesTheCpuOnRandomValues) {
  std::mt19937_64 rng(12345);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t mant = rng() | kOne;
    // Exponents around the double range, its edges and the subnormals.
    const int exp = 16383 - 1200 + static_cast<int>(rng() % 2500);
    // Exponent 0 is the denormal range and 0x7FFF is infinity or NaN; both are left to the other
    // tests.
    if (exp <= 0 || exp >= 0x7FFF) continue;
    // Clearing a random number of low bits produces exact ties and values short enough to convert
    // without rounding.
    if (i % 3 == 0) mant &= ~std::uint64_t(0) << (rng() % 64);  // exact ties and short values
    mant |= kOne;
    const auto b = ext(mant, static_cast<std::uint16_t>(exp | (rng() & 1 ? 0x8000 : 0)));
    long double ld;
    std::memcpy(&ld, b.data(), 10);
    // The CPU rounds in the current rounding mode, round to nearest by default, which the decoder
    // must match.
    const double expected = static_cast<double>(ld);
    const double got = decodeExtended(b.data());
    // ASSERT stops at the first mismatch instead of reporting thousands.
    ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << "exp " << exp << " mant " << mant;
  }
}
#endif

}  // namespace
}  // namespace zdl
