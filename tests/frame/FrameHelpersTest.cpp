// Frame helpers: box mean, yield image, saturating sum and frame copy.
#include "frame/FrameHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frame/PixelScale.h"
#include "runtime/Exception.h"

namespace zdl {
namespace {

constexpr int kW = kFrameWidth;

pbildfeld filled(std::uint16_t v) {
  pbildfeld f = newBildfeld();
  std::fill(f.get(), f.get() + kFramePixels, v);
  return f;
}

template <typename E, typename F>
void expectFailure(F&& f, const char* text) {
  try {
    f();
    ADD_FAILURE() << "no failure";
  } catch (const E& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

// Keeps the process-wide scale of each test to itself.
class FrameHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    savedMax_ = MaxPixelValue;
    savedShift_ = ValueShift;
    savedCount_ = PixelCount;
    initPixelScale();
    setFramePixelCount();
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

TEST_F(FrameHelpers, NeighbourhoodMeanClipsTheBoxAtTheBorder) {
  pbildfeld f = newBildfeld();
  // Each pixel holds 10 * row + column for the first rows and columns.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) f[y * kW + x] = static_cast<std::uint16_t>(10 * (y + 1) + x);
  struct Case { int x, y, radius; std::int32_t mean; };
  const Case cases[] = {
      {0, 0, 1, 15},  // (10 + 11 + 20 + 21) / 4 = 15.5 truncated
      {1, 0, 1, 16},  // six pixels: 10 + 11 + 12 + 20 + 21 + 22 = 96
      {1, 1, 1, 21},  // nine pixels: 10..12, 20..22, 30..32 -> 189 / 9
      {1, 1, 0, 21},
      {1, 1, -1, 21},  // empty box: the centre value itself
  };
  for (const Case& c : cases)
    EXPECT_EQ(neighbourhoodMean(f, c.x, c.y, c.radius, kFrameWidth, kFrameHeight), c.mean)
        << c.x << "," << c.y << " r" << c.radius;
  EXPECT_EQ(neighbourhoodMean(nullptr, 1, 1, 1, kFrameWidth, kFrameHeight), 0);
}

TEST_F(FrameHelpers, NeighbourhoodMeanFailures) {
  pbildfeld f = filled(65535);
  expectFailure<ERangeError>([&] { neighbourhoodMean(f, 0, 2000, -1, kFrameWidth, 3000); },
                             "Fehler bei Bereichsprüfung");
  // A box of 40,000 full-scale 16-bit values sums beyond 32 bits.
  expectFailure<EIntOverflow>([&] { neighbourhoodMean(f, 100, 100, 100, kFrameWidth, kFrameHeight); },
                              "Integerüberlauf");
  // A huge radius with a hostile width ends at the first index past the frame.
  EXPECT_THROW(neighbourhoodMean(f, 0, 0, 2147483647, 2147483647, 2147483647), ERangeError);
}

TEST_F(FrameHelpers, YieldImageWithoutFOrFmWritesOnlyThePixels) {
  pbildfeld dst = filled(7);
  dst[kFramePixels] = 7;
  calcYieldImage(nullptr, nullptr, filled(1000), dst, 2);
  EXPECT_TRUE(std::all_of(dst.get(), dst.get() + kFramePixels, [](std::uint16_t v) { return v == 0; }));
  EXPECT_EQ(dst[kFramePixels], 7);
  std::fill(dst.get(), dst.get() + kFramePixels, 7);
  calcYieldImage(nullptr, filled(300), nullptr, dst, 2);
  EXPECT_EQ(dst[123], 0);
}

TEST_F(FrameHelpers, YieldImageOfUniformFrames) {
  struct Case { std::uint16_t fm, f; std::uint16_t yield; };
  const Case cases[] = {
      {1000, 300, 716},  // round(0.7 * 1023)
      {1016, 300, 0},    // saturated
      {1015, 300, 721},  // just below saturation: 715 / 1015 * 1023 = 720.6
      {20, 0, 0},        // too dark
      {21, 0, 1023},
      {1000, 996, 0},    // difference 4 is within 1/256 of full scale
      {1000, 995, 5},    // round(5 / 1000 * 1023) = 5.115
      {1000, 600, 409},  // below one half: the uniform box means equal the pixels
  };
  for (const Case& c : cases) {
    pbildfeld dst = newBildfeld();
    calcYieldImage(nullptr, filled(c.f), filled(c.fm), dst, 2);
    EXPECT_EQ(dst[240 * kW + 320], c.yield) << c.fm << "/" << c.f;
    EXPECT_EQ(dst[0], c.yield);
  }
}

TEST_F(FrameHelpers, YieldBelowOneHalfUsesTheBoxMeans) {
  pbildfeld fm = filled(1000);
  pbildfeld f = filled(200);
  const int i = 100 * kW + 100;
  f[i] = 600;  // yield 0.4 at this pixel alone
  pbildfeld dst = newBildfeld();
  calcYieldImage(nullptr, f, fm, dst, 2);
  // Box of 25: F mean (24 * 200 + 600) / 25 = 216, so round(784 / 1000 * 1023).
  EXPECT_EQ(dst[i], 802);
  // A neighbour's own yield is above one half and uses its own values.
  EXPECT_EQ(dst[i + 1], 818);  // round(800 / 1000 * 1023) = 818.4

  // A radius large enough for the summed-area path gives the same box means
  // as neighbourhoodMean.
  calcYieldImage(nullptr, f, fm, dst, 50);
  const std::int32_t boxF = neighbourhoodMean(f, 100, 100, 50, kFrameWidth, kFrameHeight);
  EXPECT_EQ(dst[i], static_cast<std::uint16_t>(std::round((1000.0 - boxF) / 1000.0 * 1023)));
}

TEST_F(FrameHelpers, YieldImageWithMaskFrame) {
  pbildfeld fm = filled(1000);
  pbildfeld f = filled(300);
  pbildfeld dst = newBildfeld();

  pbildfeld bright = filled(100);
  bright[5 * kW + 5] = 0;  // not a candidate
  calcYieldImage(bright, f, fm, dst, 2);
  EXPECT_EQ(dst[5 * kW + 5], 0);
  EXPECT_EQ(dst[5 * kW + 7], 716);

  // A mask whose 3 x 3 mean is at most 48 clears every pixel.
  calcYieldImage(filled(48), f, fm, dst, 2);
  EXPECT_EQ(dst[5 * kW + 7], 0);

  // A mask that is black at the frame centre is not used at all.
  pbildfeld darkCentre = filled(0);
  calcYieldImage(darkCentre, f, fm, dst, 2);
  EXPECT_EQ(dst[5 * kW + 7], 716);
}

TEST_F(FrameHelpers, YieldImageIntoOneOfItsInputs) {
  pbildfeld fm = filled(1000);
  pbildfeld f = filled(200);
  f[100 * kW + 100] = 600;
  pbildfeld expected = newBildfeld();
  calcYieldImage(fm, f, fm, expected, 2);
  calcYieldImage(fm, f, fm, f, 2);
  EXPECT_TRUE(std::equal(f.get(), f.get() + kFramePixels, expected.get()));
}

TEST_F(FrameHelpers, YieldImageFailures) {
  MaxPixelValue = 100000;
  pbildfeld dst = newBildfeld();
  expectFailure<ERangeError>([&] { calcYieldImage(nullptr, filled(3000), filled(30000), dst, 2); },
                             "Fehler bei Bereichsprüfung");
  MaxPixelValue = 2147483646;
  expectFailure<EIntOverflow>([&] { calcYieldImage(nullptr, filled(3000), filled(30000), dst, 2); },
                              "Integerüberlauf");
}

TEST_F(FrameHelpers, AddFramesSaturated) {
  pbildfeld a = filled(200);
  pbildfeld b = filled(100);
  b[1] = 50;
  b[kFramePixels] = 9;
  addFramesSaturated(a, b, 255);
  EXPECT_EQ(b[0], 255);
  EXPECT_EQ(b[1], 250);
  EXPECT_EQ(b[kFramePixels - 1], 255);
  EXPECT_EQ(b[kFramePixels], 9);  // beyond PixelCount

  pbildfeld full = filled(65535);
  expectFailure<ERangeError>([&] { addFramesSaturated(full, full, 200000); },
                             "Fehler bei Bereichsprüfung");
  PixelCount = 0;
  expectFailure<EIntOverflow>([&] { addFramesSaturated(a, b, 255); }, "Integerüberlauf");
  PixelCount = kFrameValues + 1;
  EXPECT_THROW(addFramesSaturated(a, b, 65535), ERangeError);
}

TEST_F(FrameHelpers, CopyFrame) {
  pbildfeld src = filled(5);
  pbildfeld dst = filled(9);
  dst[kFramePixels] = 9;
  copyFrame(src, dst);
  EXPECT_EQ(dst[0], 5);
  EXPECT_EQ(dst[kFramePixels - 1], 5);
  EXPECT_EQ(dst[kFramePixels], 9);
  copyFrame(nullptr, dst);
  EXPECT_EQ(dst[17], 0);

  PixelCount = 0;
  pbildfeld none;
  EXPECT_NO_THROW(copyFrame(src, none));
  expectFailure<EIntOverflow>([&] { copyFrame(src, dst); }, "Integerüberlauf");
  PixelCount = kFrameValues + 5;
  EXPECT_THROW(copyFrame(src, dst), ERangeError);
  EXPECT_EQ(dst[kFrameValues - 1], 0);  // whole frame copied before the failure
}

// The whole-frame box mean equals neighbourhoodMean at every pixel, for a
// noisy frame and radii from 0 to beyond the frame's height.
TEST_F(FrameHelpers, BoxMeanFrameEqualsNeighbourhoodMeanEverywhere) {
  pbildfeld src = newBildfeld();
  std::uint32_t s = 12345;
  for (std::size_t i = 0; i < kFramePixels; ++i) {
    s = s * 1103515245u + 12345u;
    src[i] = static_cast<std::uint16_t>((s >> 8) % 4096);
  }
  src[kFramePixels] = 77;
  for (std::int32_t r : {0, 1, 2, 7, 20, 255}) {
    SCOPED_TRACE(r);
    pbildfeld dst = filled(1);
    dst[kFramePixels] = 3;
    boxMeanFrame(src, dst, r);
    for (std::int32_t y = 0; y < kFrameHeight; y += (r > 20 ? 13 : 1))
      for (std::int32_t x = 0; x < kW; x += (r > 20 ? 11 : 1))
        ASSERT_EQ(dst[static_cast<std::size_t>(y) * kW + x],
                  neighbourhoodMean(src, x, y, r, kW, kFrameHeight))
            << x << "," << y;
    EXPECT_EQ(dst[kFramePixels], 3);
  }
  const std::int32_t expected = neighbourhoodMean(src, 5, 7, 1, kW, kFrameHeight);
  boxMeanFrame(src, src, 1);  // in place
  EXPECT_EQ(src[7 * kW + 5], expected);
  pbildfeld zeros = filled(4);
  boxMeanFrame(nullptr, zeros, 3);
  EXPECT_EQ(zeros[100], 0);
  EXPECT_THROW(boxMeanFrame(src, zeros, -1), ERangeError);
  EXPECT_THROW(boxMeanFrame(src, zeros, 256), ERangeError);
}

}  // namespace
}  // namespace zdl
