// The rectangle AOI.
#include "range/TRectangleBereich.h"

namespace zdl {

void TRectangleBereich::DrawOn(Canvas& canvas, double scal, std::u16string_view s, bool filled) {
  prepareShape(canvas, scal, s, filled);
  std::int32_t l, t, r, b;
  if (!vertexBounds(l, t, r, b)) return;
  // r and b grow by one in 64 bits, so corners (2, 3) and (5, 7) give Rectangle(2, 3, 6, 8).
  canvas.Rectangle(l, t, std::int64_t(r) + 1, std::int64_t(b) + 1);
}

}  // namespace zdl
