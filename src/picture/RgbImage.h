// An 8-bit RGB picture in memory that the canvas can draw on: rows from the
// top, three bytes per pixel (red, green, blue).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Surface.h"

namespace zdl::picture {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The canvas's 0x00BBGGRR colour of rgb, and back.
inline constexpr std::uint32_t canvasColor(Rgb c) {
  return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16;
}
inline constexpr Rgb rgbOf(std::uint32_t colour) {
  return {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
          static_cast<std::uint8_t>(colour >> 16)};
}

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhiteRgb{255, 255, 255};

class RgbImage : public Surface {
 public:
  // A width x height picture filled with background. ERangeError for a size
  // below 1 or above 16384 in either direction.
  RgbImage(int width, int height, Rgb background = kWhiteRgb);

  int width() const { return width_; }
  int height() const { return height_; }
  // The bytes of row y (3 x width of them); y must lie in 0..height-1.
  std::uint8_t* row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * 3 * width_; }
  const std::uint8_t* row(int y) const {
    return bytes_.data() + static_cast<std::size_t>(y) * 3 * width_;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // The pixel at (x, y); positions outside read as black.
  Rgb at(int x, int y) const;
  // Sets (x, y); positions outside are ignored.
  void set(int x, int y, Rgb c);
  // Fills the rectangle x..x+w-1, y..y+h-1 (clipped).
  void fill(int x, int y, int w, int h, Rgb c);

  SurfaceBounds bounds() const override;
  std::uint32_t colorAt(std::int64_t x, std::int64_t y) const override;
  void putColor(std::int64_t x, std::int64_t y, std::uint32_t colour) override;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace zdl::picture
