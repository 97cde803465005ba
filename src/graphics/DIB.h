// The device-independent bitmap TDIB: 1, 4, 8, 16, 24 or 32 bits per pixel,
// raw pixel access with clipping, and a canvas that draws on it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/Surface.h"

namespace zdl {

// Largest bitmap that is allocated: 256 MiB of pixel data.
inline constexpr std::uint64_t kMaxDIBBytes = std::uint64_t(1) << 28;

class TDIB : public Surface {
 public:
  // A width x height bitmap, every raw pixel 0. Bitmaps of 1, 4 and 8 bits
  // carry a grey palette from black (index 0) to white (the last index); 16
  // bits are 5-5-5 RGB words. A bit count other than 1, 4, 8, 16, 24, 32 or a
  // negative size raises ERangeError, more than kMaxDIBBytes of pixel data
  // EOutOfMemory.
  TDIB(std::int32_t width, std::int32_t height, int bitCount);
  TDIB(const TDIB&) = delete;
  TDIB& operator=(const TDIB&) = delete;

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  int BitCount() const { return bitCount_; }

  // The raw value at (x, y): palette index (1, 4, 8 bits), the stored word (16
  // and 32 bits) or 0x00BBGGRR built from the stored blue, green and red bytes
  // (24 bits). 0 outside the bitmap.
  std::uint32_t getPixel(std::int64_t x, std::int64_t y) const;
  // Stores the raw value's low bits that fit the pixel (24 bits: blue, green
  // and red bytes of a 0x00BBGGRR value); a position outside is ignored.
  void setPixel(std::int64_t x, std::int64_t y, std::uint32_t value);

  // The 0x00BBGGRR colour of palette entry i (bitmaps of up to 8 bits).
  std::uint32_t paletteColor(std::uint32_t i) const;

  // The canvas on this bitmap; colours map to the nearest palette entry on
  // paletted bitmaps and to 5-5-5 words on 16-bit ones.
  zdl::Canvas& Canvas() { return *canvas_; }

  SurfaceBounds bounds() const override { return {0, 0, width_, height_}; }
  std::uint32_t colorAt(std::int64_t x, std::int64_t y) const override;
  void putColor(std::int64_t x, std::int64_t y, std::uint32_t colour) override;

 private:
  bool inside(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }

  std::int32_t width_;
  std::int32_t height_;
  int bitCount_;
  std::size_t stride_ = 0;  // bytes per row, a multiple of 4
  std::vector<std::uint8_t> bits_;
  std::vector<std::uint32_t> palette_;
  std::unique_ptr<zdl::Canvas> canvas_;
};

}  // namespace zdl
