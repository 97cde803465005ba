// A page of 16-bit greyscale samples over a shared buffer.
#include "tiffout/TiffPage.h"

#include <utility>

#include "runtime/Checked.h"

namespace zdl {

// There is no buffer, so the length check in the delegated constructor is skipped.
TiffPage::TiffPage(std::int32_t width, std::int32_t height)
    : TiffPage(width, height, nullptr, 0) {}

TiffPage::TiffPage(std::int32_t width, std::int32_t height, Samples samples,
                   std::size_t available)
    : width_(width), height_(height), samples_(std::move(samples)) {
  if (width < 1 || height < 1) throwRangeError();
  // width x height is checked for overflow even when there is no buffer.
  const std::int32_t count = checkedMul(width, height);
  if (samples_ && available < static_cast<std::size_t>(count)) throwRangeError();
}

const std::uint16_t* TiffPage::row(std::int32_t y) const {
  checkedIndex(y, 0, height_ - 1);
  // y is validated before the null test, so a zero page still rejects a bad row index.
  if (!samples_) return nullptr;
  return samples_.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
}

std::int64_t TiffPage::rowStride() const {
  // Width 640 gives (10240 + 31) / 32 x 4 = 1280 bytes with no padding. Width 3 gives 8 bytes
  // instead of 6.
  return (static_cast<std::int64_t>(width_) * 16 + 31) / 32 * 4;
}

}  // namespace zdl
