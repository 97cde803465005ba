// TBereich means over frames and bitmaps.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/PixelScale.h"
#include "range/TestBereich.h"

namespace zdl {
namespace {

using test::expectFailure;
using test::kOverflow;
using test::kRange;
using test::TestBereich;

// 1283 is 2 * 640 + 3, so the three values sit on columns 3 to 5 of row 2, the scanline used by
// the tests below.
pbildfeld exampleFrame() {
  pbildfeld f = newBildfeld();
  f[1283] = 10;  // (3, 2)
  f[1284] = 20;
  f[1285] = 40;
  return f;
}

// An area without scanlines gives 0 from every mean instead of dividing by zero.
TEST(TBereichStatistics, EmptyAreaAndAbsentFrameGiveZero) {
  TestBereich b;
  pbildfeld f = exampleFrame();
  TDIB dib(10, 10, 8);
  EXPECT_EQ(b.getBildfeldMean(f), 0.0);
  EXPECT_EQ(b.getBildfeld16Mean(f), 0.0);
  EXPECT_EQ(b.getMaskedBildfeldMean(f), 0.0);
  EXPECT_EQ(b.getMaskedBildfeld16Mean(f), 0.0);
  EXPECT_EQ(b.getDIBMean(dib), 0.0);
  EXPECT_EQ(b.getMaskedDIBMean(dib), 0.0);

  // A null frame also gives 0, even when a mask is present.
  b.setLines({{2, 3, 5}});
  b.calcMask(f, 15);
  ASSERT_NE(b.getMask(), nullptr);
  EXPECT_EQ(b.getBildfeldMean(nullptr), 0.0);
  EXPECT_EQ(b.getMaskedBildfeldMean(nullptr), 0.0);
}

// The mean covers X1 to X2 inclusive: (10 + 20 + 40) / 3. Once a mask exists, getBildfeldMean uses
// it as well: columns 4 and 5 pass limit 15, giving (20 + 40) / 2 = 30.
TEST(TBereichStatistics, FrameMeanOverAreaAndMask) {
  TestBereich b;
  b.setLines({{2, 3, 5}});
  pbildfeld f = exampleFrame();
  EXPECT_DOUBLE_EQ(b.getBildfeldMean(f), 70.0 / 3.0);
  EXPECT_EQ(b.getBildfeld16Mean(f), b.getBildfeldMean(f));
  b.calcMask(f, 15);
  EXPECT_EQ(b.getBildfeldMean(f), 30.0);
  EXPECT_EQ(b.getMaskedBildfeldMean(f), 30.0);
  EXPECT_EQ(b.getBildfeld16Mean(f), 30.0);
  // Limit 0 removes the mask, so the plain mean returns to the whole line and the masked mean sees
  // an empty area.
  b.calcMask(f, 0);
  EXPECT_DOUBLE_EQ(b.getBildfeldMean(f), 70.0 / 3.0);
  EXPECT_EQ(b.getMaskedBildfeldMean(f), 0.0);  // no mask: an empty masked area

  // Lines over several rows, the row length always 640.
  TestBereich rows;
  // Each line starts at row * 640 + X1, so the values at 0, 1 and 640 are averaged: (3 + 6 + 9) /
  // 3 = 6.
  rows.setLines({{0, 0, 1}, {1, 0, 0}});
  pbildfeld g = newBildfeld();
  g[0] = 3;
  g[1] = 6;
  g[640] = 9;
  EXPECT_EQ(rows.getBildfeldMean(g), 6.0);
}

// The sum is a 32-bit integer: 32768 * 65535 = 2147450880 still fits, while 32769 values reach
// 2147516415 and overflow. A line longer than 640 simply reads on into the following rows of the
// buffer.
TEST(TBereichStatistics, FrameMeanFailures) {
  pbildfeld full = newBildfeld();
  std::fill(full.get(), full.get() + kFrameValues, 65535);
  TestBereich big;
  big.setLines({{0, 0, 639}});
  EXPECT_EQ(big.getBildfeldMean(full), 65535.0);
  big.setLines({{0, 0, 32768}});  // 32769 values of 65535 overflow 32 bits
  expectFailure<EIntOverflow>([&] { big.getBildfeldMean(full); }, kOverflow);
  big.setLines({{0, 0, 32767}});
  EXPECT_EQ(big.getBildfeldMean(full), 65535.0);

  pbildfeld f = exampleFrame();
  struct Case { ThLine line; };
  // Row 1920 from column 0 starts at index 1228800, the last value of the buffer, so a second
  // value or a start at column 1 falls outside. Negative rows and columns fail too.
  const Case outside[] = {{{1920, 0, 1}}, {{1920, 1, 1}}, {{-1, 0, 0}}, {{0, -1, 2}}};
  for (const Case& c : outside) {
    TestBereich b;
    b.setLines({c.line});
    expectFailure<ERangeError>([&] { b.getBildfeldMean(f); }, kRange);
  }
  TestBereich last;
  last.setLines({{1920, 0, 0}});  // index 1,228,800: the last value of the buffer
  f[1228800] = 4;
  EXPECT_EQ(last.getBildfeldMean(f), 4.0);
}

// Bitmap pixels are scaled by MaxPixelValue / 255, so grey 255 averages to 1023.
TEST(TBereichStatistics, BitmapMeans) {
  const std::int32_t saved = MaxPixelValue;
  MaxPixelValue = 1023;
  TDIB grey(20, 10, 8);
  for (int x = 0; x < 20; ++x) grey.setPixel(x, 3, 255);
  TestBereich b;
  b.setLines({{3, 2, 9}});
  EXPECT_EQ(b.getDIBMean(grey), 1023.0);
  // Pixels outside the bitmap count, with value 0.
  b.setLines({{3, 18, 21}});
  // Columns 18 to 21 of a 20-pixel-wide bitmap: two pixels of 255 and two outside counted as 0,
  // giving 127.5 before scaling.
  EXPECT_DOUBLE_EQ(b.getDIBMean(grey), 2.0 * 255 / 4 * 1023 / 255);
  b.setLines({{30, 0, 1}});
  EXPECT_EQ(b.getDIBMean(grey), 0.0);

  // Masked: mask from a frame, mean over the mask's pixels.
  pbildfeld f = newBildfeld();
  // Frame value 1 at (4, 3) meets limit 1, so the mask keeps only column 4. The zeroed column 5
  // then drops out of both the plain and the masked bitmap mean.
  f[3 * 640 + 4] = 1;
  grey.setPixel(5, 3, 0);
  b.setLines({{3, 4, 5}});
  EXPECT_DOUBLE_EQ(b.getDIBMean(grey), 127.5 * 1023 / 255);
  b.calcMask(f, 1);
  EXPECT_EQ(b.getDIBMean(grey), 1023.0);
  EXPECT_EQ(b.getMaskedDIBMean(grey), 1023.0);

  // At every bit depth the raw stored pixel value is scaled by 1023 / 255 in the same way.
  struct Case { int bits; std::uint32_t raw; };
  const Case raw[] = {{1, 1}, {4, 15}, {16, 0xABCD}, {24, 0x00123456}, {32, 0x01020304}};
  for (const Case& c : raw) {
    TDIB dib(4, 4, c.bits);
    dib.setPixel(1, 1, c.raw);
    TestBereich one;
    one.setLines({{1, 1, 1}});
    EXPECT_DOUBLE_EQ(one.getDIBMean(dib), static_cast<double>(c.raw) * 1023 / 255) << c.bits;
  }
  // A 32-bit pixel with the top bit set raises the range failure.
  TDIB wide(2, 1, 32);
  wide.setPixel(0, 0, 0x80000000u);
  TestBereich two;
  two.setLines({{0, 0, 1}});
  expectFailure<ERangeError>([&] { two.getDIBMean(wide); }, kRange);
  MaxPixelValue = saved;
}

}  // namespace
}  // namespace zdl
