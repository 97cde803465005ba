// The process-wide pixel scale: its initial values, setMaxPixelValue, and the
// two calls every program makes before it works on measurements.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "frame/PixelScale.h"
#include "runtime/Exception.h"

namespace zdl {
namespace {

// Keeps each test's changes to the scale to itself.
class PixelScale : public ::testing::Test {
 protected:
  void SetUp() override {
    savedMax_ = MaxPixelValue;
    savedShift_ = ValueShift;
    savedCount_ = PixelCount;
  }
  void TearDown() override {
    MaxPixelValue = savedMax_;
    ValueShift = savedShift_;
    PixelCount = savedCount_;
  }

 private:
  std::int32_t savedMax_ = 0;
  std::int32_t savedShift_ = 0;
  std::uint32_t savedCount_ = 0;
};

TEST_F(PixelScale, InitialValuesUntilTheProgramSetsThem) {
  // Each test runs in its own process under ctest, so nothing has set them yet.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() != 1)
    GTEST_SKIP() << "only meaningful as the process's only test";
  EXPECT_EQ(MaxPixelValue, 1023);
  EXPECT_EQ(ValueShift, 0);
  EXPECT_EQ(PixelCount, 0u);
}

TEST_F(PixelScale, SetMaxPixelValueDerivesTheShift) {
  struct Case { std::int32_t v; std::int32_t shift; };
  const Case cases[] = {{0, 0}, {255, 0}, {256, 1}, {511, 1}, {1023, 2}, {2047, 3}, {4095, 4},
                        {INT_MAX - 1, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    setMaxPixelValue(c.v);
    EXPECT_EQ(MaxPixelValue, c.v);
    EXPECT_EQ(ValueShift, c.shift);
  }
}

TEST_F(PixelScale, SetMaxPixelValueBeyondTheRangeOverflowsAndKeepsTheScale) {
  setMaxPixelValue(511);
  try {
    setMaxPixelValue(INT_MAX);
    ADD_FAILURE() << "no failure";
  } catch (const EIntOverflow& e) {
    EXPECT_STREQ(e.what(), "Integerüberlauf");
  }
  EXPECT_EQ(MaxPixelValue, 511);
  EXPECT_EQ(ValueShift, 1);
}

TEST_F(PixelScale, InitPixelScaleGivesTheSystemScaleOnly) {
  setMaxPixelValue(4095);
  PixelCount = 7;
  initPixelScale();
  EXPECT_EQ(MaxPixelValue, 1023);
  EXPECT_EQ(ValueShift, 2);
  EXPECT_EQ(PixelCount, 7u);
}

TEST_F(PixelScale, SetFramePixelCountGivesTheFramePixelsOnly) {
  setMaxPixelValue(4095);
  PixelCount = 0;
  setFramePixelCount();
  EXPECT_EQ(PixelCount, 307200u);
  EXPECT_EQ(MaxPixelValue, 4095);
  EXPECT_EQ(ValueShift, 4);
}

}  // namespace
}  // namespace zdl
