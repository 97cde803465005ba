// TPolygonBereich: an AOI drawn as the closed polygon through its vertices.
#pragma once

#include <cstdint>

#include "range/TBereich.h"

namespace zdl {

class TPolygonBereich : public TBereich {
 public:
  // A polygon that is complete with vertexCount vertices (3..99, otherwise
  // ERangeError): the addPoint of the last one derives the scanlines.
  explicit TPolygonBereich(std::int32_t vertexCount);

  // True when the next vertex is the last one the polygon needs.
  bool lastPoint() const override;
  // Paints the polygon through the vertices in use, inside (even-odd) and
  // every edge with both its vertices, in the AOI colour, with the label as
  // drawLabel writes it for s.
  void DrawOn(Canvas& canvas, double scal, std::u16string_view s, bool filled) override;

  std::int32_t vertexCount() const { return vertexCount_; }

 private:
  std::int32_t vertexCount_;
};

}  // namespace zdl
