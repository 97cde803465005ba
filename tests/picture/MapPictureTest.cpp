// Map pictures and sheets, decoded back by libspng: the map in its scale's
// colours, the colour bar with its ticks, the AOI outlines where the AOIs'
// border pixels are, the thumbnails of a sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/AoiArea.h"
#include "picture/MapPicture.h"
#include "picture/MapSheet.h"
#include "picture/PngEncoder.h"
#include "support/PngDecode.h"

namespace zdl::picture {
namespace {

using analysis::Aoi;
using analysis::AoiShape;

// The map's size in pixels. Every plane, outline mask and AOI flag array here holds kW*kH values,
// indexed row-major as y*kW+x.
constexpr int kW = 640;
constexpr int kH = 480;

// Returns the first three bytes of the decoded pixel as an Rgb. The casts turn a negative x or y
// into a huge unsigned value, so callers keep coordinates inside the picture.
Rgb pixel(const test::DecodedPng& d, int x, int y) {
  const std::uint8_t* p = d.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return {p[0], p[1], p[2]};
}

// Values rising from 0 at the left to 1 at the right; NaN in the top rows.
std::vector<float> rampPlane() {
  std::vector<float> v(static_cast<std::size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      v[static_cast<std::size_t>(y) * kW + x] = y < 40 ? std::nanf("") : static_cast<float>(x) / (kW - 1);
  return v;
}

TEST(MapPictureTest, MapColourBarAndOutlinesDecodeWhereTheyBelong) {
  if (!test::havePngReader()) GTEST_SKIP();
  const std::vector<float> plane = rampPlane();
  const ColorScale scale(Colormap::Fluor, 0.0, 1.0);
  const std::vector<Aoi> aois = {{AoiShape::Rectangle, {{100, 100}, {199, 149}}},
                                 {AoiShape::Ellipse, {{300, 200}, {420, 300}}}};
  // The picture is rendered, encoded and decoded again, so each assertion below checks pixels
  // after the round trip through the encoder.
  const test::DecodedPng d = test::decodePng(encodePng(renderMapPicture(plane, scale, aois, "Y(II)  record 1")));
  ASSERT_TRUE(d.ok) << d.error;
  ASSERT_EQ(d.width, static_cast<std::uint32_t>(kPictureWidth));
  ASSERT_EQ(d.height, static_cast<std::uint32_t>(kPictureHeight));

  // Outline pixels: the border of each AOI's area black, the ring inside it
  // white; computed here from the area's flags.
  std::vector<std::uint8_t> outline(static_cast<std::size_t>(kW) * kH, 0);  // 1 border, 2 ring
  // A pixel is border when it is inside and at least one of its four neighbours is outside; a
  // neighbour off the map counts as outside. A pixel is ring when it is inside, not border, and
  // next to a border pixel. The two AOIs here do not overlap, so no AOI's marks overwrite
  // another's.
  for (const Aoi& a : aois) {
    const std::vector<std::uint8_t> in = analysis::aoiPixels(a);
    auto inside = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < kW && y < kH && in[static_cast<std::size_t>(y) * kW + x] != 0;
    };
    auto border = [&](int x, int y) {
      return inside(x, y) && !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1));
    };
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (border(x, y)) outline[static_cast<std::size_t>(y) * kW + x] = 1;
        else if (inside(x, y) && (border(x - 1, y) || border(x + 1, y) || border(x, y - 1) || border(x, y + 1)))
          outline[static_cast<std::size_t>(y) * kW + x] = 2;
      }
  }
  // The numbers' boxes sit inside the AOIs' top left corners, within the rings.
  auto labelBox = [](int x, int y) {
    // Two 8x8 boxes, 2 pixels in from each AOI's first corner: x 102..109, y 102..109, and x
    // 302..309, y 202..209. Their pixels are left unchecked.
    return (x >= 102 && x < 102 + 8 && y >= 102 && y < 102 + 8) ||
           (x >= 302 && x < 302 + 8 && y >= 202 && y < 202 + 8);
  };
  std::size_t borderPixels = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kW + x;
      // Plane pixel (x,y) appears in the picture shifted by (kPictureMapX, kPictureMapY).
      const Rgb got = pixel(d, kPictureMapX + x, kPictureMapY + y);
      if (outline[i] == 1) {
        ++borderPixels;
        ASSERT_EQ(got, kOutlineColor) << x << "," << y;
      } else if (outline[i] == 2) {
        ASSERT_EQ(got, kOutlineInnerColor) << x << "," << y;
      } else if (!labelBox(x, y)) {
        // Every other map pixel, the NaN rows included, must be exactly the scale's colour for its
        // plane value.
        ASSERT_EQ(got, scale.color(plane[i])) << x << "," << y;
      }
    }
  }
  // If the rectangle's corners are inclusive it is 100 by 50 pixels with 2*100+2*48 = 296 border
  // pixels, so passing 300 also needs the ellipse's border.
  EXPECT_EQ(borderPixels > 2 * (100 + 50), true);
  // (10,10) lies in the NaN rows and outside both AOIs, so it shows the scale's background colour.
  EXPECT_EQ(pixel(d, kPictureMapX + 10, kPictureMapY + 10), scale.background());

  // The colour bar: max at the top row, min at the bottom, a black frame.
  const BarBox& bar = kPictureBar;
  for (int r = 0; r < bar.height; ++r) {
    // t falls from 1 at the top row to 0 at the bottom row. The step is int(t*256) capped at 255,
    // so the top row uses step 255 and the bottom row step 0. With a height of 257, row 128 gives
    // t=0.5 and step 128.
    const double t = 1.0 - static_cast<double>(r) / (bar.height - 1);
    ASSERT_EQ(pixel(d, bar.x + bar.width / 2, bar.y + r), scale.stepColor(std::min(255, int(t * 256))))
        << r;
  }
  EXPECT_EQ(pixel(d, bar.x + 3, bar.y), colormapColor(Colormap::Fluor, 1.0));
  EXPECT_EQ(pixel(d, bar.x + 3, bar.y + bar.height - 1), colormapColor(Colormap::Fluor, 0.0));
  // The frame is checked one pixel outside the bar on the left, right and top.
  EXPECT_EQ(pixel(d, bar.x - 1, bar.y + 100), kBlack);
  EXPECT_EQ(pixel(d, bar.x + bar.width, bar.y + 100), kBlack);
  EXPECT_EQ(pixel(d, bar.x + 5, bar.y - 1), kBlack);
  // Tick marks at 0, 0.2, ..., 1, with a label to their right.
  for (double v : {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}) {
    // Each tick must be black in the 4 columns just right of the bar. Its label is looked for in
    // an 18x9 box starting 7 columns right of the bar, centred on the tick's row.
    const int row = barRow(scale, bar, v);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(pixel(d, bar.x + bar.width + k, row), kBlack) << v;
    int ink = 0;
    for (int x = bar.x + bar.width + 7; x < bar.x + bar.width + 7 + 18; ++x)
      for (int y = row - 4; y < row + 5; ++y) ink += pixel(d, x, y) == kBlack;
    EXPECT_GT(ink, 5) << v;
  }
  // 0.1 is not a tick value, so the column next to the bar stays white at its row, which shows
  // ticks are drawn only at their values.
  EXPECT_EQ(pixel(d, bar.x + bar.width + 2, barRow(scale, bar, 0.1)), kWhiteRgb);
  // The title's ink in the top line.
  int titleInk = 0;
  // The title is looked for above the map, in the left 200 columns.
  for (int y = 0; y < kPictureMapY; ++y)
    for (int x = 0; x < 200; ++x) titleInk += pixel(d, x, y) == kBlack;
  EXPECT_GT(titleInk, 100);
}

TEST(MapPictureTest, NoAoisNoOutline) {
  if (!test::havePngReader()) GTEST_SKIP();
  const std::vector<float> plane = rampPlane();
  const ColorScale scale(Colormap::Viridis, 0.0, 1.0);
  // There are no AOIs, so no label boxes are skipped and every map pixel must be the plane value's
  // scale colour.
  const test::DecodedPng d = test::decodePng(encodePng(renderMapPicture(plane, scale, {}, "x")));
  ASSERT_TRUE(d.ok) << d.error;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(pixel(d, kPictureMapX + x, kPictureMapY + y),
                scale.color(plane[static_cast<std::size_t>(y) * kW + x]));
}

TEST(MapSheetTest, ThumbnailsLayoutAndPixels) {
  std::vector<float> plane(static_cast<std::size_t>(kW) * kH, std::nanf(""));
  // Block (0,0): 16 values 0..15 -> mean 7.5; block (1,0): 7 values -> NaN;
  // block (2,0): 8 values of 2 -> 2.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) plane[static_cast<std::size_t>(y) * kW + x] = static_cast<float>(y * 4 + x);
  // k/4 picks the row and 4+k%4 the column, so rows 0 and 1 fill columns 4..7 of the second block,
  // minus (7,1). Since 7 of 16 values give NaN and 8 give their mean, the cut-off lies between 7
  // and 8.
  for (int k = 0; k < 7; ++k) plane[static_cast<std::size_t>(k / 4) * kW + 4 + k % 4] = 1.0f;
  for (int k = 0; k < 8; ++k) plane[static_cast<std::size_t>(k / 4) * kW + 8 + k % 4] = 2.0f;
  const std::vector<float> t = thumbnail(plane);
  ASSERT_EQ(t.size(), static_cast<std::size_t>(kThumbWidth) * kThumbHeight);
  EXPECT_EQ(t[0], 7.5f);
  EXPECT_TRUE(std::isnan(t[1]));
  EXPECT_EQ(t[2], 2.0f);

  // A single page uses a 1x1 grid. With 23 pages the grid is 10 columns, and rows are rounded up:
  // ceil(23/10) = 3.
  const SheetLayout one = sheetLayout(1);
  EXPECT_EQ(one.columns, 1);
  EXPECT_EQ(one.rows, 1);
  const SheetLayout many = sheetLayout(23);
  EXPECT_EQ(many.columns, 10);
  EXPECT_EQ(many.rows, 3);
  // Page 13 is three columns right of page 10 in the second row, so columns repeat every 10 pages
  // with a constant step.
  EXPECT_EQ(many.thumbX(13) - many.thumbX(10), 3 * (many.thumbX(1) - many.thumbX(0)));
  EXPECT_GT(many.thumbY(20), many.thumbY(19));
  EXPECT_GT(many.bar.x, many.thumbX(9) + kThumbWidth);

  // The layout checks above always run; only the rendered-sheet checks need the PNG reader.
  if (!test::havePngReader()) GTEST_SKIP();
  const ColorScale scale(Colormap::Grey, 0.0, 15.0);
  // Eleven pages share thumbnail t. The twelfth is all 15, the scale's maximum.
  std::vector<SheetPage> pages(12, SheetPage{t, "1, PAR 100, 10:01:00"});
  pages[11].thumb.assign(t.size(), 15.0f);
  const test::DecodedPng d = test::decodePng(encodePng(renderSheet(pages, scale, "leaf  Y(II)")));
  ASSERT_TRUE(d.ok) << d.error;
  const SheetLayout l = sheetLayout(12);
  EXPECT_EQ(d.width, static_cast<std::uint32_t>(l.width));
  EXPECT_EQ(d.height, static_cast<std::uint32_t>(l.height));
  // Each thumbnail pixel is one block, drawn one to one. Block 0 (mean 7.5) is at the thumb's
  // origin, and block 1 (NaN) is next to it in the background colour.
  for (int i : {0, 5, 10}) {
    EXPECT_EQ(pixel(d, l.thumbX(i), l.thumbY(i)), scale.color(7.5));
    EXPECT_EQ(pixel(d, l.thumbX(i) + 1, l.thumbY(i)), scale.background());
  }
  EXPECT_EQ(pixel(d, l.thumbX(11) + 80, l.thumbY(11) + 60), scale.color(15.0));
  // The sheet's bar puts the maximum at its top row and the minimum at its bottom row.
  EXPECT_EQ(pixel(d, l.bar.x + 5, l.bar.y), scale.color(15.0));
  EXPECT_EQ(pixel(d, l.bar.x + 5, l.bar.y + l.bar.height - 1), scale.color(0.0));
}

}  // namespace
}  // namespace zdl::picture
