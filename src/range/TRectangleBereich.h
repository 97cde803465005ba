// TRectangleBereich: an AOI drawn as an axis-parallel rectangle between two corners.
#pragma once

#include "range/TBereich.h"

namespace zdl {

class TRectangleBereich : public TBereich {
 public:
  // Paints every pixel of the box spanned by the vertices in use, both corner
  // pixels included, in the AOI colour (filled or as an outline), with the
  // label as drawLabel writes it for s.
  void DrawOn(Canvas& canvas, double scal, std::u16string_view s, bool filled) override;
};

}  // namespace zdl
