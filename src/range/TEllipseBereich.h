// TEllipseBereich: an AOI drawn as the ellipse inscribed in a bounding box.
#pragma once

#include "range/TBereich.h"

namespace zdl {

class TEllipseBereich : public TBereich {
 public:
  // Paints the ellipse inscribed in the box spanned by the vertices in use
  // (touching all four sides, symmetric about both axes) in the AOI colour,
  // with the label as drawLabel writes it for s.
  void DrawOn(Canvas& canvas, double scal, std::u16string_view s, bool filled) override;
};

}  // namespace zdl
