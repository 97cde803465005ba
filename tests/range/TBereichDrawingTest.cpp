// TBereich drawing: canvas preparation, labels, bitmap fill, zoomed outline
// and scanline drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frame/PixelScale.h"
#include "graphics/Raster.h"
#include "range/TRectangleBereich.h"
#include "range/TestBereich.h"
#include "range/TzoomRec.h"

namespace zdl {
namespace {

using test::expectFailure;
using test::kRange;
using test::TestBereich;

// Compares only the 640 x 480 area pixel by pixel, so both rasters must be at least that large;
// the tests use it to show that nothing was painted, or that a drawing matches a reference drawn
// by hand.
bool sameRaster(const Raster& a, const Raster& b) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (a.colorAt(x, y) != b.colorAt(x, y)) return false;
  return true;
}

// The base DrawOn only sets canvas state: the brush takes the area colour (255 by default) and is
// solid only when filled, pen and font turn white, and the font size is 8 times scal rounded half
// to even (8, 12, and 2.5 rounded to 2).
TEST(TBereichDrawing, BaseDrawOnPreparesTheCanvasOnly) {
  struct Case { double scal; bool filled; std::int32_t size; BrushStyle style; };
  const Case cases[] = {{1.0, true, 8, BrushStyle::bsSolid},
                        {1.5, false, 12, BrushStyle::bsClear},
                        {0.3125, true, 2, BrushStyle::bsSolid}};  // 2.5 rounds to 2
  for (const Case& c : cases) {
    // A plain TBereich with an id and two vertices; the last check shows that neither the outline
    // nor the label "7" reaches the raster.
    TBereich b;
    b.setId(3);
    b.addPoint(10, 10);
    b.addPoint(20, 20);
    Raster raster(640, 480);
    Canvas canvas(raster);
    b.DrawOn(canvas, c.scal, u"7", c.filled);
    EXPECT_EQ(canvas.Brush.color, 255u);
    EXPECT_EQ(canvas.Brush.style, c.style);
    EXPECT_EQ(canvas.Pen.color, 0x00FFFFFFu);
    EXPECT_EQ(canvas.Font.color, 0x00FFFFFFu);
    EXPECT_EQ(canvas.Font.size, c.size);
    EXPECT_TRUE(sameRaster(raster, Raster(640, 480)));
  }
}

// A label reads "nr-s", or just nr when s is empty, and is left out when s is "false" or nr is 0.
// It sits at the outline's maxX and at y 60, its maxY, and moves left when it would run past the
// raster.
TEST(TBereichDrawing, LabelTexts) {
  struct Case { std::int32_t nr; std::u16string s; std::int32_t maxX; const char16_t* text; std::int32_t x; };
  const Case cases[] = {
      {3, u"0.512", 100, u"3-0.512", 100},
      {3, u"", 100, u"3", 100},
      {3, u"false", 100, nullptr, 0},
      {0, u"0.512", 100, nullptr, 0},
      {12, u"", 630, u"12", 630 - 12},  // would pass 640: ends at the outline's right edge
      {12, u"", 627, u"12", 627},
  };
  for (const Case& c : cases) {
    TBereich b;
    b.setId(c.nr);
    b.addPoint(50, 40);
    b.addPoint(c.maxX, 60);
    // White glyphs show only on a dark background.
    Raster drawn(640, 480), expected(640, 480);
    // Both rasters get the same black background, so the comparison differs only where a label was
    // drawn.
    for (Raster* r : {&drawn, &expected}) {
      Canvas k(*r);
      k.Pen.color = 0;
      k.Brush.color = 0;
      k.Rectangle(0, 0, 640, 480);
    }
    Canvas canvas(drawn), reference(expected);
    // A marker pen colour shows that drawLabel leaves the pen as it found it, while the brush ends
    // up in the area colour.
    canvas.Pen.color = 0x00000123;
    b.drawLabel(canvas, 1.0, c.s);
    EXPECT_EQ(canvas.Pen.color, 0x00000123u);
    EXPECT_EQ(canvas.Brush.color, 255u);
    // The reference draws the expected text in white at the expected position, so the label must
    // match glyph for glyph.
    if (c.text) {
      reference.Font.color = 0x00FFFFFF;
      reference.TextOut(c.x, 60, c.text);
    }
    EXPECT_TRUE(sameRaster(drawn, expected)) << c.nr << " maxX " << c.maxX;
  }
  // An area colour with the top bit set makes drawLabel raise the range failure.
  TBereich b;
  b.setColor(0x80000000u);
  Raster r(1, 1);
  Canvas canvas(r);
  expectFailure<ERangeError>([&] { b.drawLabel(canvas, 1.0, u""); }, kRange);
}

// The value is divided by the global MaxPixelValue and shown with three decimals, with no
// clamping: 716 / 1023 = 0.69990 gives "0.700", and 2046 gives "2.000".
TEST(TBereichDrawing, FormatLabelValue) {
  // MaxPixelValue is global state shared by all tests, so each test that sets it restores it at
  // the end.
  const std::int32_t saved = MaxPixelValue;
  MaxPixelValue = 1023;
  struct Case { double x; const char16_t* text; };
  const Case cases[] = {{716, u"0.700"}, {1023, u"1.000"}, {0, u"0.000"},
                        {511.5, u"0.500"}, {2046, u"2.000"}};
  for (const Case& c : cases) EXPECT_EQ(formatLabelValue(c.x, u'.'), c.text) << c.x;
  // A zero divisor raises EZeroDivide even for a nonzero value.
  MaxPixelValue = 0;
  expectFailure<EZeroDivide>([] { formatLabelValue(1.0); }, "Division durch Null");
  MaxPixelValue = saved;
}

// Precision 5: five significant digits where three decimals would show more,
// written with three decimals; exponent form from six integer digits on.
TEST(TBereichDrawing, FormatLabelValueKeepsFiveSignificantDigits) {
  // Saves the global divisor so that it can be restored after the cases.
  const std::int32_t saved = MaxPixelValue;
  MaxPixelValue = 1;  // the value itself is formatted
  struct Case { double v; const char16_t* text; };
  const Case cases[] = {
      {123.4567, u"123.460"},   // five digits: 123.46, not 123.457
      {12.34567, u"12.346"},    // three decimals are the fewer digits
      {0.0004, u"0.000"},
      {0.0005001, u"0.001"},
      {99.99949, u"99.999"},
      {99.99996, u"100.000"},   // carried into a third integer digit
      {1234.567, u"1234.600"},
      {9999.96, u"10000.000"},
      {12345.67, u"12346.000"},
      {-123.4567, u"-123.460"},
      {99999.4, u"99999.000"},
      {99999.6, u"1.0000E+05"},  // six integer digits after rounding
      {123456.0, u"1.2346E+05"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatLabelValue(c.v, u'.'), c.text) << c.v;
  // The separator argument replaces the decimal point in both the fixed and the exponent form.
  EXPECT_EQ(formatLabelValue(123.4567, u','), u"123,460");
  EXPECT_EQ(formatLabelValue(123456.0, u','), u"1,2346E+05");
  MaxPixelValue = saved;
}

#ifndef _WIN32
// Without a separator given, the environment's numeric locale decides; the C
// locale has a point.
TEST(TBereichDrawing, FormatLabelValueUsesTheProcesssNumberFormat) {
  const std::int32_t saved = MaxPixelValue;
  MaxPixelValue = 1023;
  // The old value is copied into a string before setenv, because setenv may invalidate the pointer
  // that getenv returned.
  const char* old = std::getenv("LC_ALL");
  const std::string oldValue = old ? old : "";
  ::setenv("LC_ALL", "C", 1);
  // With no separator argument, the C locale set through LC_ALL supplies the point.
  EXPECT_EQ(formatLabelValue(716), u"0.700");
  // Restores the environment exactly, unsetting the variable when it was absent before.
  if (old) ::setenv("LC_ALL", oldValue.c_str(), 1);
  else ::unsetenv("LC_ALL");
  MaxPixelValue = saved;
}
#endif

// On 8-bit bitmaps the fill is value * 255 / MaxPixelValue, rounded half to even and capped at
// 255. On 24 and 32 bits the area colour is used. A negative value fills 0, and the label is
// "false" for -1 and empty for -2. Otherwise it is formatLabelValue(value), for example 5000 /
// 1023 = 4.8876, shown as "4.888".
TEST(TBereichDrawing, DrawOnDIBFillValues) {
  const std::int32_t saved = MaxPixelValue;
  MaxPixelValue = 1023;
  struct Case { int bits; double value; std::uint32_t fill; const char16_t* label; };
  const Case cases[] = {
      {8, 1023, 255, u"1.000"},
      {8, 511.5, 128, u"0.500"},  // 127.5 rounds to even
      {8, -1, 0, u"false"},
      {8, -2, 0, u""},
      {8, 5000, 255, u"4.888"},  // above full scale: white, not wrapped
      {24, 716, 0x00336699, u"0.700"},
      {32, 716, 0x00336699, u"0.700"},
      {24, -1, 0, u"false"},
  };
  for (const Case& c : cases) {
    TestBereich b;
    b.setColor(0x00336699);
    // One scanline on row 5 from 10 to 20; the fill covers columns 10 to 19 only.
    b.setLines({{5, 10, 20}});
    TDIB dib(40, 10, c.bits);
    // A background of 77 shows exactly which pixels the fill changed.
    for (int x = 0; x < 40; ++x) dib.setPixel(x, 5, 77);
    // drawOnDIB passes its label text to DrawOn, where TestBereich records it in labels.
    b.drawOnDIB(dib, c.value, true);
    ASSERT_EQ(b.labels.size(), 1u);
    EXPECT_EQ(b.labels[0], c.label) << c.value;
    EXPECT_EQ(dib.getPixel(9, 5), 77u);
    EXPECT_EQ(dib.getPixel(10, 5), c.fill) << c.bits << " " << c.value;
    EXPECT_EQ(dib.getPixel(19, 5), c.fill);
    EXPECT_EQ(dib.getPixel(20, 5), 77u);  // X2 itself is not painted
  }
  MaxPixelValue = saved;
}

// With a mask, scanline pixels inside the mask get the fill and the others get 0. With the mask on
// 12..15, columns 10 and 11 and 16 to 19 turn 0, while column 20 is never painted.
TEST(TBereichDrawing, DrawOnDIBWithMask) {
  struct Case { int maskTo; std::vector<std::uint32_t> row; };
  // Columns 9..21 of row 5 after the fill; the area is 10..20 (X2 20).
  const Case cases[] = {
      {20, {77, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 77, 77}},
      {15, {77, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 77, 77}},
  };
  for (const Case& c : cases) {
    pbildfeld frame = newBildfeld();
    // Frame rows are 640 values long, so row 5, column x is index 5 * 640 + x.
    for (int x = 12; x <= c.maskTo; ++x) frame[5 * 640 + x] = 9;
    TestBereich b;
    b.setLines({{5, 10, 20}});
    b.calcMask(frame, 1);
    TDIB dib(40, 10, 8);
    for (int x = 0; x < 40; ++x) dib.setPixel(x, 5, 77);
    b.drawOnDIB(dib, 1023, true);
    for (int x = 9; x <= 21; ++x)
      EXPECT_EQ(dib.getPixel(x, 5), c.row[static_cast<std::size_t>(x - 9)]) << c.maskTo << " x " << x;
  }
  // A null frame leaves a mask that is present but empty. Row 700 lies outside the 4 x 4 bitmap,
  // and drawing then raises the range failure.
  TestBereich bad;
  bad.setLines({{700, 0, 1}});
  bad.calcMask(nullptr, 1);
  TDIB dib(4, 4, 8);
  expectFailure<ERangeError>([&] { bad.drawOnDIB(dib, 1, true); }, kRange);
}

// Unfilled drawing changes no pixel even though the white area has scanlines; only the canvas
// brush is set, to the area colour with a clear style.
TEST(TBereichDrawing, DrawOnDIBUnfilledChangesNoPixel) {
  TBereich b;
  b.setColor(0x00FFFFFF);
  b.setId(2);
  b.addPoint(1, 1);
  b.addPoint(6, 6);
  ASSERT_GT(b.Count(), 0);
  TDIB dib(8, 8, 24);
  b.drawOnDIB(dib, 500, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dib.getPixel(x, y), 0u);
  EXPECT_EQ(dib.Canvas().Brush.color, 0x00FFFFFFu);
  EXPECT_EQ(dib.Canvas().Brush.style, BrushStyle::bsClear);
}

// MeanOn draws each scanline with the canvas pen from X1 up to but not including X2 and returns 0.
// The line {6, 3, 3} therefore draws nothing, and untouched pixels keep the white of a fresh
// Raster.
TEST(TBereichDrawing, MeanOnDrawsScanlinesWithoutTheirEnd) {
  TestBereich b;
  b.setLines({{5, 10, 20}, {6, 3, 3}});
  Raster r(40, 10);
  Canvas canvas(r);
  canvas.Pen.color = 0x00000042;
  EXPECT_EQ(b.MeanOn(canvas), 0.0);
  EXPECT_EQ(r.colorAt(10, 5), 0x42u);
  EXPECT_EQ(r.colorAt(19, 5), 0x42u);
  EXPECT_EQ(r.colorAt(20, 5), 0x00FFFFFFu);
  EXPECT_EQ(r.colorAt(3, 6), 0x00FFFFFFu);
}

// zoomDrawOn draws the outline shifted by the window origin (10, 5): corner (20, 20) lands at (10,
// 15) and (30, 30) at (20, 25). Afterwards the vertices are back at their stored values.
TEST(TBereichDrawing, ZoomDrawOnShiftsAndRestores) {
  TRectangleBereich b;
  b.setColor(0x00336699);
  b.addPoint(20, 20);
  b.addPoint(30, 30);
  TzoomRec z;
  z.setWindow(10, 5, 200, 150);
  TDXPaintBox box(100, 100);
  b.zoomDrawOn(box, z);
  EXPECT_EQ(box.DIB().getPixel(10, 15), 0x00336699u);
  EXPECT_EQ(box.DIB().getPixel(20, 25), 0x00336699u);
  EXPECT_EQ(box.DIB().getPixel(15, 20), 0u);  // outline only
  EXPECT_EQ(box.DIB().getPixel(21, 26), 0u);
  EXPECT_EQ(b.getPointX(1), 20);
  EXPECT_EQ(b.getPointY(2), 30);
}

}  // namespace
}  // namespace zdl
