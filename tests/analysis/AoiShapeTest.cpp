// AOIs on zdl's command line: aoiOptions, grids, the AOI list of the options and
// the AOI objects built from them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/AoiShape.h"
#include "range/TEllipseBereich.h"
#include "range/TPolygonBereich.h"
#include "range/TRectangleBereich.h"

namespace zdl::analysis {
namespace {

// Pairs an AOI text with the Aoi that parseAoi must return for it.
struct OptionCase {
  const char* text;
  Aoi option;
};

TEST(ZdlAoiOptionTest, GoodTexts) {
  // Reversed corners are kept in the order given, and a leading zero as in 007 reads as 7.
  const OptionCase cases[] = {
      {"rect:10,20,29,39", {AoiShape::Rectangle, {{10, 20}, {29, 39}}}},
      {"rect:0,0,639,479", {AoiShape::Rectangle, {{0, 0}, {639, 479}}}},
      {"rect:29,39,10,20", {AoiShape::Rectangle, {{29, 39}, {10, 20}}}},
      {"ellipse:100,100,140,140", {AoiShape::Ellipse, {{100, 100}, {140, 140}}}},
      {"poly:0,0,20,0,0,20", {AoiShape::Polygon, {{0, 0}, {20, 0}, {0, 20}}}},
      {"poly:1,1,9,1,9,9,1,9", {AoiShape::Polygon, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}}},
      {"rect:007,0,8,9", {AoiShape::Rectangle, {{7, 0}, {8, 9}}}},
  };
  for (const OptionCase& c : cases) EXPECT_EQ(parseAoi(c.text), c.option) << c.text;
}

struct BadCase {
  std::string text;
  std::string message;
};

// Every bad text must throw OptionError whose message quotes the whole text and names its fault.
TEST(ZdlAoiOptionTest, BadSpecsNameTheirFault) {
  std::string poly100 = "poly:";
  // Builds 100 points (0,0), (1,0) up to (99,0), one more than a polygon may have.
  for (int i = 0; i < 100; ++i) poly100 += (i ? "," : "") + std::to_string(i) + ",0";
  // Shape names are case-sensitive, x must be 0 to 639 and y 0 to 479, and an empty value, a
  // leading space, a fraction or a number too long to hold are all rejected.
  const BadCase cases[] = {
      {"10,20,29,39", "AOI '10,20,29,39': expected rect:, ellipse: or poly: and coordinates"},
      {"square:1,2,3,4", "AOI 'square:1,2,3,4': unknown shape 'square' (rect, ellipse or poly)"},
      {"Rect:1,2,3,4", "AOI 'Rect:1,2,3,4': unknown shape 'Rect' (rect, ellipse or poly)"},
      {"rect:1,2,3", "AOI 'rect:1,2,3': coordinates come in X,Y pairs"},
      {"rect:", "AOI 'rect:': coordinates come in X,Y pairs"},
      {"rect:1,2,3,4,5,6", "AOI 'rect:1,2,3,4,5,6': needs two corners X1,Y1,X2,Y2"},
      {"ellipse:1,2", "AOI 'ellipse:1,2': needs two corners X1,Y1,X2,Y2"},
      {"poly:1,2,3,4", "AOI 'poly:1,2,3,4': a polygon needs 3 to 99 points"},
      {poly100, "AOI '" + poly100 + "': a polygon needs 3 to 99 points"},
      {"rect:640,0,1,1", "AOI 'rect:640,0,1,1': x '640' is not a whole number from 0 to 639"},
      {"rect:0,480,1,1", "AOI 'rect:0,480,1,1': y '480' is not a whole number from 0 to 479"},
      {"rect:-1,0,1,1", "AOI 'rect:-1,0,1,1': x '-1' is not a whole number from 0 to 639"},
      {"rect:1.5,0,1,1", "AOI 'rect:1.5,0,1,1': x '1.5' is not a whole number from 0 to 639"},
      {"rect:,0,1,1", "AOI 'rect:,0,1,1': x '' is not a whole number from 0 to 639"},
      {"rect: 1,0,1,1", "AOI 'rect: 1,0,1,1': x ' 1' is not a whole number from 0 to 639"},
      {"rect:99999999999999999999,0,1,1",
       "AOI 'rect:99999999999999999999,0,1,1': x '99999999999999999999' is not a whole number "
       "from 0 to 639"},
  };
  for (const BadCase& c : cases) {
    try {
      parseAoi(c.text);
      // This is reached only if parseAoi returned instead of throwing.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const OptionError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

// A grid is CxR with x or X; both counts must be at least 1 and their product at most 100.
TEST(ZdlAoiOptionTest, Grids) {
  EXPECT_EQ(parseGrid("12x8"), (GridSize{12, 8}));
  EXPECT_EQ(parseGrid("1X1"), (GridSize{1, 1}));
  EXPECT_EQ(parseGrid("100x1"), (GridSize{100, 1}));
  // 11x10 is 110 cells and fails, while 100x1 is exactly 100 and passes. A space, a third factor
  // or * also fail.
  for (const char* bad : {"", "x", "3", "3x", "x3", "0x5", "5x0", "11x10", "101x1", "-2x3", "2x3x4",
                          "2 x3", "2*3"}) {
    try {
      parseGrid(bad);
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const OptionError& e) {
      EXPECT_EQ(e.what(), "grid '" + std::string(bad) +
                              "': expected CxR, C and R at least 1, C x R at most 100");
    }
  }
}

// Cells run left to right within a row, then down row by row.
TEST(ZdlAoiOptionTest, GridCellsRowByRowCoverTheFrame) {
  const std::vector<Aoi> two = gridAois({2, 2});
  const std::vector<Aoi> expected = {
      {AoiShape::Rectangle, {{0, 0}, {319, 239}}},
      {AoiShape::Rectangle, {{320, 0}, {639, 239}}},
      {AoiShape::Rectangle, {{0, 240}, {319, 479}}},
      {AoiShape::Rectangle, {{320, 240}, {639, 479}}},
  };
  EXPECT_EQ(two, expected);

  // Uneven divisions: the cells still tile the frame without gaps or overlaps.
  const std::vector<Aoi> three = gridAois({3, 7});
  // 3 columns by 7 rows give 21 cells.
  ASSERT_EQ(three.size(), 21u);
  std::int64_t pixels = 0;
  for (const Aoi& s : three) {
    // Corners are inclusive, hence the +1 on both width and height.
    pixels += std::int64_t(s.points[1].x - s.points[0].x + 1) * (s.points[1].y - s.points[0].y + 1);
  }
  // The cell areas add up to exactly 640 × 480.
  EXPECT_EQ(pixels, 640 * 480);
  // 640 / 3 ≈ 213.3 leaves the first column 0 to 212, and 480 / 7 ≈ 68.6 leaves the first row 0 to
  // 67.
  EXPECT_EQ(three[0].points[1], (AoiPoint{212, 67}));
  EXPECT_EQ(three[1].points[0], (AoiPoint{213, 0}));
  EXPECT_EQ(three[20].points[1], (AoiPoint{639, 479}));
}

TEST(ZdlAoiOptionTest, AoiObjectsOfTheShapes) {
  auto rect = makeBereich({AoiShape::Rectangle, {{10, 20}, {29, 39}}});
  EXPECT_NE(dynamic_cast<TRectangleBereich*>(rect.get()), nullptr);
  // 20 × 20 pixels, since 10..29 and 20..39 both include their ends.
  EXPECT_EQ(rect->Count(), 400);  // both corners included

  auto whole = makeBereich(wholeFrameAoi());
  EXPECT_EQ(whole->Count(), 640 * 480);

  auto ellipse = makeBereich({AoiShape::Ellipse, {{100, 100}, {140, 140}}});
  EXPECT_NE(dynamic_cast<TEllipseBereich*>(ellipse.get()), nullptr);
  EXPECT_GT(ellipse->Count(), 0);
  // The ellipse lies within its 41 × 41 bounding box but excludes the corners, so (100,100) is
  // outside while the centre (120,120) is inside.
  EXPECT_LT(ellipse->Count(), 41 * 41);
  EXPECT_TRUE(ellipse->isInside(120, 120));
  EXPECT_FALSE(ellipse->isInside(100, 100));

  auto poly = makeBereich({AoiShape::Polygon, {{0, 0}, {20, 0}, {0, 20}}});
  auto* p = dynamic_cast<TPolygonBereich*>(poly.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->vertexCount(), 3);
  EXPECT_TRUE(poly->isInside(2, 2));
  // (18,18) lies beyond the hypotenuse x + y = 20 of the triangle, so it is outside.
  EXPECT_FALSE(poly->isInside(18, 18));
}

TEST(ZdlAoiOptionTest, AoiListOfTheOptions) {
  AnalysisOptions o;
  // Without AOIs or a grid, the list is the single whole-frame AOI.
  EXPECT_EQ(resolveAois(o), std::vector<Aoi>{wholeFrameAoi()});

  o.aois = {parseAoi("ellipse:1,1,5,5"), parseAoi("rect:0,0,1,1")};
  o.grid = parseGrid("2x1");
  // The given AOIs come first in their order, followed by the grid cells.
  const std::vector<Aoi> aoiOptions = resolveAois(o);
  ASSERT_EQ(aoiOptions.size(), 4u);
  EXPECT_EQ(aoiOptions[0].shape, AoiShape::Ellipse);
  EXPECT_EQ(aoiOptions[1], (Aoi{AoiShape::Rectangle, {{0, 0}, {1, 1}}}));
  EXPECT_EQ(aoiOptions[2], (Aoi{AoiShape::Rectangle, {{0, 0}, {319, 479}}}));
  EXPECT_EQ(aoiOptions[3], (Aoi{AoiShape::Rectangle, {{320, 0}, {639, 479}}}));
}

TEST(ZdlAoiOptionTest, OptionMistakes) {
  struct Case {
    std::vector<std::string> aois;
    std::string grid;
    std::optional<int> ref;
    std::optional<double> etr;
    std::string message;
  };
  const std::string tooMany = "more than 100 AOIs (the set holds at most 100)";
  // 101 given AOIs and 1 given plus 10x10 grid cells both exceed 100. --ref must lie from 1 to the
  // AOI count, and the ETR factor must be finite.
  const Case cases[] = {
      {std::vector<std::string>(101, "rect:0,0,1,1"), "", {}, {}, tooMany},
      {std::vector<std::string>(1, "rect:0,0,1,1"), "10x10", {}, {}, tooMany},
      {{}, "", 2, {}, "--ref 2: no such AOI (1 to 1)"},
      {{}, "3x3", 0, {}, "--ref 0: no such AOI (1 to 9)"},
      {{}, "3x3", -4, {}, "--ref -4: no such AOI (1 to 9)"},
      {{}, "", {}, std::nan(""), "--etr-factor: not a finite number"},
      {{}, "", {}, -std::numeric_limits<double>::infinity(), "--etr-factor: not a finite number"},
      {{"rect:0,0,1"}, "", {}, {}, "AOI 'rect:0,0,1': coordinates come in X,Y pairs"},
  };
  for (const Case& c : cases) {
    AnalysisOptions o;
    o.ref = c.ref;
    o.etrFactor = c.etr;
    try {
      // Parse errors are thrown inside the same try, so the last case is checked by its parse
      // message.
      for (const std::string& text : c.aois) o.aois.push_back(parseAoi(text));
      if (!c.grid.empty()) o.grid = parseGrid(c.grid);
      resolveAois(o);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const OptionError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // Exactly 100 AOIs are accepted, and --ref 100 names the last of them.
  AnalysisOptions hundred;
  hundred.grid = parseGrid("10x10");
  EXPECT_EQ(resolveAois(hundred).size(), 100u);
  hundred.ref = 100;
  EXPECT_EQ(resolveAois(hundred).size(), 100u);
}

// Shapes and grids built by a caller (not parsed from text) are checked too.
TEST(ZdlAoiOptionTest, ShapesGivenAsValuesAreChecked) {
  struct Case {
    Aoi aoi;
    std::optional<GridSize> grid;
    std::string message;
  };
  // Values built in code go through the same checks: messages number the AOI from 1 and give the
  // offending point. A 65536x65536 grid is reported as too many AOIs, not as wrapped arithmetic.
  const Case cases[] = {
      {{AoiShape::Rectangle, {{0, 0}, {640, 10}}}, {},
       "AOI 1: point (640, 10) lies outside the frame (x 0 to 639, y 0 to 479)"},
      {{AoiShape::Ellipse, {{-1, 0}, {5, 5}}}, {},
       "AOI 1: point (-1, 0) lies outside the frame (x 0 to 639, y 0 to 479)"},
      {{AoiShape::Rectangle, {{0, 0}}}, {}, "AOI 1: needs two corners"},
      {{AoiShape::Polygon, {{0, 0}, {5, 5}}}, {}, "AOI 1: a polygon needs 3 to 99 points"},
      {{AoiShape::Rectangle, {{0, 0}, {1, 1}}}, GridSize{0, 3}, "grid 0x3: C and R at least 1"},
      {{AoiShape::Rectangle, {{0, 0}, {1, 1}}}, GridSize{65536, 65536},
       "more than 100 AOIs (the set holds at most 100)"},
  };
  for (const Case& c : cases) {
    AnalysisOptions o;
    o.aois = {c.aoi};
    o.grid = c.grid;
    try {
      resolveAois(o);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const OptionError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace zdl::analysis
