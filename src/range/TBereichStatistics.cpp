// TBereich means over frames and bitmaps, walking the scanlines row by row.
#include <algorithm>
#include <limits>

#include "frame/PixelScale.h"
#include "runtime/Checked.h"
#include "range/TBereich.h"

namespace zdl {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kLastFrameIndex = static_cast<std::int64_t>(kFrameValues) - 1;

// Mean of the frame values under the scanlines, each covering X1..X2 of row Y
// in rows of 640 values.
double frameMean(const std::vector<ThLine>& lines, const std::uint16_t* frame) {
  std::int64_t sum = 0;
  std::int32_t count = 0;
  for (const ThLine& l : lines) {
    count = checkedAdd(count, checkedAdd(checkedSub(l.X2, l.X1), 1));
    if (l.X2 < l.X1) continue;
    const std::int64_t first = std::int64_t(l.Y) * kFrameWidth + l.X1;
    const std::int64_t last = std::int64_t(l.Y) * kFrameWidth + l.X2;
    if (first < 0 || first > kLastFrameIndex) throwRangeError();
    // Sum the part inside the buffer in one contiguous run; values are never
    // negative, so a sum that ends above 32 bits overflowed inside the run,
    // before any index beyond it was reached.
    const std::int64_t end = std::min(last, kLastFrameIndex);
    std::int64_t run = 0;
    for (const std::uint16_t* p = frame + first; p <= frame + end; ++p) run += *p;
    sum += run;
    if (sum > kInt32Max) throwIntOverflow();
    if (last > kLastFrameIndex) throwRangeError();
  }
  if (count <= 0) return 0.0;
  return static_cast<double>(static_cast<long double>(sum) / count);
}

double dibMean(const std::vector<ThLine>& lines, const TDIB& dib) {
  std::int64_t sum = 0;
  std::int32_t count = 0;
  for (const ThLine& l : lines) {
    count = checkedAdd(count, checkedAdd(checkedSub(l.X2, l.X1), 1));
    // Pixels outside the bitmap add 0, so only the part inside is visited.
    if (l.Y < 0 || l.Y >= dib.Height()) continue;
    const std::int64_t from = std::max<std::int64_t>(l.X1, 0);
    const std::int64_t to = std::min<std::int64_t>(l.X2, std::int64_t(dib.Width()) - 1);
    for (std::int64_t x = from; x <= to; ++x) {
      sum += dib.getPixel(x, l.Y);
      if (sum > kInt32Max) throwRangeError();
    }
  }
  if (count <= 0) return 0.0;
  return static_cast<double>(static_cast<long double>(sum) / count * MaxPixelValue / 255);
}

}  // namespace

double TBereich::getBildfeldMean(const pbildfeld& Bild) const {
  if (!Bild) return 0.0;
  if (Mask) return getMaskedBildfeldMean(Bild);
  return frameMean(Lines, Bild.get());
}

double TBereich::getBildfeld16Mean(const pBildFeld16& Bild) const { return getBildfeldMean(Bild); }

double TBereich::getMaskedBildfeldMean(const pbildfeld& Bild) const {
  // Without a mask there is no masked area, so its mean is that of nothing.
  if (!Bild || !Mask) return 0.0;
  return frameMean(Mask->Lines, Bild.get());
}

double TBereich::getMaskedBildfeld16Mean(const pBildFeld16& Bild) const {
  return getMaskedBildfeldMean(Bild);
}

double TBereich::getDIBMean(const TDIB& DIB) const {
  if (Mask) return getMaskedDIBMean(DIB);
  return dibMean(Lines, DIB);
}

double TBereich::getMaskedDIBMean(const TDIB& DIB) const {
  if (!Mask) return 0.0;
  return dibMean(Mask->Lines, DIB);
}

}  // namespace zdl
