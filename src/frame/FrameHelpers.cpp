// Whole-frame helpers.
#include "frame/FrameHelpers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "frame/PixelScale.h"
#include "frame/RoundHalfEven.h"
#include "runtime/Checked.h"

namespace zdl {
namespace {

constexpr std::int64_t kW = kFrameWidth;
constexpr std::int64_t kH = kFrameHeight;
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// Indices are range-checked against the whole bildfeld (last index 1,228,800), not only against
// the 640 x 480 pixels.
constexpr std::int64_t kLastIndex = static_cast<std::int64_t>(kFrameValues) - 1;

// Box means over two 640 x 480 frames at once, the same values
// neighbourhoodMean gives for width 640 and height 480. Small boxes are summed
// directly; a large radius switches to summed-area tables built once, so a
// caller's radius cannot make the yield image cost pixels x box size.
class BoxMeans {
 public:
  BoxMeans(const std::uint16_t* a, const std::uint16_t* b, std::int32_t radius)
      : a_(a), b_(b), r_(radius) {}

  // A negative radius gives each frame's own pixel, as neighbourhoodMean does for an empty box.
  // meanA always comes from a_ and meanB from b_.
  void at(std::int64_t x, std::int64_t y, std::int32_t& meanA, std::int32_t& meanB) {
    if (r_ < 0) {
      meanA = a_[y * kW + x];
      meanB = b_[y * kW + x];
      return;
    }
    const std::int64_t x0 = std::max<std::int64_t>(x - r_, 0);
    const std::int64_t x1 = std::min<std::int64_t>(x + r_, kW - 1);
    const std::int64_t y0 = std::max<std::int64_t>(y - r_, 0);
    const std::int64_t y1 = std::min<std::int64_t>(y + r_, kH - 1);
    // This is the clipped box size: at the corner (0, 0) with radius 2, x and y each span 0..2, so
    // n is 9.
    const std::int64_t n = (x1 - x0 + 1) * (y1 - y0 + 1);
    std::int64_t sumA = 0, sumB = 0;
    if (r_ <= kDirectRadius) {
      // At most 81 values of 65535 each: 32-bit sums cannot overflow.
      std::int32_t sa = 0, sb = 0;
      for (std::int64_t yy = y0; yy <= y1; ++yy) {
        const std::uint16_t* pa = a_ + yy * kW;
        const std::uint16_t* pb = b_ + yy * kW;
        for (std::int64_t xx = x0; xx <= x1; ++xx) {
          sa += pa[xx];
          sb += pb[xx];
        }
      }
      sumA = sa;
      sumB = sb;
    } else {
      // Both tables are built on the first large-radius call and reused for every later pixel. The
      // radius never changes, so they stay valid.
      if (tableA_.empty()) {
        buildTable(a_, tableA_);
        buildTable(b_, tableB_);
      }
      sumA = boxSum(tableA_, x0, y0, x1, y1);
      sumB = boxSum(tableB_, x0, y0, x1, y1);
    }
    // Table sums are 64-bit, and a whole frame of 65535 reaches about 2 x 10^10, so the 32-bit
    // limit that neighbourhoodMean enforces is checked here too.
    if (sumA > kInt32Max || sumB > kInt32Max) throwIntOverflow();
    meanA = static_cast<std::int32_t>(sumA / n);
    meanB = static_cast<std::int32_t>(sumB / n);
  }

 private:
  static constexpr std::int32_t kDirectRadius = 4;

  static void buildTable(const std::uint16_t* f, std::vector<std::int64_t>& table) {
    // One extra zero row and column: entry (y + 1, x + 1) holds the sum over rows 0..y and columns
    // 0..x, so boxSum needs no border cases.
    table.assign(static_cast<std::size_t>((kW + 1) * (kH + 1)), 0);
    for (std::int64_t y = 0; y < kH; ++y) {
      std::int64_t rowSum = 0;
      for (std::int64_t x = 0; x < kW; ++x) {
        rowSum += f[y * kW + x];
        table[(y + 1) * (kW + 1) + x + 1] = table[y * (kW + 1) + x + 1] + rowSum;
      }
    }
  }

  static std::int64_t boxSum(const std::vector<std::int64_t>& t, std::int64_t x0,
                             std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    // Inclusion-exclusion over the four corner entries gives the sum of rows y0..y1 and columns
    // x0..x1.
    return t[(y1 + 1) * (kW + 1) + x1 + 1] - t[y0 * (kW + 1) + x1 + 1] -
           t[(y1 + 1) * (kW + 1) + x0] + t[y0 * (kW + 1) + x0];
  }

  const std::uint16_t* a_;
  const std::uint16_t* b_;
  std::int32_t r_;
  std::vector<std::int64_t> tableA_;
  std::vector<std::int64_t> tableB_;
};

// The 3 x 3 mean of the mask frame (radius 1, clipped at the border).
std::int32_t maskMean(const std::uint16_t* m, std::int64_t x, std::int64_t y) {
  const std::int64_t x0 = std::max<std::int64_t>(x - 1, 0);
  const std::int64_t x1 = std::min<std::int64_t>(x + 1, kW - 1);
  const std::int64_t y0 = std::max<std::int64_t>(y - 1, 0);
  const std::int64_t y1 = std::min<std::int64_t>(y + 1, kH - 1);
  std::int32_t sum = 0;
  for (std::int64_t yy = y0; yy <= y1; ++yy)
    for (std::int64_t xx = x0; xx <= x1; ++xx) sum += m[yy * kW + xx];
  // At most nine values, so a 32-bit sum is enough. Corner pixels divide by 4 and edge pixels by
  // 6.
  return static_cast<std::int32_t>(sum / ((x1 - x0 + 1) * (y1 - y0 + 1)));
}

}  // namespace

std::int32_t neighbourhoodMean(const pbildfeld& frame, std::int32_t x, std::int32_t y,
                               std::int32_t radius, std::int32_t width, std::int32_t height) {
  // An absent frame gives 0 before any argument is looked at.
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
      // All values are non-negative, so the first addition that passes the limit decides the
      // overflow.
      if (sum > kInt32Max) throwIntOverflow();
      ++n;
    }
  }
  if (n > 0) return static_cast<std::int32_t>(sum / n);
  // Reached only for an empty box, e.g. radius -1, where x0 = x + 1 exceeds x1 = x - 1.
  return f[checkedIndex(std::int64_t(y) * width + x, 0, kLastIndex)];
}

void boxMeanFrame(const pbildfeld& src, const pbildfeld& dst, std::int32_t radius) {
  // The radius is checked before dst, so an out-of-range radius raises even when dst is absent.
  if (radius < 0 || radius > 255) throwRangeError();
  if (!dst) return;
  if (!src) {
    std::fill(dst.get(), dst.get() + kFramePixels, std::uint16_t(0));
    return;
  }
  // Column sums of the rows y - radius .. y + radius (clipped), slid down the
  // frame; each row's box sums then slide along the columns. At most
  // 511 x 511 values of 65535: 64-bit sums cannot overflow.
  const std::uint16_t* s = src.get();
  // Results go to out first, so src and dst may be the same frame.
  std::vector<std::uint16_t> out(kFramePixels);
  std::vector<std::int64_t> column(kW, 0);
  // Rows 0..radius-1 are preloaded, and the first pass adds row radius. With radius 2, y = 0
  // covers rows 0..2, and y = 3 adds row 5 and drops row 0.
  for (std::int64_t y = 0; y < std::min<std::int64_t>(radius, kH); ++y)
    for (std::int64_t x = 0; x < kW; ++x) column[x] += s[y * kW + x];
  for (std::int64_t y = 0; y < kH; ++y) {
    const std::int64_t add = y + radius;
    const std::int64_t drop = y - radius - 1;
    if (add < kH)
      for (std::int64_t x = 0; x < kW; ++x) column[x] += s[add * kW + x];
    if (drop >= 0)
      for (std::int64_t x = 0; x < kW; ++x) column[x] -= s[drop * kW + x];
    // These are the rows inside the frame: for y = 0 and radius 2, min(2, 479) - max(-2, 0) + 1 =
    // 3.
    const std::int64_t rows = std::min<std::int64_t>(add, kH - 1) - std::max<std::int64_t>(drop + 1, 0) + 1;
    std::int64_t sum = 0;
    for (std::int64_t x = 0; x < std::min<std::int64_t>(radius, kW); ++x) sum += column[x];
    for (std::int64_t x = 0; x < kW; ++x) {
      const std::int64_t right = x + radius;
      const std::int64_t left = x - radius - 1;
      if (right < kW) sum += column[right];
      if (left >= 0) sum -= column[left];
      const std::int64_t cols = std::min<std::int64_t>(right, kW - 1) - std::max<std::int64_t>(left + 1, 0) + 1;
      // Truncating division, as in neighbourhoodMean; a mean of 16-bit values always fits 16 bits.
      out[static_cast<std::size_t>(y * kW + x)] = static_cast<std::uint16_t>(sum / (rows * cols));
    }
  }
  std::copy(out.begin(), out.end(), dst.get());
}

void calcYieldImage(const pbildfeld& maskFrame, const pbildfeld& F, const pbildfeld& Fm,
                    const pbildfeld& dst, std::int32_t radius) {
  if (!dst) return;
  // With MaxPixelValue 1023, m is 1024: low 20, high 1016, minDifference 4 and maskLevel 48. They
  // are computed before the absent-input check, so an overflowing scale raises even then.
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
  // The mask counts only when the 3 x 3 mean around the centre (320, 240) is non-zero; a
  // black-centred mask is ignored.
  const bool useMask = mask && neighbourhoodMean(maskFrame, 320, 240, 1, kFrameWidth, kFrameHeight) != 0;

  // A dst that is also an input is filled only after every input was read.
  const bool aliased = dst == F || dst == Fm || dst == maskFrame;
  std::vector<std::uint16_t> scratch;
  std::uint16_t* out = dst.get();
  if (aliased) {
    scratch.resize(kFramePixels);
    out = scratch.data();
  }

  // Fm is the first frame and F the second, so at() writes Fm's box mean into fm and F's box mean
  // into meanF.
  BoxMeans boxes(fmFrame, f, radius);
  const double scale = MaxPixelValue;
  for (std::int64_t y = 0; y < kH; ++y) {
    for (std::int64_t x = 0; x < kW; ++x) {
      const std::int64_t i = y * kW + x;
      std::int32_t fm = fmFrame[i];
      std::uint16_t value = 0;
      // The bounds are strict: with the thresholds above, an Fm of 20 or of 1016 gives 0.
      if (low < fm && fm < high && (!useMask || mask[i] > 0)) {
        const std::int32_t fv = f[i];
        std::int32_t d = fm - fv;
        // F above Fm - F means a yield below one half. Both fm and d then come from the box means,
        // so the division below also uses the mean Fm.
        if (fv > d) {
          std::int32_t meanF = 0;
          boxes.at(x, y, fm, meanF);
          d = fm - meanF;
        }
        if (fm != 0 && d > minDifference) {
          // Fm 800 and F 200 give d = 600; F is not above d, so q = round(600 / 800 x 1023) =
          // round(767.25) = 767.
          const double q = roundHalfEven(static_cast<double>(d) / fm * scale);
          if (!(q >= 0.0 && q <= 65535.0)) throwRangeError();
          value = static_cast<std::uint16_t>(q);
        }
      }
      // The mask test can only clear a value, so it is skipped for zeros.
      if (value != 0 && useMask && maskMean(mask, x, y) <= maskLevel) value = 0;
      out[i] = value;
    }
  }
  if (aliased) std::copy(scratch.begin(), scratch.end(), dst.get());
}

void addFramesSaturated(const pbildfeld& a, const pbildfeld& b, std::int32_t limit) {
  // PixelCount is checked before the frames, so an unset count raises even when a frame is absent.
  if (PixelCount == 0) throwIntOverflow();
  if (!a || !b) return;
  const std::uint16_t* pa = a.get();
  std::uint16_t* pb = b.get();
  for (std::uint32_t i = 0; i < PixelCount; ++i) {
    if (i > kLastIndex) throwRangeError();
    const std::int32_t s = std::int32_t(pa[i]) + pb[i];
    // A sum reaches at most 131,070, within 32 bits. A negative limit makes v negative and raises
    // at the first pixel.
    const std::int32_t v = limit < s ? limit : s;
    if (v < 0 || v > 65535) throwRangeError();
    pb[i] = static_cast<std::uint16_t>(v);
  }
}

void copyFrame(const pbildfeld& src, const pbildfeld& dst) {
  if (!dst) return;
  if (PixelCount == 0) throwIntOverflow();
  // At most the whole buffer is touched; memmove allows src and dst to be the same buffer.
  const std::size_t n = std::min<std::size_t>(PixelCount, kFrameValues);
  if (src) {
    std::memmove(dst.get(), src.get(), n * sizeof(std::uint16_t));
  } else {
    std::memset(dst.get(), 0, n * sizeof(std::uint16_t));
  }
  if (PixelCount > kFrameValues) throwRangeError();
}

}  // namespace zdl
