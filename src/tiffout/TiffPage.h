// One page as the TIFF writer receives it: a width x height raster of
// unsigned 16-bit greyscale samples held in a shared, read-only buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zdl {

// A page never owns a private copy of samples it was given: it shares the
// caller's buffer (a frame's pbildfeld converts to the buffer type), so a list
// of N pages made from N live frames adds no N x 614,400 bytes of copies.
// Copying a page copies the reference, not the samples. The samples are read
// only; whoever handed the buffer in must not change it while pages refer to it.
class TiffPage {
 public:
  using Samples = std::shared_ptr<const std::uint16_t[]>;

  // A page of width x height samples, all 0, without any buffer behind it.
  // Raises ERangeError when width or height is below 1, EIntOverflow when
  // width x height does not fit a signed 32-bit count.
  TiffPage(std::int32_t width, std::int32_t height);
  // A page over samples: sample (x, y) is samples[y * width + x]. available is
  // the number of values the buffer holds; it must be at least width x height
  // (else ERangeError). A null buffer gives a page of zeros.
  TiffPage(std::int32_t width, std::int32_t height, Samples samples, std::size_t available);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  // The shared buffer; null for a page of zeros.
  const Samples& samples() const { return samples_; }
  // The samples of row y (0 = top), width() of them; nullptr for a page of
  // zeros. y must lie in 0..height()-1 (ERangeError otherwise).
  const std::uint16_t* row(std::int32_t y) const;
  // Bytes of one row in memory, padded to 32 bits: ((width x 16 + 31) div 32) x 4.
  std::int64_t rowStride() const;

 private:
  std::int32_t width_;
  std::int32_t height_;
  Samples samples_;
};

}  // namespace zdl
