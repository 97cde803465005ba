// The RGB picture.
#include "picture/RgbImage.h"

#include <algorithm>

#include "runtime/Checked.h"

namespace zdl::picture {

namespace {
// At the largest size, the buffer holds 16384 * 16384 * 3 bytes.
constexpr int kMaxSide = 16384;
}

RgbImage::RgbImage(int width, int height, Rgb background) : width_(width), height_(height) {
  // The size is checked before the buffer is allocated, so a rejected size allocates nothing.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) throwRangeError();
  // The size is multiplied in size_t, not int.
  bytes_.resize(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < bytes_.size(); i += 3) {
    bytes_[i] = background.r;
    bytes_[i + 1] = background.g;
    bytes_[i + 2] = background.b;
  }
}

Rgb RgbImage::at(int x, int y) const {
  // Reading outside the picture gives black instead of failing.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
  const std::uint8_t* p = row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

void RgbImage::set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = row(y) + 3 * x;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

void RgbImage::fill(int x, int y, int w, int h, Rgb c) {
  // The rectangle is clipped to the picture. For example, x = -5 and w = 10 on a width of 100 give
  // columns 0..4. A w or h of 0 or less gives an empty range.
  const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
  const int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) set(xx, yy, c);
}

SurfaceBounds RgbImage::bounds() const { return {0, 0, width_, height_}; }

std::uint32_t RgbImage::colorAt(std::int64_t x, std::int64_t y) const {
  // Unlike at(), which reads black there, positions outside give kNoPixelColor. The 64-bit
  // coordinates are checked before being narrowed to int.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kNoPixelColor;
  return canvasColor(at(static_cast<int>(x), static_cast<int>(y)));
}

void RgbImage::putColor(std::int64_t x, std::int64_t y, std::uint32_t colour) {
  // The check on the 64-bit values comes before narrowing, so large coordinates cannot wrap around
  // into range.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  set(static_cast<int>(x), static_cast<int>(y), rgbOf(colour));
}

}  // namespace zdl::picture
