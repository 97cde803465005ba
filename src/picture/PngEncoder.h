// Our PNG encoder: 8-bit RGB pictures as PNG files, the same bytes on every
// platform, over zlib's deflate and crc32 (Debian has no mingw build of a
// PNG library).
#pragma once

#include <cstdint>
#include <vector>

#include "picture/RgbImage.h"

namespace zdl::picture {

// The PNG file of image: signature, IHDR (8-bit truecolour, no interlace),
// one IDAT and IEND. Each row is filtered with the standard filter (None,
// Sub, Up, Average, Paeth) whose bytes have the smallest sum of absolute
// values, then the rows are deflated at level (0..9; zlib's default 6).
// EOutOfMemory when zlib cannot get its memory; std::invalid_argument for a
// level outside 0..9.
std::vector<std::uint8_t> encodePng(const RgbImage& image, int level = 6);

}  // namespace zdl::picture
