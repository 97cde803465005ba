// The zoom rectangle.
#include "range/TzoomRec.h"

#include <utility>

#include "frame/RoundHalfEven.h"
#include "runtime/Checked.h"
#include "graphics/Raster.h"

namespace zdl {
namespace {

// The negated test also catches NaN, which fails every comparison, so NaN raises ERangeError like
// a negative or too large value.
std::uint32_t roundToUint32(double v) {
  const double r = roundHalfEven(v);
  if (!(r >= 0.0 && r <= 4294967295.0)) throwRangeError();
  return static_cast<std::uint32_t>(r);
}

}  // namespace

// PointCnt 2 makes the two corners that fitToAspect writes the vertices in use. On the 640 x 480
// raster, reset leaves them at (160, 120) and (479, 359), and zoomAll then sets only the window
// fields to the whole raster.
TzoomRec::TzoomRec() {
  PointCnt = 2;
  reset();
  zoomAll();
}

// Once two corners exist, they are ordered top left first and stretched to at least 80 x 60: (200,
// 50) then (100, 90) become (100, 50) and (200, 110).
void TzoomRec::addPoint(std::int32_t X, std::int32_t Y) {
  TBereich::addPoint(X, Y);
  if (PointCnt < 2) return;
  TVertex& a = points[0];
  TVertex& b = points[1];
  if (b.X < a.X) std::swap(a.X, b.X);
  if (b.Y < a.Y) std::swap(a.Y, b.Y);
  if (std::int64_t(b.X) - a.X < 80) b.X = checkedAdd(a.X, 80);
  if (std::int64_t(b.Y) - a.Y < 60) b.Y = checkedAdd(a.Y, 60);
}

void TzoomRec::DrawOn(Canvas& canvas, double /*scal*/, std::u16string_view /*s*/, bool filled) {
  canvas.Brush.color = kWhite;
  canvas.Brush.style = filled ? BrushStyle::bsSolid : BrushStyle::bsClear;
  canvas.Rectangle(points[0].X, points[0].Y, points[1].X, points[1].Y);
}

void TzoomRec::reset() { setWindow(160, 120, 319, 239); }

void TzoomRec::setWindow(std::int32_t xs, std::int32_t ys, std::int32_t xw, std::int32_t yw) {
  FstartX = xs;
  FstartY = ys;
  if (xw < 0) throwRangeError();
  Fwidth = static_cast<std::uint32_t>(xw);
  if (yw < 0) throwRangeError();
  Fheight = static_cast<std::uint32_t>(yw);
  fitToAspect();
}

void TzoomRec::zoomAll() {
  Fwidth = Maxwidth;
  Fheight = MaxHeight;
  FstartX = 0;
  FstartY = 0;
  zoomed = false;
}

void TzoomRec::zoomin() {
  FstartX = points[0].X;
  FstartY = points[0].Y;
  const std::int64_t w = std::int64_t(points[1].X) - points[0].X;
  if (w < 0) throwRangeError();
  Fwidth = static_cast<std::uint32_t>(w);
  const std::int64_t h = std::int64_t(points[1].Y) - points[0].Y;
  if (h < 0) throwRangeError();
  Fheight = static_cast<std::uint32_t>(h);
  fitToAspect();
  zoomed = true;
}

std::int32_t TzoomRec::ZoomOffset() const {
  return checkedInt32(std::int64_t(FstartY) * std::int64_t(Maxwidth) + FstartX);
}

// The window size is kept; when zoomed, zoomin takes the new corners as the window.
void TzoomRec::moveto(std::int32_t X, std::int32_t Y) {
  if (PointCnt < 2) return;
  points[0] = {X, Y};
  points[1] = {checkedInt32(std::int64_t(X) + Fwidth), checkedInt32(std::int64_t(Y) + Fheight)};
  if (zoomed) zoomin();
}

void TzoomRec::resize() {
  Maxwidth = Fwidth;
  MaxHeight = Fheight;
}

// The window's width is raised, or its height set, so that their ratio matches (Maxwidth - 1) /
// (MaxHeight - 1). For 319 x 239 on 640 x 480, 319 is not below 239 * 639 / 479 ≈ 318.8, so
// Fheight = round(319 * 479 / 639) = 239. The corners then follow the window.
void TzoomRec::fitToAspect() {
  if (Maxwidth == 0 || MaxHeight == 0) throwIntOverflow();
  if (MaxHeight == 1) throw EZeroDivide(kZeroDivideText);
  const double aspect = static_cast<double>(Maxwidth - 1) / static_cast<double>(MaxHeight - 1);
  if (Fwidth < Fheight * aspect) {
    Fwidth = roundToUint32(Fheight * aspect);
  } else {
    if (aspect == 0.0) throw EZeroDivide(kZeroDivideText);
    Fheight = roundToUint32(Fwidth / aspect);
  }
  points[0] = {FstartX, FstartY};
  points[1] = {checkedInt32(std::int64_t(FstartX) + Fwidth),
               checkedInt32(std::int64_t(FstartY) + Fheight)};
}

}  // namespace zdl
