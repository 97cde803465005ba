// The zoom rectangle.
#include "range/TzoomRec.h"

#include <gtest/gtest.h>

#include "graphics/Raster.h"
#include "range/TestBereich.h"

namespace zdl {
namespace {

using test::expectFailure;
using test::kOverflow;
using test::kRange;

// Expected state of a rectangle: c0 and c1 are the corners read through getPointX/Y(1) and (2), w
// and h the zoom size, sx and sy the zoom start.
struct Expect {
  TVertex c0, c1;
  std::uint32_t w, h;
  std::int32_t sx, sy;
  bool zoomed;
};

// Corners are read with indices 1 and 2 here, while setPoint in the cases below writes indices 0
// and 1 to the same two corners.
void expectState(const TzoomRec& z, const Expect& e) {
  EXPECT_EQ(z.getPointX(1), e.c0.X);
  EXPECT_EQ(z.getPointY(1), e.c0.Y);
  EXPECT_EQ(z.getPointX(2), e.c1.X);
  EXPECT_EQ(z.getPointY(2), e.c1.Y);
  EXPECT_EQ(z.Fwidth, e.w);
  EXPECT_EQ(z.Fheight, e.h);
  EXPECT_EQ(z.FstartX, e.sx);
  EXPECT_EQ(z.FstartY, e.sy);
  EXPECT_EQ(z.zoomed, e.zoomed);
}

TEST(TzoomRec, Operations) {
  struct Case {
    const char* name;
    void (*act)(TzoomRec&);
    Expect state;
  };
  // A fresh rectangle has corners 160,120 and 479,359 in a 640x480 window. setWindow widens the
  // short side to a 4:3 ratio, so 200x60 becomes 200x150 and 10x300 becomes 400x300. The second
  // corner is then the start plus that size.
  const Case cases[] = {
      {"fresh", [](TzoomRec&) {}, {{160, 120}, {479, 359}, 640, 480, 0, 0, false}},
      {"setWindow grows the height", [](TzoomRec& z) { z.setWindow(0, 0, 200, 60); },
       {{0, 0}, {200, 150}, 200, 150, 0, 0, false}},
      {"setWindow grows the width", [](TzoomRec& z) { z.setWindow(5, 6, 10, 300); },
       {{5, 6}, {405, 306}, 400, 300, 5, 6, false}},
      {"corners ordered and widened",
       [](TzoomRec& z) {
         // The second vertex lies above and left of the first, so the corners are swapped. The
         // result spans 80x60, again 4:3.
         z.clearPoints();
         z.addPoint(300, 200);
         z.addPoint(250, 180);
       },
       {{250, 180}, {330, 240}, 640, 480, 0, 0, false}},
      {"zoomin",
       [](TzoomRec& z) {
         z.clearPoints();
         z.addPoint(100, 100);
         z.addPoint(180, 160);
         // zoomin copies the corner span into the zoom size and the first corner into the zoom
         // start, and sets zoomed.
         z.zoomin();
       },
       {{100, 100}, {180, 160}, 80, 60, 100, 100, true}},
      {"moveto while zoomed re-zooms",
       [](TzoomRec& z) {
         z.setPoint(0, 100, 100);
         z.setPoint(1, 180, 160);
         z.zoomin();
         // Moving while zoomed shifts both corners by the same amount and carries the zoom start
         // along, keeping 80x60.
         z.moveto(50, 40);
       },
       {{50, 40}, {130, 100}, 80, 60, 50, 40, true}},
      {"moveto takes the window size",
       [](TzoomRec& z) { z.moveto(1, 2); },
       {{1, 2}, {641, 482}, 640, 480, 0, 0, false}},
      {"moveto needs two corners",
       [](TzoomRec& z) {
         // With no corners, moveto changes nothing and both corners read as zero.
         z.clearPoints();
         z.moveto(1, 2);
       },
       {{0, 0}, {0, 0}, 640, 480, 0, 0, false}},
      {"zoomAll keeps the corners",
       [](TzoomRec& z) {
         z.setWindow(7, 7, 200, 150);
         // zoomAll restores the full 640x480 zoom and a zero start, but leaves the corners where
         // setWindow put them.
         z.zoomAll();
       },
       {{7, 7}, {207, 157}, 640, 480, 0, 0, false}},
      {"a third vertex only re-normalises",
       [](TzoomRec& z) { z.addPoint(1, 1); },
       {{160, 120}, {479, 359}, 640, 480, 0, 0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new rectangle, so no case sees another's state.
    TzoomRec z;
    c.act(z);
    expectState(z, c.state);
  }
}

TEST(TzoomRec, ZoomOffsetAndResize) {
  TzoomRec z;
  EXPECT_EQ(z.ZoomOffset(), 0);
  z.setPoint(0, 100, 100);
  z.setPoint(1, 180, 160);
  z.zoomin();
  // 64100 = 100 * 640 + 100, the start row times the 640 maximum width plus the start column.
  EXPECT_EQ(z.ZoomOffset(), 64100);
  z.setWindow(0, 0, 320, 240);
  // resize takes the window size as the new maximum, and zoomAll then uses it.
  z.resize();
  EXPECT_EQ(z.getMaxwidth(), 320u);
  EXPECT_EQ(z.getMaxHeight(), 240u);
  z.zoomAll();
  EXPECT_EQ(z.Fwidth, 320u);
  EXPECT_EQ(z.Fheight, 240u);
}

TEST(TzoomRec, Failures) {
  TzoomRec z;
  // A negative width is a range error.
  expectFailure<ERangeError>([&] { z.setWindow(3, 4, -1, 10); }, kRange);
  EXPECT_EQ(z.FstartX, 3);  // written before the failure
  expectFailure<ERangeError>([&] { z.setWindow(0, 0, 10, -1); }, kRange);
  // Start 2147483647 plus width 10 passes the int32 maximum.
  expectFailure<ERangeError>([&] { z.setWindow(2147483647, 0, 10, 10); }, kRange);
  z.setWindow(0, 4000000, 10, 10);
  // 4000000 rows of 640 exceed the int32 range of the offset.
  expectFailure<ERangeError>([&] { z.ZoomOffset(); }, kRange);

  TzoomRec inverted;
  // Corner 1 at x 100 lies left of corner 0 at 160, so zoomin refuses the inverted rectangle.
  inverted.setPoint(1, 100, 500);
  expectFailure<ERangeError>([&] { inverted.zoomin(); }, kRange);
  TzoomRec farRight;
  // 2147483600 plus the 640 window width passes the int32 maximum.
  expectFailure<ERangeError>([&] { farRight.moveto(2147483600, 0); }, kRange);

  // A huge raster is refused instead of allocated when scanlines are derived.
  TzoomRec huge;
  // After resize this width is the maximum, so the second vertex below spans a raster of about
  // 2000000000 by 1400000000.
  huge.setWindow(0, 0, 2000000000, 10);
  huge.resize();
  huge.clearPoints();
  huge.addPoint(0, 0);
  expectFailure<EOutOfMemory>([&] { huge.addPoint(2000000000, 1400000000); },
                              "Zu wenig Arbeitsspeicher");

  TzoomRec empty;
  empty.setWindow(0, 0, 0, 0);
  empty.resize();
  // A 0x0 maximum makes reset fail with EIntOverflow.
  expectFailure<EIntOverflow>([&] { empty.reset(); }, kOverflow);
  TzoomRec flat;
  flat.setWindow(0, 0, 1, 0);
  flat.resize();  // a raster of one row has no aspect ratio
  expectFailure<EZeroDivide>([&] { flat.reset(); }, "Division durch Null");
}

TEST(TzoomRec, DrawOnDrawsTheSelection) {
  TzoomRec z;
  z.setPoint(0, 10, 10);
  z.setPoint(1, 20, 15);
  Raster r(30, 30);
  Canvas canvas(r);
  canvas.Pen.color = 0x00000042;
  canvas.Brush.color = 0x00000099;
  // The outline takes the pen colour from 10,10 to 19,14, one pixel short of the second corner.
  // The inside and the second corner read white, the brush colour DrawOn leaves set.
  z.DrawOn(canvas, 3.0, u"x", true);
  EXPECT_EQ(canvas.Brush.color, 0x00FFFFFFu);
  EXPECT_EQ(r.colorAt(10, 10), 0x42u);
  EXPECT_EQ(r.colorAt(19, 14), 0x42u);
  EXPECT_EQ(r.colorAt(20, 15), 0x00FFFFFFu);
  EXPECT_EQ(r.colorAt(15, 12), 0x00FFFFFFu);
  // With false the brush is left clear.
  z.DrawOn(canvas, 1.0, u"", false);
  EXPECT_EQ(canvas.Brush.style, BrushStyle::bsClear);
}

}  // namespace
}  // namespace zdl
