// The rectangle AOI, checked on the raster it paints and on its scanlines.
#include <gtest/gtest.h>

#include "range/TRectangleBereich.h"
#include "range/ShapeRaster.h"

namespace zdl {
namespace {

using test::expectedLines;
using test::kColour;
using test::paint;

// Corners are inclusive and may come in either order. A single corner gives one pixel, and a box
// reaching past the raster is clipped to columns 630..639 and rows 470..479, 100 pixels.
TEST(TRectangleBereich, PaintsItsCornersInclusive) {
  struct Case { TVertex a, b; std::size_t pixels; };
  const Case cases[] = {
      {{10, 20}, {29, 39}, 400},
      {{29, 39}, {10, 20}, 400},  // corners in either order
      {{5, 5}, {5, 5}, 1},
      {{630, 470}, {700, 500}, 100},  // clipped by the raster
  };
  for (const Case& c : cases) {
    TRectangleBereich r;
    r.setColor(kColour);
    r.addPoint(c.a.X, c.a.Y);
    r.addPoint(c.b.X, c.b.Y);
    auto p = paint(r);
    EXPECT_EQ(p->count, c.pixels);
    EXPECT_EQ(r.lines(), expectedLines(*p, r));
  }
  TRectangleBereich r;
  r.setColor(kColour);
  r.addPoint(10, 20);
  r.addPoint(29, 39);
  EXPECT_EQ(r.Count(), 400);
  EXPECT_EQ(r.lines().front(), (ThLine{20, 10, 29}));
  EXPECT_TRUE(r.isInside(10, 20));
  EXPECT_TRUE(r.isInside(29, 39));
  EXPECT_FALSE(r.isInside(30, 39));
}

// Unfilled, only the outline is drawn in the area colour; the interior keeps the raster's white.
TEST(TRectangleBereich, OutlineOnlyWhenNotFilled) {
  TRectangleBereich r;
  r.setColor(kColour);
  r.addPoint(10, 20);
  r.addPoint(29, 39);
  Raster raster(640, 480);
  Canvas canvas(raster);
  r.DrawOn(canvas, 1.0, u"", false);
  EXPECT_EQ(raster.colorAt(10, 25), kColour);
  EXPECT_EQ(raster.colorAt(29, 25), kColour);
  EXPECT_EQ(raster.colorAt(20, 25), 0x00FFFFFFu);
}

// Corners at the int32 extremes give one line for each of the 480 raster rows.
TEST(TRectangleBereich, ExtremeCornersFinish) {
  constexpr std::int32_t kMin = -2147483647 - 1, kMax = 2147483647;
  TRectangleBereich r;
  r.setColor(kColour);
  r.addPoint(kMin, kMin);
  r.addPoint(kMax, kMax);
  EXPECT_EQ(r.lines().size(), 480u);
}

}  // namespace
}  // namespace zdl
