// TzoomRec: the zoom rectangle, an AOI whose first two vertices are the
// corners of a selection and whose own fields are the zoom window.
#pragma once

#include <cstdint>

#include "range/TBereich.h"

namespace zdl {

class TzoomRec : public TBereich {
 public:
  // Corners (160, 120)/(479, 359), window 0, 0 of 640 x 480, not zoomed.
  TzoomRec();

  // Appends a vertex as TBereich does, then orders corners 0 and 1 (top left,
  // bottom right) and widens the selection to at least 80 x 60.
  void addPoint(std::int32_t X, std::int32_t Y) override;
  // Draws the selection rectangle with the current pen, brush white (solid
  // when filled, clear otherwise); no label.
  void DrawOn(Canvas& canvas, double scal, std::u16string_view s, bool filled) override;

  // setWindow(160, 120, 319, 239).
  void reset();
  // Window origin (xs, ys) and size (xw, yw) fitted to the raster's aspect
  // ratio. A negative size raises ERangeError.
  void setWindow(std::int32_t xs, std::int32_t ys, std::int32_t xw, std::int32_t yw);
  // Window := the whole raster; not zoomed. Corners unchanged.
  void zoomAll();
  // Window := the selection fitted to the aspect ratio; zoomed. A corner 1
  // left of or above corner 0 raises ERangeError.
  void zoomin();
  // FstartY * Maxwidth + FstartX; ERangeError outside 32 bits.
  std::int32_t ZoomOffset() const;
  // With two corners: the selection moves to top left (X, Y) and takes the
  // window's size; re-zooms when zoomed. ERangeError when a corner leaves the
  // 32-bit range.
  void moveto(std::int32_t X, std::int32_t Y);
  // The raster size becomes the window size.
  void resize();

  std::uint32_t Fwidth = 0;
  std::uint32_t Fheight = 0;
  std::int32_t FstartX = 0;
  std::int32_t FstartY = 0;
  bool zoomed = false;

 private:
  // Grows the window in the dimension too small for the raster's aspect ratio
  // and writes the corners. Raster width or height 0 raises EIntOverflow, a
  // raster of one row or column EZeroDivide, corners outside 32 bits
  // ERangeError.
  void fitToAspect();
};

}  // namespace zdl
