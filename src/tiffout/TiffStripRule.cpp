// The strip rule: strips of roughly 512 KiB of row data.
#include "tiffout/TiffStripRule.h"

#include <algorithm>

namespace zdl {

TiffStrips tiffStripLayout(std::int32_t height, std::int64_t rowStride) {
  constexpr std::int64_t kStripBytes = 524288;
  // Capped at height: with fewer rows than strips, rows per strip would be 0.
  const std::int64_t first = std::clamp<std::int64_t>(height * rowStride / kStripBytes, 1, height);
  const std::int64_t rows = height / first;
  // A strip ends after rows-per-strip rows, so the remaining rows may need
  // more than the one extra strip the plain rule adds (possible only when
  // rows are close to 512 KiB wide); count what the rows really make.
  const std::int64_t strips = (height + rows - 1) / rows;
  return TiffStrips{static_cast<std::int32_t>(strips), static_cast<std::int32_t>(rows)};
}

}  // namespace zdl
