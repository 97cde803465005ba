// Our PNG encoder against libspng: every picture decodes to its own pixels,
// whatever filter each row got; the chunk layout and the bytes that do not
// depend on the pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/PngEncoder.h"
#include "runtime/Bytes.h"
#include "support/PngDecode.h"

namespace zdl::picture {
namespace {

// Pictures whose rows favour different filters: flat, horizontal and
// vertical gradients, noise, and a single pixel.
RgbImage pattern(int kind, int w, int h) {
  RgbImage im(w, h);
  std::uint32_t s = 99;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 1103515245u + 12345u;
      switch (kind) {
        case 0: im.set(x, y, {10, 200, 30}); break;
        case 1: im.set(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x * 3), 7}); break;
        case 2: im.set(x, y, {static_cast<std::uint8_t>(y * 5), 0, static_cast<std::uint8_t>(255 - y)}); break;
        default:
          im.set(x, y, {static_cast<std::uint8_t>(s >> 24), static_cast<std::uint8_t>(s >> 16),
                        static_cast<std::uint8_t>(s >> 8)});
      }
    }
  return im;
}

TEST(PngEncoderTest, DecodesToTheSamePixels) {
  if (!test::havePngReader()) GTEST_SKIP();
  struct Case {
    int kind, w, h, level;
  };
  const Case cases[] = {{0, 1, 1, 6}, {1, 300, 20, 6}, {2, 17, 200, 9}, {3, 37, 19, 0},
                        {3, 750, 510, 1}, {1, 640, 480, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + ": " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const RgbImage im = pattern(c.kind, c.w, c.h);
    const test::DecodedPng d = test::decodePng(encodePng(im, c.level));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, static_cast<std::uint32_t>(c.w));
    EXPECT_EQ(d.height, static_cast<std::uint32_t>(c.h));
    EXPECT_EQ(d.bitDepth, 8);
    EXPECT_EQ(d.colorType, 2);
    EXPECT_EQ(d.rgb, im.bytes());
  }
}

TEST(PngEncoderTest, ChunkLayout) {
  const std::vector<std::uint8_t> png = encodePng(pattern(0, 3, 2));
  const std::uint8_t head[] = {
      0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',  // signature
      0, 0, 0, 13, 'I', 'H', 'D', 'R',             // IHDR, 13 bytes
      0, 0, 0, 3,                                  // width 3
      0, 0, 0, 2,                                  // height 2
      8, 2, 0, 0, 0,                               // 8-bit truecolour, deflate, filters, no interlace
  };
  ASSERT_GT(png.size(), sizeof head + 4 + 12);
  EXPECT_TRUE(std::equal(std::begin(head), std::end(head), png.begin()));
  // The IDAT follows the IHDR's crc; the file ends with an empty IEND.
  EXPECT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
  const std::uint8_t tail[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  EXPECT_TRUE(std::equal(std::begin(tail), std::end(tail), png.end() - 12));
  EXPECT_EQ(loadBE32(png.data() + 29), 0x1216F14Du);  // crc32 of the IHDR above
  EXPECT_THROW(encodePng(pattern(0, 1, 1), 10), std::invalid_argument);
}

}  // namespace
}  // namespace zdl::picture
