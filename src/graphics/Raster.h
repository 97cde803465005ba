// An off-screen raster of exact 24-bit colour pixels that starts white.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Surface.h"

namespace zdl {

inline constexpr std::uint32_t kWhite = 0x00FFFFFFu;
// Largest raster that is allocated: 64 Mi pixels (256 MiB).
inline constexpr std::uint64_t kMaxRasterPixels = std::uint64_t(1) << 26;

class Raster : public Surface {
 public:
  // A width x height raster with (0, 0) at its top left, every pixel white.
  // A negative size raises ERangeError, more than kMaxRasterPixels pixels
  // EOutOfMemory.
  Raster(std::int32_t width, std::int32_t height);
  // The part left..left+width-1, top..top+height-1 of a larger drawing plane:
  // only these pixels exist, every other position reads kNoPixelColor and
  // ignores writes. Lets a caller hold just the window it is going to read.
  Raster(std::int64_t left, std::int64_t top, std::int32_t width, std::int32_t height);

  SurfaceBounds bounds() const override;
  std::uint32_t colorAt(std::int64_t x, std::int64_t y) const override;
  void putColor(std::int64_t x, std::int64_t y, std::uint32_t colour) override;
  void fillSpan(std::int64_t y, std::int64_t x1, std::int64_t x2, std::uint32_t colour) override;

 private:
  std::int64_t left_;
  std::int64_t top_;
  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace zdl
