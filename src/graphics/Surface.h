// The pixel surface a canvas draws on: a rectangle of 24-bit colour pixels.
#pragma once

#include <cstdint>

namespace zdl {

// Colour read from a position where the surface has no pixel; it never equals
// a 24-bit colour value.
inline constexpr std::uint32_t kNoPixelColor = 0xFFFFFFFFu;

// The pixels that exist: columns left..right-1, rows top..bottom-1.
struct SurfaceBounds {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
};

class Surface {
 public:
  virtual ~Surface() = default;
  virtual SurfaceBounds bounds() const = 0;
  // The 0x00BBGGRR colour at (x, y); kNoPixelColor outside the bounds.
  virtual std::uint32_t colorAt(std::int64_t x, std::int64_t y) const = 0;
  // Sets (x, y) to the 24-bit colour; a position outside the bounds is ignored.
  virtual void putColor(std::int64_t x, std::int64_t y, std::uint32_t colour) = 0;
  // Sets columns x1..x2 (inclusive) of row y; positions outside are ignored.
  virtual void fillSpan(std::int64_t y, std::int64_t x1, std::int64_t x2, std::uint32_t colour);
};

}  // namespace zdl
