// The polygon AOI, checked on the raster it paints and on its scanlines.
#include <gtest/gtest.h>

#include "runtime/Exception.h"
#include "range/TPolygonBereich.h"
#include "range/ShapeRaster.h"

namespace zdl {
namespace {

using test::expectedLines;
using test::kColour;
using test::paint;

// A polygon of n vertices derives lines only when the nth vertex arrives. The U counts 41 * 41 -
// 19 * 30 = 1111 pixels, and every vertex pixel is inside.
TEST(TPolygonBereich, ConcaveOutlineLeavesItsNotchOut) {
  // A U: the notch x 21..39, y 21..50 is outside the outline.
  const TVertex u[] = {{10, 10}, {50, 10}, {50, 50}, {40, 50},
                       {40, 20}, {20, 20}, {20, 50}, {10, 50}};
  TPolygonBereich poly(8);
  poly.setColor(kColour);
  for (int i = 0; i < 7; ++i) {
    poly.addPoint(u[i].X, u[i].Y);
    EXPECT_TRUE(poly.lines().empty());
  }
  poly.addPoint(u[7].X, u[7].Y);
  auto p = paint(poly);
  EXPECT_TRUE(p->at(15, 35));
  EXPECT_TRUE(p->at(45, 35));
  EXPECT_TRUE(p->at(30, 15));
  EXPECT_FALSE(p->at(30, 35));
  EXPECT_FALSE(p->at(21, 21));
  for (const TVertex& v : u) EXPECT_TRUE(p->at(v.X, v.Y));
  // 41 x 41 box minus the 19 x 30 notch.
  EXPECT_EQ(p->count, 41u * 41u - 19u * 30u);
  EXPECT_EQ(poly.lines(), expectedLines(*p, poly));
  EXPECT_FALSE(poly.isInside(30, 35));
  EXPECT_TRUE(poly.isInside(15, 35));

  TPolygonBereich triangle(3);
  triangle.setColor(kColour);
  triangle.addPoint(0, 0);
  triangle.addPoint(20, 0);
  triangle.addPoint(0, 20);
  auto t = paint(triangle);
  // The right triangle includes its hypotenuse: 1 + 2 + ... + 21 = 231 pixels.
  EXPECT_EQ(t->count, 21u * 22u / 2u);
  EXPECT_EQ(triangle.lines(), expectedLines(*t, triangle));

  // These vertex counts make the constructor raise ERangeError.
  for (int bad : {2, 100, -1}) EXPECT_THROW(TPolygonBereich{bad}, ERangeError);
}

// Vertices at the int32 extremes still yield scanlines.
TEST(TPolygonBereich, ExtremeVerticesFinish) {
  constexpr std::int32_t kMin = -2147483647 - 1, kMax = 2147483647;
  TPolygonBereich p(3);
  p.setColor(kColour);
  p.addPoint(kMin, kMin);
  p.addPoint(kMax, 0);
  p.addPoint(kMin, kMax);
  EXPECT_FALSE(p.lines().empty());
}

}  // namespace
}  // namespace zdl
