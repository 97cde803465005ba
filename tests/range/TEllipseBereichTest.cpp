// The ellipse AOI, checked on the raster it paints and on its scanlines.
#include <gtest/gtest.h>

#include "range/TEllipseBereich.h"
#include "range/ShapeRaster.h"

namespace zdl {
namespace {

using test::expectedLines;
using test::kColour;
using test::paint;

// The painted ellipse is mirror-symmetric about both box axes, touches all four box edges, stays
// inside the box and covers the centre, also for one-column and 2 x 2 boxes. Its lines equal those
// read back from the painted raster.
TEST(TEllipseBereich, SymmetricAndTouchingItsBox) {
  struct Case { TVertex a, b; };
  const Case cases[] = {{{100, 100}, {140, 120}}, {{10, 10}, {13, 50}}, {{0, 0}, {99, 1}},
                        {{50, 60}, {51, 61}}, {{200, 200}, {200, 260}}};
  for (const Case& c : cases) {
    TEllipseBereich e;
    e.setColor(kColour);
    e.addPoint(c.a.X, c.a.Y);
    e.addPoint(c.b.X, c.b.Y);
    auto p = paint(e);
    const int l = c.a.X, r = c.b.X, t = c.a.Y, b = c.b.Y;
    bool top = false, bottom = false, left = false, right = false;
    for (int y = t; y <= b; ++y) {
      for (int x = l; x <= r; ++x) {
        if (!p->at(x, y)) continue;
        EXPECT_TRUE(p->at(l + r - x, y)) << x << "," << y;
        EXPECT_TRUE(p->at(x, t + b - y)) << x << "," << y;
        top |= y == t;
        bottom |= y == b;
        left |= x == l;
        right |= x == r;
      }
    }
    EXPECT_TRUE(top && bottom && left && right) << l << "," << t;
    // Nothing outside the box, and the centre is inside.
    std::size_t inBox = 0;
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) inBox += p->at(x, y);
    EXPECT_EQ(inBox, p->count);
    EXPECT_TRUE(p->at((l + r) / 2, (t + b) / 2));
    EXPECT_EQ(e.lines(), expectedLines(*p, e));
  }
  // A circle's box corners stay outside.
  TEllipseBereich circle;
  circle.setColor(kColour);
  circle.addPoint(100, 100);
  circle.addPoint(140, 140);
  EXPECT_FALSE(circle.isInside(100, 100));
  EXPECT_TRUE(circle.isInside(120, 120));
}

// The id label drawn during derivation does not enter the lines, also at column 639 where the
// label would cross the raster's edge.
TEST(TEllipseBereich, NumberLabelDoesNotChangeTheArea) {
  for (TVertex corner : {TVertex{29, 39}, TVertex{639, 39}}) {
    TEllipseBereich e;
    e.setColor(kColour);
    e.setId(7);
    e.addPoint(corner.X - 19, 20);
    e.addPoint(corner.X, corner.Y);
    TEllipseBereich unnumbered;
    unnumbered.setColor(kColour);
    unnumbered.addPoint(corner.X - 19, 20);
    unnumbered.addPoint(corner.X, corner.Y);
    EXPECT_EQ(e.lines(), unnumbered.lines());
  }
}

// With the widest possible box the derivation finishes and every raster row is covered.
TEST(TEllipseBereich, ExtremeBoxFinishes) {
  constexpr std::int32_t kMin = -2147483647 - 1, kMax = 2147483647;
  TEllipseBereich e;
  e.setColor(kColour);
  e.addPoint(kMin, kMin);
  e.addPoint(kMax, kMax);
  EXPECT_EQ(e.lines().size(), 480u);  // the raster lies deep inside the ellipse
}

}  // namespace
}  // namespace zdl
