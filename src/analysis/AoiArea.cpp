// The pixels of an AOI.
#include "analysis/AoiArea.h"

#include <algorithm>

#include "range/ThLine.h"

namespace zdl::analysis {

std::vector<std::uint8_t> aoiPixels(const Aoi& aoi) {
  constexpr int kW = 640, kH = 480;
  std::vector<std::uint8_t> flags(static_cast<std::size_t>(kW) * kH, 0);
  const std::unique_ptr<TBereich> area = makeBereich(aoi);
  // Scanlines on rows outside the frame are skipped and columns clipped to 0..639: X1 = -5, X2 = 3
  // marks 0..3; a line lying wholly outside in x marks nothing.
  for (const ThLine& line : area->lines()) {
    if (line.Y < 0 || line.Y >= kH) continue;
    const int x1 = std::max(line.X1, 0), x2 = std::min(line.X2, kW - 1);
    // Row-major index: pixel (x, Y) sits at Y x 640 + x.
    for (int x = x1; x <= x2; ++x) flags[static_cast<std::size_t>(line.Y) * kW + x] = 1;
  }
  return flags;
}

}  // namespace zdl::analysis
