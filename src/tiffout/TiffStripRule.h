// How a page's rows are cut into strips.
#pragma once

#include <cstdint>

namespace zdl {

struct TiffStrips {
  std::int32_t count = 1;         // number of strips
  std::int32_t rowsPerStrip = 1;  // rows of every strip but possibly the last
};

// strips = max(floor(height x rowStride / 524,288), 1), rows per strip =
// floor(height / strips), and the remaining rows in one more strip when height
// is not a multiple of strips (in general: as many strips of rows-per-strip
// rows as the height needs). A strip has at least one row, so rows wider than
// 512 KiB give one row per strip. height must be at least 1 and
// rowStride at least 4.
TiffStrips tiffStripLayout(std::int32_t height, std::int64_t rowStride);

}  // namespace zdl
