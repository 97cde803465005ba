// The polygon AOI.
#include "range/TPolygonBereich.h"

#include <span>

#include "runtime/Checked.h"

namespace zdl {

TPolygonBereich::TPolygonBereich(std::int32_t vertexCount) : vertexCount_(vertexCount) {
  // checkedIndex serves only as the range check here; its result is discarded.
  checkedIndex(vertexCount, 3, kMaxVertices - 1);
}

// With vertexCount_ 4, the fourth addPoint finds PointCnt 3, so the base stores that vertex and
// then derives the scanlines.
bool TPolygonBereich::lastPoint() const { return PointCnt == vertexCount_ - 1; }

void TPolygonBereich::DrawOn(Canvas& canvas, double scal, std::u16string_view s, bool filled) {
  prepareShape(canvas, scal, s, filled);
  if (PointCnt <= 0) return;
  canvas.Polygon(std::span<const TVertex>(points.data(), static_cast<std::size_t>(PointCnt)));
}

}  // namespace zdl
