// Whole-frame helpers.
#include "frame/FrameHelpers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "frame/PixelScale.h"
#include "frame/RoundHalfEven.h"
#include "platform/Checked.h"

namespace zdl {
namespace {

constexpr std::int64_t kW = kFrameWidth;
constexpr std::int64_t kH = kFrameHeight;
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kLastIndex = static_cast<std::int64_t>(kFrameValues) - 1;

// Box means over one 640 x 480 frame, the same values neighbourhoodMean gives
// for width 640 and height 480. Small boxes are summed directly; a large
// radius switches to a summed-area table built once, so a caller's radius
// cannot make the yield image cost pixels x box size.
class BoxMean {
 public:
  BoxMean(const std::uint16_t* frame, std::int32_t radius) : f_(frame), r_(radius) {}

  std::int32_t at(std::int64_t x, std::int64_t y) {
    if (r_ < 0) return f_[y * kW + x];
    const std::int64_t x0 = std::max<std::int64_t>(x - r_, 0);
    const std::int64_t x1 = std::min<std::int64_t>(x + r_, kW - 1);
    const std::int64_t y0 = std::max<std::int64_t>(y - r_, 0);
    const std::int64_t y1 = std::min<std::int64_t>(y + r_, kH - 1);
    const std::int64_t n = (x1 - x0 + 1) * (y1 - y0 + 1);
    std::int64_t sum = 0;
    if (r_ <= kDirectRadius) {
      for (std::int64_t yy = y0; yy <= y1; ++yy)
        for (std::int64_t xx = x0; xx <= x1; ++xx) sum += f_[yy * kW + xx];
    } else {
      if (table_.empty()) buildTable();
      sum = table_[(y1 + 1) * (kW + 1) + x1 + 1] - table_[y0 * (kW + 1) + x1 + 1] -
            table_[(y1 + 1) * (kW + 1) + x0] + table_[y0 * (kW + 1) + x0];
    }
    if (sum > kInt32Max) throwIntOverflow();
    return static_cast<std::int32_t>(sum / n);
  }

 private:
  static constexpr std::int32_t kDirectRadius = 4;

  void buildTable() {
    table_.assign(static_cast<std::size_t>((kW + 1) * (kH + 1)), 0);
    for (std::int64_t y = 0; y < kH; ++y) {
      std::int64_t rowSum = 0;
      for (std::int64_t x = 0; x < kW; ++x) {
        rowSum += f_[y * kW + x];
        table_[(y + 1) * (kW + 1) + x + 1] = table_[y * (kW + 1) + x + 1] + rowSum;
      }
    }
  }

  const std::uint16_t* f_;
  std::int32_t r_;
  std::vector<std::int64_t> table_;
};

}  // namespace

std::int32_t neighbourhoodMean(const pbildfeld& frame, std::int32_t x, std::int32_t y,
                               std::int32_t radius, std::int32_t width, std::int32_t height) {
  if (!frame) return 0;
  const std::uint16_t* f = frame.get();
  // Only the part of the box that lies inside width x height is visited.
  const std::int64_t x0 = std::max<std::int64_t>(std::int64_t(x) - radius, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(x) + radius, std::int64_t(width) - 1);
  const std::int64_t y0 = std::max<std::int64_t>(std::int64_t(y) - radius, 0);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(y) + radius, std::int64_t(height) - 1);
  std::int64_t sum = 0;
  std::int64_t n = 0;
  for (std::int64_t xx = x0; xx <= x1; ++xx) {
    for (std::int64_t yy = y0; yy <= y1; ++yy) {
      sum += f[checkedIndex(yy * width + xx, 0, kLastIndex)];
      if (sum > kInt32Max) throwIntOverflow();
      ++n;
    }
  }
  if (n > 0) return static_cast<std::int32_t>(sum / n);
  return f[checkedIndex(std::int64_t(y) * width + x, 0, kLastIndex)];
}

void calcYieldImage(const pbildfeld& maskFrame, const pbildfeld& F, const pbildfeld& Fm,
                    const pbildfeld& dst, std::int32_t radius) {
  if (!dst) return;
  const std::int32_t m = checkedAdd(MaxPixelValue, 1);
  const std::int32_t low = checkedMul(m, 5) / 256;
  const std::int32_t high = checkedMul(m, 254) / 256;
  const std::int32_t minDifference = m / 256;
  const std::int32_t maskLevel = checkedMul(m, 12) / 256;

  if (!F || !Fm) {
    std::fill(dst.get(), dst.get() + kFramePixels, std::uint16_t(0));
    return;
  }
  const std::uint16_t* f = F.get();
  const std::uint16_t* fmFrame = Fm.get();
  const std::uint16_t* mask = maskFrame.get();
  const bool useMask = mask && neighbourhoodMean(maskFrame, 320, 240, 1, kFrameWidth, kFrameHeight) != 0;

  // A dst that is also an input is filled only after every input was read.
  const bool aliased = dst == F || dst == Fm || dst == maskFrame;
  std::vector<std::uint16_t> scratch;
  std::uint16_t* out = dst.get();
  if (aliased) {
    scratch.resize(kFramePixels);
    out = scratch.data();
  }

  BoxMean boxF(f, radius);
  BoxMean boxFm(fmFrame, radius);
  BoxMean boxMask(mask ? mask : f, 1);
  const double scale = MaxPixelValue;
  for (std::int64_t y = 0; y < kH; ++y) {
    for (std::int64_t x = 0; x < kW; ++x) {
      const std::int64_t i = y * kW + x;
      std::int32_t fm = fmFrame[i];
      std::uint16_t value = 0;
      if (low < fm && fm < high && (!useMask || mask[i] > 0)) {
        const std::int32_t fv = f[i];
        std::int32_t d = fm - fv;
        if (fv > d) {
          fm = boxFm.at(x, y);
          d = fm - boxF.at(x, y);
        }
        if (fm != 0 && d > minDifference) {
          const double q = roundHalfEven(static_cast<double>(d) / fm * scale);
          if (!(q >= 0.0 && q <= 65535.0)) throwRangeError();
          value = static_cast<std::uint16_t>(q);
        }
      }
      // The mask test can only clear a value, so it is skipped for zeros.
      if (value != 0 && useMask && boxMask.at(x, y) <= maskLevel) value = 0;
      out[i] = value;
    }
  }
  if (aliased) std::copy(scratch.begin(), scratch.end(), dst.get());
}

void addFramesSaturated(const pbildfeld& a, const pbildfeld& b, std::int32_t limit) {
  if (PixelCount == 0) throwIntOverflow();
  if (!a || !b) return;
  const std::uint16_t* pa = a.get();
  std::uint16_t* pb = b.get();
  for (std::uint32_t i = 0; i < PixelCount; ++i) {
    if (i > kLastIndex) throwRangeError();
    const std::int32_t s = std::int32_t(pa[i]) + pb[i];
    const std::int32_t v = limit < s ? limit : s;
    if (v < 0 || v > 65535) throwRangeError();
    pb[i] = static_cast<std::uint16_t>(v);
  }
}

void copyFrame(const pbildfeld& src, const pbildfeld& dst) {
  if (!dst) return;
  if (PixelCount == 0) throwIntOverflow();
  const std::size_t n = std::min<std::size_t>(PixelCount, kFrameValues);
  if (src) {
    std::memmove(dst.get(), src.get(), n * sizeof(std::uint16_t));
  } else {
    std::memset(dst.get(), 0, n * sizeof(std::uint16_t));
  }
  if (PixelCount > kFrameValues) throwRangeError();
}

}  // namespace zdl
