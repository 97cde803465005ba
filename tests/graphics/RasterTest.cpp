// The off-screen raster: white start, window, clipping.
#include "graphics/Raster.h"

#include <gtest/gtest.h>

#include "runtime/Exception.h"

namespace zdl {
namespace {

TEST(Raster, StartsWhiteAndClips) {
  Raster r(4, 3);
  EXPECT_EQ(r.colorAt(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(r.colorAt(3, 2), 0x00FFFFFFu);
  struct Case { std::int64_t x, y; };
  // These are the four points just outside each edge.
  for (Case c : {Case{-1, 0}, Case{4, 0}, Case{0, 3}, Case{0, -1}}) {
    r.putColor(c.x, c.y, 0);
    // A write outside is dropped, and a read outside gives kNoPixelColor.
    EXPECT_EQ(r.colorAt(c.x, c.y), kNoPixelColor);
  }
  r.putColor(1, 1, 0xAB123456);  // only 24 bits are stored
  EXPECT_EQ(r.colorAt(1, 1), 0x00123456u);
  // The span from -100 to 100 on row 2 is clipped to columns 0..3.
  r.fillSpan(2, -100, 100, 0x42);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(r.colorAt(x, 2), 0x42u);
  EXPECT_EQ(r.colorAt(0, 1), 0x00FFFFFFu);
  // A negative size gives ERangeError; a size too large to allocate gives EOutOfMemory.
  EXPECT_THROW(Raster(-1, 2), ERangeError);
  EXPECT_THROW(Raster(2147483647, 2147483647), EOutOfMemory);
}

TEST(Raster, WindowOfALargerPlane) {
  // The coordinates are those of the plane: this window covers x 100..102 and y 200..201, and
  // bounds() reports right and bottom as exclusive.
  Raster r(100, 200, 3, 2);
  EXPECT_EQ(r.colorAt(99, 200), kNoPixelColor);
  EXPECT_EQ(r.colorAt(100, 200), 0x00FFFFFFu);
  EXPECT_EQ(r.colorAt(102, 201), 0x00FFFFFFu);
  EXPECT_EQ(r.colorAt(103, 201), kNoPixelColor);
  r.putColor(101, 201, 7);
  EXPECT_EQ(r.colorAt(101, 201), 7u);
  const SurfaceBounds b = r.bounds();
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.bottom, 202);
}

}  // namespace
}  // namespace zdl
