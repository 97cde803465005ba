// TBereich: vertices, scanlines from the outline, threshold mask, geometry
// and the outline's stream layout.
#include "range/TBereich.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "range/TestBereich.h"
#include "range/TzoomRec.h"
#include "stream/MemoryStream.h"

namespace zdl {
namespace {

using test::expectFailure;
using test::kOverflow;
using test::kRange;
using test::Run;
using test::TestBereich;

// The minimums start at 32000 and the maximums at 0 rather than at the first vertex. The raster is
// 640 x 480, and with no scanlines no point is inside.
TEST(TBereich, NewAreaDefaults) {
  TBereich b;
  EXPECT_EQ(b.PointAnz(), 0);
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.minX(), 32000);
  EXPECT_EQ(b.minY(), 32000);
  EXPECT_EQ(b.maxX(), 0);
  EXPECT_EQ(b.maxY(), 0);
  EXPECT_EQ(b.getMask(), nullptr);
  EXPECT_EQ(b.getColor(), 255u);
  EXPECT_EQ(b.getid(), 0);
  EXPECT_EQ(b.getMaxwidth(), 640u);
  EXPECT_EQ(b.getMaxHeight(), 480u);
  EXPECT_FALSE(b.isInside(0, 0));
}

// Scanlines are derived once, when the second vertex arrives. The derivation draws the area
// through DrawOn, which records a label, and turns the painted run 2..3 into {5, 2, 4}. A third
// vertex derives nothing more.
TEST(TBereich, SecondVertexDerivesScanlinesOnce) {
  TestBereich b;
  b.runs = {{5, 2, 3}};
  b.addPoint(0, 5);
  EXPECT_TRUE(b.labels.empty());  // the first vertex does not derive
  EXPECT_TRUE(b.lastPoint());
  b.addPoint(9, 5);
  EXPECT_EQ(b.labels.size(), 1u);
  EXPECT_EQ(b.lines(), (std::vector<ThLine>{{5, 2, 4}}));
  b.addPoint(9, 6);
  EXPECT_EQ(b.labels.size(), 1u);
  EXPECT_EQ(b.lines().size(), 1u);
}

// Of 100 additions, 99 vertices are counted. Slot 99 holds a pending vertex that replace
// overwrites and that getPointX(100) reads as 0.
TEST(TBereich, VertexLimitsAndReplace) {
  TestBereich b;
  b.setColor(0x00123456);  // nothing is painted in it: no scanlines to build
  for (int i = 0; i < 100; ++i) b.addPoint(i, i + 1);
  EXPECT_EQ(b.PointAnz(), 99);
  EXPECT_EQ(b.getPointX(99), 98);
  b.replace(-7, -8);
  EXPECT_EQ(b.vertex(99).X, -7);
  EXPECT_EQ(b.vertex(99).Y, -8);
  EXPECT_EQ(b.PointAnz(), 99);
  EXPECT_EQ(b.getPointX(100), 0);  // pending vertex is not counted

  // setPoint takes 0-based slots 0..99, while getPointX and getPointY are 1-based, as slot 0 read
  // back through index 1 shows.
  struct Case { std::int32_t i; bool fails; };
  const Case setCases[] = {{0, false}, {99, false}, {100, true}, {-1, true}};
  for (const Case& c : setCases) {
    if (c.fails) {
      expectFailure<ERangeError>([&] { b.setPoint(c.i, 1, 2); }, kRange);
    } else {
      b.setPoint(c.i, 11, 12);
      EXPECT_EQ(b.vertex(static_cast<std::size_t>(c.i)).X, 11);
    }
  }
  EXPECT_EQ(b.getPointX(1), 11);
  EXPECT_EQ(b.getPointY(1), 12);
  expectFailure<ERangeError>([&] { b.getPointX(0); }, kRange);
  expectFailure<ERangeError>([&] { b.getPointY(-5); }, kRange);

  // 100 vertices come only from a stream; then replace has no slot left.
  MemoryStream s;
  s.bytes() = {2, 100};
  for (int i = 0; i < 200; ++i) s.bytes().insert(s.bytes().end(), {2, 1});
  b.loadFromStream(s);
  EXPECT_EQ(b.PointAnz(), 100);
  expectFailure<ERangeError>([&] { b.replace(1, 1); }, kRange);
}

// Because the extremes start at 32000 and 0, negative vertices leave maxX and maxY at 0, and a
// vertex beyond 32000 leaves minX at 32000.
TEST(TBereich, ExtremesStartFromFixedValues) {
  TBereich b;
  b.addPoint(-10, -20);
  b.addPoint(-30, -5);
  EXPECT_EQ(b.minX(), -30);
  EXPECT_EQ(b.maxX(), 0);
  EXPECT_EQ(b.minY(), -20);
  EXPECT_EQ(b.maxY(), 0);
  TBereich far;
  far.addPoint(40000, 33000);
  EXPECT_EQ(far.minX(), 32000);
  EXPECT_EQ(far.maxY(), 33000);
}

// Painted runs, the two corner vertices whose box bounds the scan, and the scanlines expected from
// them.
struct LinesCase {
  const char* name;
  std::vector<Run> runs;
  TVertex a, b;
  std::vector<ThLine> lines;
};

// Inside the vertices' box, each painted run becomes a line with X2 one past its last pixel. The
// line stays closed when the run reaches the box's maxX or the raster's column 639. Runs are
// clipped to the box, rows outside it are skipped, and lines come out in row order.
TEST(TBereich, CalcLinesRunBoundaries) {
  const LinesCase cases[] = {
      {"X2 one past the run", {{5, 10, 19}}, {0, 5}, {30, 5}, {{5, 10, 20}}},
      {"run ends at maxX", {{5, 10, 19}}, {0, 5}, {19, 5}, {{5, 10, 19}}},
      {"run cut at minX", {{5, 0, 3}}, {2, 5}, {10, 5}, {{5, 2, 4}}},
      {"two runs in a row", {{5, 3, 4}, {5, 7, 8}}, {0, 5}, {20, 5}, {{5, 3, 5}, {5, 7, 9}}},
      {"closed at the raster's last column", {{5, 630, 639}}, {600, 5}, {700, 5}, {{5, 630, 639}}},
      {"rows outside the box ignored", {{4, 1, 2}, {6, 1, 2}, {5, 1, 1}}, {0, 5}, {9, 5},
       {{5, 1, 2}}},
      {"pixels right of the box ignored", {{5, 8, 15}}, {0, 5}, {10, 5}, {{5, 8, 10}}},
      {"outline off the raster", {{5, 1, 2}}, {-50, -50}, {-10, -10}, {}},
      {"run order", {{7, 1, 1}, {6, 3, 3}, {6, 1, 1}}, {0, 6}, {9, 7},
       {{6, 1, 2}, {6, 3, 4}, {7, 1, 2}}},
  };
  for (const LinesCase& c : cases) {
    TestBereich b;
    b.runs = c.runs;
    b.addPoint(c.a.X, c.a.Y);
    b.addPoint(c.b.X, c.b.Y);
    EXPECT_EQ(b.lines(), c.lines) << c.name;
  }
}

// Only a white base area paints its box. Rows 20..39 give 20 lines closed at maxX 29, and Count
// adds X2 - X1 + 1 per line: 20 * 20 = 400.
TEST(TBereich, BasePaintsNothingButWhiteFillsItsBox) {
  TBereich red;
  red.addPoint(10, 20);
  red.addPoint(29, 39);
  EXPECT_EQ(red.Count(), 0);

  TBereich white;
  white.setColor(0x00FFFFFF);
  white.addPoint(10, 20);
  white.addPoint(29, 39);
  EXPECT_EQ(white.lines().size(), 20u);
  EXPECT_EQ(white.lines().front(), (ThLine{20, 10, 29}));
  EXPECT_EQ(white.Count(), 400);
}

// An outline spanning the whole int32 range is scanned only over the raster: 480 rows of columns
// 0..639.
TEST(TBereich, HostileOutlineScansOnlyTheRaster) {
  TBereich b;
  b.setColor(0x00FFFFFF);
  b.addPoint(-2147483647 - 1, -2147483647 - 1);
  b.addPoint(2147483647, 2147483647);
  ASSERT_EQ(b.lines().size(), 480u);
  EXPECT_EQ(b.lines().back(), (ThLine{479, 0, 639}));
  EXPECT_EQ(b.Count(), 480 * 640);
}

// A raster width that does not fit in 32 signed bits makes the derivation at the second vertex
// fail.
TEST(TBereich, RasterBeyond32BitsFails) {
  TestBereich b;
  b.setRaster(0x80000000u, 480);
  b.addPoint(0, 0);
  expectFailure<ERangeError>([&] { b.addPoint(5, 5); }, kRange);
}

// Both ends of a line are inside; {4, 0, 0} holds only column 0.
TEST(TBereich, IsInside) {
  TestBereich b;
  b.setLines({{3, 10, 20}, {4, 0, 0}});
  struct Case { std::int32_t x, y; bool inside; };
  const Case cases[] = {{10, 3, true}, {20, 3, true}, {15, 3, true}, {9, 3, false},
                        {21, 3, false}, {15, 4, false}, {0, 4, true}, {10, 2, false}};
  for (const Case& c : cases) EXPECT_EQ(b.isInside(c.x, c.y), c.inside) << c.x << "," << c.y;
}

// Count sums in 32 bits: 2147483647 + 6 pixels overflows.
TEST(TBereich, CountOverflows) {
  TestBereich b;
  b.setLines({{0, 0, 2147483646}, {1, 0, 5}});
  expectFailure<EIntOverflow>([&] { b.Count(); }, kOverflow);
}

struct MaskCase {
  const char* name;
  std::vector<ThLine> lines;
  std::vector<std::pair<int, std::uint16_t>> values;  // frame index, value
  std::uint8_t limit;
  std::vector<ThLine> mask;
};

// The mask keeps the area's pixels whose frame value is at least the limit, as inclusive lines.
// Overlaps merge, a pixel below the limit splits a line, and the area's own lines stay unchanged.
TEST(TBereich, CalcMaskSegments) {
  const MaskCase cases[] = {
      {"threshold", {{2, 3, 5}}, {{1283, 10}, {1284, 20}, {1285, 40}}, 15, {{2, 4, 5}}},
      {"overlapping lines merge", {{1, 10, 20}, {1, 15, 30}},
       {{650, 9}, {651, 9}, {652, 9}}, 1, {{1, 10, 30}}},
      {"closed at column 639", {{0, 630, 639}}, {}, 1, {{0, 630, 639}}},
      {"one pixel at column 0", {{3, 0, 0}}, {}, 1, {{3, 0, 0}}},
      {"row-major order", {{4, 5, 6}, {1, 8, 8}}, {}, 1, {{1, 8, 8}, {4, 5, 6}}},
      {"gap splits", {{0, 0, 4}}, {{2, 0}}, 1, {{0, 0, 1}, {0, 3, 4}}},
  };
  for (const MaskCase& c : cases) {
    pbildfeld frame = newBildfeld();
    std::fill(frame.get(), frame.get() + kFramePixels, 100);
    for (auto [i, v] : c.values) frame[static_cast<std::size_t>(i)] = v;
    TestBereich b;
    b.setLines(c.lines);
    b.calcMask(frame, c.limit);
    ASSERT_NE(b.getMask(), nullptr) << c.name;
    EXPECT_EQ(b.getMask()->lines(), c.mask) << c.name;
    EXPECT_EQ(b.lines(), c.lines) << c.name;
  }
}

// Limit 0 yields no mask. A nonzero limit creates one, and later calls recompute that same object.
// A null frame empties it, and limit 0 deletes it again, also when none exists.
TEST(TBereich, CalcMaskLifecycleAndFailures) {
  pbildfeld frame = newBildfeld();
  TestBereich b;
  b.setLines({{0, 0, 3}});
  b.calcMask(frame, 0);
  EXPECT_EQ(b.getMask(), nullptr);
  frame[1] = 5;
  b.calcMask(frame, 5);
  const TBereich* mask = b.getMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->lines(), (std::vector<ThLine>{{0, 1, 1}}));
  b.calcMask(frame, 1);
  EXPECT_EQ(b.getMask(), mask);  // the same mask, recomputed
  EXPECT_EQ(mask->lines(), (std::vector<ThLine>{{0, 1, 1}}));
  b.calcMask(nullptr, 1);
  ASSERT_NE(b.getMask(), nullptr);
  EXPECT_TRUE(b.getMask()->lines().empty());
  b.calcMask(frame, 0);
  EXPECT_EQ(b.getMask(), nullptr);
  b.calcMask(frame, 0);
  EXPECT_EQ(b.getMask(), nullptr);

  // Column 700 of row 0 is buffer index 700, inside the buffer but not the frame.
  TestBereich wide;
  wide.setLines({{0, 700, 700}});
  EXPECT_NO_THROW(wide.calcMask(frame, 1));
  frame[700] = 3;
  expectFailure<ERangeError>([&] { wide.calcMask(frame, 1); }, kRange);
  TestBereich outside;
  outside.setLines({{2000, 0, 0}});
  expectFailure<ERangeError>([&] { outside.calcMask(frame, 1); }, kRange);
  TestBereich hostile;
  hostile.setLines({{0, 0, 2147483647}});
  EXPECT_THROW(hostile.calcMask(frame, 200), ERangeError);
}

// A null destination receives a new area holding only the lines and no vertices. An existing
// destination has its lines replaced, and copying onto itself keeps them.
TEST(TBereich, CopyLines) {
  TestBereich src;
  src.setLines({{1, 2, 3}, {4, 5, 6}});
  src.addPoint(1, 1);
  std::unique_ptr<TBereich> none;
  src.copyLines(none);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->lines(), src.lines());
  EXPECT_EQ(none->PointAnz(), 0);

  TestBereich dst;
  dst.setLines({{9, 9, 9}});
  src.copyLines(dst);
  EXPECT_EQ(dst.lines(), src.lines());
  src.copyLines(src);
  EXPECT_EQ(src.lines().size(), 2u);
}

// Vertices shift with overflow checking, while the derived lines stay put.
TEST(TBereich, MoveShiftsOnlyTheVertices) {
  TestBereich b;
  b.setLines({{1, 2, 3}});
  b.addPoint(10, 20);
  b.move(-3, 4);
  EXPECT_EQ(b.getPointX(1), 7);
  EXPECT_EQ(b.getPointY(1), 24);
  EXPECT_EQ(b.lines(), (std::vector<ThLine>{{1, 2, 3}}));
  expectFailure<EIntOverflow>([&] { b.move(2147483647, 0); }, kOverflow);
}

// Coordinates are scaled by Fwidth / 640 and Fheight / 480 and rounded half to even: 5 gives 2.5,
// then 2; 7 gives 3.5, then 4; -5 gives -2.5, then -2.
TEST(TBereich, TransformRoundsHalfToEven) {
  TzoomRec z;
  z.setWindow(0, 0, 320, 240);  // Fwidth 320, Fheight 240
  ASSERT_EQ(z.Fwidth, 320u);
  struct Case { std::int32_t x, y, tx, ty; };
  const Case cases[] = {{5, 1, 2, 0}, {7, 3, 4, 2}, {-5, -3, -2, -2}, {640, 480, 320, 240}};
  for (const Case& c : cases) {
    TestBereich b;
    b.setColor(0x00123456);
    b.addPoint(c.x, c.y);
    b.transform(z, 640, 480);
    EXPECT_EQ(b.getPointX(1), c.tx) << c.x;
    EXPECT_EQ(b.getPointY(1), c.ty) << c.y;
  }
  TestBereich b;
  // With a target width of 1 the scaled coordinate is out of range, and a target width of 0
  // divides by zero. An area without vertices divides nothing.
  b.addPoint(2147483647, 0);
  expectFailure<ERangeError>([&] { b.transform(z, 1, 1); }, kRange);
  expectFailure<EZeroDivide>([&] { b.transform(z, 0, 480); }, "Division durch Null");
  TestBereich empty;
  EXPECT_NO_THROW(empty.transform(z, 0, 0));
}

// Each integer is a type byte followed by its value. In these cases the narrowest of the three
// integer forms that holds the value is used.
const std::vector<std::uint8_t> kOutline = {
    2, 2,              // N = 2, vaInt8
    2, 251,            // x = -5
    3, 200, 0,         // y = 200, vaInt16
    4, 112, 17, 1, 0,  // x = 70000, vaInt32
    2, 0,              // y = 0
};

// Only the vertex count and coordinates are written; neither colour nor id appears in the bytes.
TEST(TBereich, SaveOutline) {
  TBereich b;
  b.setColor(0x00123456);
  b.addPoint(-5, 200);
  b.addPoint(70000, 0);
  b.setId(4);
  MemoryStream s;
  b.saveToStream(s);
  EXPECT_EQ(s.bytes(), kOutline);
}

// Loading replaces the old vertex and lines, reads exactly 14 bytes and leaves the trailing byte
// unread. It then derives new lines, which the white base fills over rows 0..200 clipped to the
// raster. Saving again reproduces the input.
TEST(TBereich, LoadOutlineStopsRightAfterIt) {
  MemoryStream s;
  s.bytes() = kOutline;
  s.bytes().push_back(0xAA);
  TestBereich b;
  b.setColor(0x00FFFFFF);  // the base paints its whole box only in white
  b.addPoint(1, 1);
  b.setLines({{0, 0, 0}});
  b.loadFromStream(s);
  EXPECT_EQ(s.position(), 14);
  EXPECT_EQ(b.PointAnz(), 2);
  EXPECT_EQ(b.getPointX(1), -5);
  EXPECT_EQ(b.getPointY(1), 200);
  EXPECT_EQ(b.getPointX(2), 70000);
  EXPECT_EQ(b.getPointY(2), 0);
  // Rows 0..200, from column 0 to the raster's last column.
  ASSERT_EQ(b.lines().size(), 201u);
  EXPECT_EQ(b.lines().front(), (ThLine{0, 0, 639}));

  MemoryStream again;
  b.saveToStream(again);
  EXPECT_EQ(again.bytes(), kOutline);
}

// stored is the vertex count left when loading fails.
struct LoadFailure {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* text;
  bool range;
  std::int32_t stored;
};

// Float and string items are rejected. Truncated input fails but keeps the vertices completed so
// far. A 101st vertex raises the range failure with 100 stored.
TEST(TBereich, LoadOutlineFailures) {
  std::vector<std::uint8_t> tooMany = {2, 101};
  for (int i = 0; i < 202; ++i) tooMany.insert(tooMany.end(), {2, 3});
  const LoadFailure cases[] = {
      {"float item", {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, "Ungültiger Eigenschaftswert",
       false, 0},
      {"string item", {2, 1, 6, 1, 'a'}, "Ungültiger Eigenschaftswert", false, 0},
      {"ends in a vertex", {2, 2, 2, 1, 2, 1, 2}, "Stream-Lesefehler", false, 1},
      {"ends in a value", {2, 1, 3, 1}, "Stream-Lesefehler", false, 0},
      {"empty", {}, "Stream-Lesefehler", false, 0},
      {"101st vertex", tooMany, kRange, true, 100},
  };
  for (const LoadFailure& c : cases) {
    MemoryStream s;
    s.bytes() = c.bytes;
    TBereich b;
    if (c.range) {
      expectFailure<ERangeError>([&] { b.loadFromStream(s); }, c.text);
    } else {
      expectFailure<EReadError>([&] { b.loadFromStream(s); }, c.text);
    }
    EXPECT_EQ(b.PointAnz(), c.stored) << c.name;
  }
  // A negative count loads nothing and leaves the stream right after the count item.
  MemoryStream negative;
  negative.bytes() = {2, 0xFE, 2, 9};
  TBereich b;
  b.loadFromStream(negative);
  EXPECT_EQ(b.PointAnz(), 0);
  EXPECT_EQ(negative.position(), 2);
}

}  // namespace
}  // namespace zdl
