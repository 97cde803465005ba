// The shapes users draw: rectangle, ellipse and polygon AOIs, checked on the
// raster they paint and on the scanlines derived from it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Raster.h"
#include "range/TEllipseBereich.h"
#include "range/TPolygonBereich.h"
#include "range/TRectangleBereich.h"
#include "range/TestBereich.h"

namespace zdl {
namespace {

// Shapes are drawn in this colour, and Painted::at counts only pixels equal to it.
constexpr std::uint32_t kColour = 0x00336699;

// A 640x480 raster and the number of its pixels in kColour, filled in by paint.
struct Painted {
  Raster raster{640, 480};
  std::size_t count = 0;
  bool at(int x, int y) const { return raster.colorAt(x, y) == kColour; }
};

// Paints the shape filled on a fresh raster, as calcLines has it painted.
std::unique_ptr<Painted> paint(TBereich& b) {
  auto p = std::make_unique<Painted>();
  Canvas canvas(p->raster);
  // Draws the shape filled, at scale 1.0, with an empty label.
  b.DrawOn(canvas, 1.0, u"", true);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) p->count += p->at(x, y);
  return p;
}

// The scanlines calcLines must derive from a painted raster: runs in the
// vertices' box, X2 one past each run unless the run reaches maxX.
std::vector<ThLine> expectedLines(const Painted& p, const TBereich& b) {
  std::vector<ThLine> lines;
  // Both loops are clamped to the shape's box and to the raster.
  for (int y = std::max(b.minY(), 0); y <= std::min(b.maxY(), 479); ++y) {
    for (int x = std::max(b.minX(), 0); x <= std::min(b.maxX(), 639); ++x) {
      if (!p.at(x, y)) continue;
      int end = x;
      while (end + 1 <= b.maxX() && p.at(end + 1, y)) ++end;
      // A run 10..29 with maxX 29 gives {y,10,29}. The same run with maxX 40 gives {y,10,30}.
      lines.push_back({y, x, end == b.maxX() ? end : end + 1});
      x = end;
    }
  }
  return lines;
}

TEST(ShapeBereich, RectanglePaintsItsCornersInclusive) {
  struct Case { TVertex a, b; std::size_t pixels; };
  // Corners are inclusive: 10..29 by 20..39 is 20*20 = 400 pixels. The clipped case keeps 630..639
  // by 470..479, which is 10*10 = 100.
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
  // The first run ends at maxX 29, so X2 is 29 and not 30.
  EXPECT_EQ(r.lines().front(), (ThLine{20, 10, 29}));
  EXPECT_TRUE(r.isInside(10, 20));
  EXPECT_TRUE(r.isInside(29, 39));
  EXPECT_FALSE(r.isInside(30, 39));
}

TEST(ShapeBereich, EllipseIsSymmetricAndTouchesItsBox) {
  struct Case { TVertex a, b; };
  // The cases include a box of zero width, (200,200)-(200,260), and boxes only one or two pixels
  // thick.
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
        // Mirroring across the vertical axis maps x to l+r-x; the next line mirrors y the same
        // way.
        EXPECT_TRUE(p->at(l + r - x, y)) << x << "," << y;
        EXPECT_TRUE(p->at(x, t + b - y)) << x << "," << y;
        top |= y == t;
        bottom |= y == b;
        left |= x == l;
        right |= x == r;
      }
    }
    // The painted ellipse must reach all four sides of its box.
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
  // The corner of the circle's box is outside the circle and its centre is inside.
  EXPECT_FALSE(circle.isInside(100, 100));
  EXPECT_TRUE(circle.isInside(120, 120));
}

TEST(ShapeBereich, ConcavePolygonLeavesItsNotchOut) {
  // A U: the notch x 21..39, y 21..50 is outside the outline.
  const TVertex u[] = {{10, 10}, {50, 10}, {50, 50}, {40, 50},
                       {40, 20}, {20, 20}, {20, 50}, {10, 50}};
  TPolygonBereich poly(8);
  poly.setColor(kColour);
  for (int i = 0; i < 7; ++i) {
    poly.addPoint(u[i].X, u[i].Y);
    // No scanlines exist until the vertex count given to the constructor, 8, has been added.
    EXPECT_TRUE(poly.lines().empty());
  }
  poly.addPoint(u[7].X, u[7].Y);
  auto p = paint(poly);
  EXPECT_TRUE(p->at(15, 35));
  EXPECT_TRUE(p->at(45, 35));
  EXPECT_TRUE(p->at(30, 15));
  EXPECT_FALSE(p->at(30, 35));
  EXPECT_FALSE(p->at(21, 21));
  // The outline's vertices are painted, so edges count as inside.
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
  // Row y of the right triangle holds 21-y pixels, so the area is 21+20+...+1 = 21*22/2 = 231.
  EXPECT_EQ(t->count, 21u * 22u / 2u);
  EXPECT_EQ(triangle.lines(), expectedLines(*t, triangle));

  // Vertex counts of 2, 100 and -1 are refused with ERangeError.
  for (int bad : {2, 100, -1}) EXPECT_THROW(TPolygonBereich{bad}, ERangeError);
}

TEST(ShapeBereich, NumberLabelDoesNotChangeTheArea) {
  TRectangleBereich plain;
  plain.setColor(kColour);
  plain.addPoint(10, 20);
  plain.addPoint(29, 39);
  // Number 7 adds a label to the ellipse. Its scanlines still equal those of an unnumbered twin,
  // also at the raster's right edge, column 639.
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

TEST(ShapeBereich, OutlineOnlyWhenNotFilled) {
  TRectangleBereich r;
  r.setColor(kColour);
  r.addPoint(10, 20);
  r.addPoint(29, 39);
  Raster raster(640, 480);
  Canvas canvas(raster);
  // Drawn unfilled, only the outline columns 10 and 29 take the colour, and the interior keeps the
  // raster's white.
  r.DrawOn(canvas, 1.0, u"", false);
  EXPECT_EQ(raster.colorAt(10, 25), kColour);
  EXPECT_EQ(raster.colorAt(29, 25), kColour);
  EXPECT_EQ(raster.colorAt(20, 25), 0x00FFFFFFu);
}

TEST(ShapeBereich, HostileShapesFinish) {
  // Corners at the int32 extremes must still give a finite result. The rectangle and the ellipse
  // cover all 480 raster rows, and the triangle gives some lines.
  constexpr std::int32_t kMin = -2147483647 - 1, kMax = 2147483647;
  TRectangleBereich r;
  r.setColor(kColour);
  r.addPoint(kMin, kMin);
  r.addPoint(kMax, kMax);
  EXPECT_EQ(r.lines().size(), 480u);
  TEllipseBereich e;
  e.setColor(kColour);
  e.addPoint(kMin, kMin);
  e.addPoint(kMax, kMax);
  EXPECT_EQ(e.lines().size(), 480u);  // the raster lies deep inside the ellipse
  TPolygonBereich p(3);
  p.setColor(kColour);
  p.addPoint(kMin, kMin);
  p.addPoint(kMax, 0);
  p.addPoint(kMin, kMax);
  EXPECT_FALSE(p.lines().empty());
}

}  // namespace
}  // namespace zdl
