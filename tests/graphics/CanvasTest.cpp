// The canvas: shapes with pen and brush, lines without their end point,
// bitmap-font text, all pixel-exact.
#include "graphics/Canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/BitmapFont.h"
#include "graphics/Raster.h"

namespace zdl {
namespace {

// These are three distinct values so that pixel counts can tell pen, brush and the raster's white
// start colour apart.
constexpr std::uint32_t kPen = 0x00000011, kBrush = 0x00002200, kWhite = 0x00FFFFFF;

// Counts the pixels of one colour over the raster's bounds, with right and bottom exclusive.
std::size_t countColour(const Raster& r, std::uint32_t colour) {
  const SurfaceBounds b = r.bounds();
  std::size_t n = 0;
  for (std::int64_t y = b.top; y < b.bottom; ++y)
    for (std::int64_t x = b.left; x < b.right; ++x) n += r.colorAt(x, y) == colour;
  return n;
}

TEST(Canvas, RectangleBorderAndInside) {
  struct Case { BrushStyle style; std::size_t pen, brush; };
  // The box covers 10 by 10 = 100 pixels: the border is 4*10-4 = 36 pen pixels and the inside is
  // 8*8 = 64, which stays white under bsClear.
  const Case cases[] = {{BrushStyle::bsSolid, 36, 64}, {BrushStyle::bsClear, 36, 0}};
  for (const Case& c : cases) {
    Raster r(40, 40);
    Canvas canvas(r);
    canvas.Pen.color = kPen;
    canvas.Brush.color = kBrush;
    canvas.Brush.style = c.style;
    // Right and bottom are exclusive, so column 20 and row 15 stay white.
    canvas.Rectangle(20, 15, 10, 5);  // corners in any order: pixels 10..19 x 5..14
    EXPECT_EQ(countColour(r, kPen), c.pen);
    EXPECT_EQ(countColour(r, kBrush), c.brush);
    EXPECT_EQ(r.colorAt(10, 5), kPen);
    EXPECT_EQ(r.colorAt(19, 14), kPen);
    EXPECT_EQ(r.colorAt(20, 14), kWhite);
  }
  Raster r(10, 10);
  Canvas canvas(r);
  // Zero width (left == right) draws nothing, not even the pen, so all 100 pixels stay white.
  canvas.Rectangle(3, 3, 3, 8);  // empty box
  EXPECT_EQ(countColour(r, kWhite), 100u);
}

TEST(Canvas, LineToLeavesOutItsEndPoint) {
  struct Case { CanvasPoint from, to; std::vector<CanvasPoint> pixels; };
  // These cases cover a horizontal line in both directions, a vertical line, a diagonal, a shallow
  // slope whose y values 0, 0.5, 1 and 1.5 land on rows 0, 1, 1 and 2, and a zero-length line that
  // draws nothing.
  const Case cases[] = {
      {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
      {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {{3, 3}, {3, 3}, {}},
  };
  for (const Case& c : cases) {
    Raster r(8, 8);
    Canvas canvas(r);
    canvas.Pen.color = kPen;
    canvas.MoveTo(c.from.X, c.from.Y);
    canvas.LineTo(c.to.X, c.to.Y);
    // The pen position moves to the end point even though that pixel is not drawn.
    EXPECT_EQ(canvas.PenPos().X, c.to.X);
    EXPECT_EQ(countColour(r, kPen), c.pixels.size()) << c.to.X << "," << c.to.Y;
    for (const CanvasPoint& p : c.pixels) EXPECT_EQ(r.colorAt(p.X, p.Y), kPen) << p.X << "," << p.Y;
  }
}

TEST(Canvas, ExtremeCoordinatesAreClippedQuickly) {
  // INT_MIN is spelled as -2147483647 - 1 because the literal 2147483648 does not fit in a 32-bit
  // int.
  constexpr std::int32_t kMin = -2147483647 - 1, kMax = 2147483647;
  Raster r(64, 48);
  Canvas canvas(r);
  canvas.Pen.color = kPen;
  canvas.MoveTo(kMin, kMin);
  canvas.LineTo(kMax, kMax);
  // The diagonal x == y crosses 48 rows of the 64 by 48 raster, so more than 40 allows some slack.
  EXPECT_GT(countColour(r, kPen), 40u);
  EXPECT_EQ(r.colorAt(10, 10), kPen);
  canvas.Brush.color = kBrush;
  // The pen border lies far off the raster, so all 3072 pixels take the brush colour and overwrite
  // the line.
  canvas.Rectangle(kMin, kMin, kMax, kMax);
  EXPECT_EQ(countColour(r, kBrush), 64u * 48u);
  // The result is not checked; the call only has to finish.
  canvas.Ellipse(kMin, kMin, kMax, kMax);
  // The triangle's edges cross x = 0 near y = -2^30 and y = 2^30, so every raster pixel lies
  // inside it.
  const CanvasPoint tri[] = {{kMin, kMin}, {kMax, 0}, {kMin, kMax}};
  canvas.Brush.color = 0x00330000;
  canvas.Polygon(tri);
  EXPECT_EQ(countColour(r, 0x00330000), 64u * 48u);
}

TEST(Canvas, PolygonFillAndOutline) {
  Raster r(20, 20);
  Canvas canvas(r);
  canvas.Pen.color = kPen;
  canvas.Brush.color = kBrush;
  const CanvasPoint square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
  // Unlike Rectangle, the outline includes x = 8 and y = 8: the 7 by 7 square has 4*7-4 = 24 pen
  // pixels, and its inside is 5*5 = 25 pixels.
  canvas.Polygon(square);
  EXPECT_EQ(countColour(r, kPen), 24u);
  EXPECT_EQ(countColour(r, kBrush), 25u);
  canvas.Brush.style = BrushStyle::bsClear;
  const CanvasPoint single[] = {{15, 15}};
  // A one-point polygon still paints that point in the pen colour.
  canvas.Polygon(single);
  EXPECT_EQ(r.colorAt(15, 15), kPen);
}

TEST(Canvas, EllipseBorderInPenInsideInBrush) {
  Raster r(30, 30);
  Canvas canvas(r);
  canvas.Pen.color = kPen;
  canvas.Brush.color = kBrush;
  // The bounding box is 5..24 by 5..14, exclusive at 25 and 15 as with Rectangle; the corner (5,5)
  // lies outside the curve.
  canvas.Ellipse(5, 5, 25, 15);
  EXPECT_EQ(r.colorAt(15, 10), kBrush);
  EXPECT_EQ(r.colorAt(5, 10), kPen);
  EXPECT_EQ(r.colorAt(24, 10), kPen);
  EXPECT_EQ(r.colorAt(15, 5), kPen);
  EXPECT_EQ(r.colorAt(15, 14), kPen);
  EXPECT_EQ(r.colorAt(5, 5), kWhite);
  EXPECT_EQ(r.colorAt(25, 10), kWhite);
  // Every brush pixel has all four neighbours inside the ellipse.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      if (r.colorAt(x, y) != kBrush) continue;
      // A brush pixel next to white would mean a gap in the pen border.
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        EXPECT_NE(r.colorAt(x + dx, y + dy), kWhite) << x << "," << y;
      }
    }
  }
}

TEST(Canvas, TextOutAndTextWidth) {
  Raster r(60, 30);
  Canvas canvas(r);
  canvas.Font.color = kPen;
  // Width is one cell per character, whatever the glyph, so 5 characters take 5 cells.
  EXPECT_EQ(canvas.TextWidth(u"3-0.5"), 5 * kCellWidth);
  canvas.TextOut(10, 4, u"1");
  // The glyph of "1" starts one column and one row into its cell.
  const Glyph& one = glyphFor(u'1');
  std::size_t bits = 0;
  for (int row = 0; row < kGlyphHeight; ++row)
    for (int col = 0; col < kGlyphWidth; ++col) {
      // Each glyph row is a bit mask whose highest of kGlyphWidth bits is the leftmost column.
      const bool on = (one[row] >> (kGlyphWidth - 1 - col)) & 1;
      bits += on;
      EXPECT_EQ(r.colorAt(11 + col, 5 + row) == kPen, on);
    }
  // No pixel outside the glyph's set bits is painted.
  EXPECT_EQ(countColour(r, kPen), bits);
  EXPECT_EQ(r.colorAt(10, 4), kWhite);  // the background stays as it was

  canvas.Font.size = 16;  // twice the glyph size
  EXPECT_EQ(canvas.TextWidth(u"12"), 2 * kCellWidth * 2);
  Raster big(60, 30);
  Canvas c2(big);
  c2.Font.color = kPen;
  c2.Font.size = 16;
  c2.TextOut(0, 0, u"1");
  // At size 16 each glyph bit becomes a 2 by 2 block, hence 4 * bits.
  EXPECT_EQ(countColour(big, kPen), 4 * bits);
  c2.Font.size = 2147483647;  // huge glyphs cost only the visible pixels
  // The origin is off the raster; nothing is checked, the call only has to return.
  c2.TextOut(-5, -5, u"88");
  EXPECT_NE(glyphFor(u'a'), glyphFor(u'#'));
  // Without the lower-case flag, 'a' uses the glyph of 'A'.
  EXPECT_EQ(glyphFor(u'a'), glyphFor(u'A'));
}

// Lower-case glyphs only when the font asks for them; the characters of
// parameter names have glyphs of their own, not the box.
TEST(Canvas, LowerCaseAndPunctuationGlyphs) {
  const Glyph& box = glyphFor(u'#');
  // Each of the characters / ( ) ' = % _ in turn.
  for (char16_t c : std::u16string_view(u"/()'=%_")) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_NE(glyphFor(c), box);
  }
  for (char16_t c = u'a'; c <= u'z'; ++c) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_EQ(glyphFor(c), glyphFor(static_cast<char16_t>(c - u'a' + u'A')));
    // With the flag set, each lower-case letter gets a glyph of its own.
    EXPECT_NE(glyphFor(c, true), glyphFor(static_cast<char16_t>(c - u'a' + u'A')));
    EXPECT_NE(glyphFor(c, true), box);
  }
  // The flag leaves capitals unchanged.
  EXPECT_EQ(glyphFor(u'Q', true), glyphFor(u'Q'));

  Raster upper(20, 12), lower(20, 12);
  Canvas cu(upper), cl(lower);
  cu.Font.color = cl.Font.color = kPen;
  cl.Font.lowerCase = true;
  cu.TextOut(0, 0, u"q");
  cl.TextOut(0, 0, u"q");
  const Glyph& q = glyphFor(u'q', true);
  for (int row = 0; row < kGlyphHeight; ++row)
    for (int col = 0; col < kGlyphWidth; ++col)
      EXPECT_EQ(lower.colorAt(1 + col, 1 + row) == kPen,
                static_cast<bool>((q[row] >> (kGlyphWidth - 1 - col)) & 1));
  // A coarse check that the default font draws 'q' with the capital's glyph.
  EXPECT_NE(countColour(upper, kPen), countColour(lower, kPen));
}

}  // namespace
}  // namespace zdl
