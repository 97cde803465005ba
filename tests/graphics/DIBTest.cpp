// The device-independent bitmap and the paint box holding one.
#include "graphics/DIB.h"

#include <gtest/gtest.h>

#include "graphics/DXPaintBox.h"
#include "runtime/Exception.h"

namespace zdl {
namespace {

TEST(TDIB, RawPixelsPerBitDepth) {
  struct Case { int bits; std::uint32_t written, read; };
  // The value read back is the written value cut to the depth: 3 becomes 1 at 1 bit, 0x1F becomes
  // 0xF at 4 bits, 0x12345 becomes 0x2345 at 16 bits, and the top byte is dropped at 24 bits.
  const Case cases[] = {
      {1, 3, 1}, {4, 0x1F, 0xF}, {8, 0x1FF, 0xFF}, {16, 0x12345, 0x2345},
      {24, 0xAA123456, 0x00123456}, {32, 0xAA123456, 0xAA123456},
  };
  for (const Case& c : cases) {
    // Nine pixels a row make the 1-bit row 9 bits (two bytes) and the 4-bit row 36 bits (five
    // bytes), so pixels near the end share bytes with their neighbours.
    TDIB dib(9, 3, c.bits);
    EXPECT_EQ(dib.BitCount(), c.bits);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(dib.getPixel(x, 1), 0u);
    dib.setPixel(7, 1, c.written);
    EXPECT_EQ(dib.getPixel(7, 1), c.read) << c.bits;
    // Neighbours sharing a byte stay as they were.
    EXPECT_EQ(dib.getPixel(6, 1), 0u);
    EXPECT_EQ(dib.getPixel(8, 1), 0u);
    EXPECT_EQ(dib.getPixel(7, 0), 0u);
    // Outside: reads 0, writes ignored.
    dib.setPixel(9, 1, c.written);
    dib.setPixel(-1, 1, c.written);
    EXPECT_EQ(dib.getPixel(9, 1), 0u);
    EXPECT_EQ(dib.getPixel(0, 2), 0u);
    // Row 3 is one past the height of 3.
    EXPECT_EQ(dib.getPixel(0, 3), 0u);
  }
}

TEST(TDIB, CanvasColoursMapToRawValues) {
  struct Case { int bits; std::uint32_t colour, raw; };
  // A canvas colour becomes the depth's raw value; for example, white is 255 at 8 bits and 15 at 4
  // bits.
  const Case cases[] = {
      {8, 0x00FFFFFF, 255}, {8, 0x00000000, 0}, {8, 0x00808080, 128}, {1, 0x00F0F0F0, 1},
      {4, 0x00FFFFFF, 15},  {16, 0x000000FF, 0x7C00}, {24, 0x00336699, 0x00336699},
      {32, 0x00336699, 0x00336699},
  };
  for (const Case& c : cases) {
    TDIB dib(4, 4, c.bits);
    dib.Canvas().SetPixel(2, 2, c.colour);
    EXPECT_EQ(dib.getPixel(2, 2), c.raw) << c.bits << " " << std::hex << c.colour;
  }
  TDIB grey(2, 2, 8);
  grey.setPixel(0, 0, 255);
  // The reverse path: raw 255 at 8 bits reads back through the canvas as white.
  EXPECT_EQ(grey.Canvas().Pixel(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(grey.paletteColor(128), 0x00808080u);
}

TEST(TDIB, BadShapes) {
  // Depths 0, 2, 15 and 48 are refused with ERangeError.
  for (int bits : {0, 2, 15, 48}) EXPECT_THROW(TDIB(2, 2, bits), ERangeError);
  EXPECT_THROW(TDIB(-1, 2, 8), ERangeError);
  // Sizes too large to allocate fail as EOutOfMemory, not ERangeError.
  EXPECT_THROW(TDIB(2147483647, 2147483647, 32), EOutOfMemory);
  // A bitmap of zero size is allowed; reads from it give 0.
  TDIB empty(0, 0, 24);
  EXPECT_EQ(empty.getPixel(0, 0), 0u);
}

TEST(TDXPaintBox, HoldsItsBitmap) {
  TDXPaintBox box(5, 4, 8);
  EXPECT_EQ(box.DIB().Width(), 5);
  EXPECT_EQ(box.DIB().Height(), 4);
  EXPECT_EQ(box.DIB().BitCount(), 8);
}

}  // namespace
}  // namespace zdl
