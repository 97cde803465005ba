// The off-screen raster.
#include "graphics/Raster.h"

#include <algorithm>

#include "runtime/Checked.h"

namespace zdl {

// Delegates with the raster's top left at (0, 0) of the plane.
Raster::Raster(std::int32_t width, std::int32_t height) : Raster(0, 0, width, height) {}

Raster::Raster(std::int64_t left, std::int64_t top, std::int32_t width, std::int32_t height)
    : left_(left), top_(top), width_(width), height_(height) {
  if (width < 0 || height < 0) throwRangeError();
  // A raster beyond any real drawing size is refused before it is allocated.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxRasterPixels)
    throw EOutOfMemory(kOutOfMemoryText);
  // Pixels are stored row by row from the top left, every one starting white.
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhite);
}

SurfaceBounds Raster::bounds() const {
  // right and bottom are exclusive: a raster at left 100 with width 50 has columns 100..149.
  return {left_, top_, left_ + width_, top_ + height_};
}

std::uint32_t Raster::colorAt(std::int64_t x, std::int64_t y) const {
  const std::int64_t cx = x - left_;
  const std::int64_t cy = y - top_;
  if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return kNoPixelColor;
  // The position is shifted into raster coordinates first; (cx, cy) is element cy * width + cx.
  return pixels_[static_cast<std::size_t>(cy * width_ + cx)];
}

void Raster::putColor(std::int64_t x, std::int64_t y, std::uint32_t colour) {
  const std::int64_t cx = x - left_;
  const std::int64_t cy = y - top_;
  if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return;
  pixels_[static_cast<std::size_t>(cy * width_ + cx)] = colour & 0x00FFFFFFu;
}

void Raster::fillSpan(std::int64_t y, std::int64_t x1, std::int64_t x2, std::uint32_t colour) {
  const std::int64_t cy = y - top_;
  if (cy < 0 || cy >= height_) return;
  // Both ends are clipped in raster coordinates and to is inclusive: with left 100 and width 50,
  // x1 = 90 and x2 = 120 become 0 and 20, and a single std::fill sets columns 100..120.
  const std::int64_t from = std::max<std::int64_t>(x1 - left_, 0);
  const std::int64_t to = std::min<std::int64_t>(x2 - left_, width_ - 1);
  // Catches x2 < x1 and spans that lie wholly left or right of the raster.
  if (from > to) return;
  auto row = pixels_.begin() + cy * width_;
  std::fill(row + from, row + to + 1, colour & 0x00FFFFFFu);
}

}  // namespace zdl
