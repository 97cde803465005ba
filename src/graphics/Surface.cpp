// The default span fill of a pixel surface.
#include "graphics/Surface.h"

#include <algorithm>

namespace zdl {

void Surface::fillSpan(std::int64_t y, std::int64_t x1, std::int64_t x2, std::uint32_t colour) {
  const SurfaceBounds b = bounds();
  if (y < b.top || y >= b.bottom) return;
  // Clip first, so a span with extreme ends costs only the pixels that exist.
  const std::int64_t from = std::max(x1, b.left);
  const std::int64_t to = std::min(x2, b.right - 1);
  for (std::int64_t x = from; x <= to; ++x) putColor(x, y, colour);
}

}  // namespace zdl
