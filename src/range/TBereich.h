// TBereich: one area of interest (AOI) with its outline, its scanline area,
// its threshold mask, its means over frames and bitmaps, and its drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "frame/Bildfeld.h"
#include "graphics/Canvas.h"
#include "graphics/DIB.h"
#include "graphics/DXPaintBox.h"
#include "runtime/UString.h"
#include "range/ThLine.h"
#include "stream/Stream.h"

namespace zdl {

class TzoomRec;

using TVertex = CanvasPoint;

inline constexpr std::int32_t kMaxVertices = 100;

// The base class paints nothing, so its area stays empty (unless its colour
// is white); the shapes users draw are subclasses whose DrawOn paints the
// area in the AOI colour.
class TBereich {
 public:
  // No vertices, number 0, colour 255 (red), no scanlines, no mask, raster
  // 640 x 480.
  TBereich();
  virtual ~TBereich();
  TBereich(const TBereich&) = delete;
  TBereich& operator=(const TBereich&) = delete;

  // Outline.

  // All 100 vertices (0, 0), PointCnt 0; scanlines and mask stay.
  void clearPoints();
  // Appends a vertex while fewer than 99 are present (further ones are
  // ignored); derives the scanlines when lastPoint said true before.
  virtual void addPoint(std::int32_t X, std::int32_t Y);
  // Writes a pending vertex at position PointCnt without counting it;
  // PointCnt 100 raises ERangeError.
  virtual void replace(std::int32_t X, std::int32_t Y);
  // True when the next vertex completes the shape: here, when exactly one
  // vertex is present.
  virtual bool lastPoint() const;
  // Vertex at position i (0..99) := (x, y); another i raises ERangeError.
  void setPoint(std::int32_t i, std::int32_t x, std::int32_t y);
  // X / Y of the i-th vertex counted from 1; 0 when i > PointCnt; i < 1
  // raises ERangeError.
  std::int32_t getPointX(std::int32_t i) const;
  std::int32_t getPointY(std::int32_t i) const;
  std::int32_t PointAnz() const { return PointCnt; }
  // Extremes over the vertices in use; maxima start from 0 and minima from
  // 32000, so no vertices give minX = minY = 32000 and maxX = maxY = 0.
  std::int32_t minX() const;
  std::int32_t maxX() const;
  virtual std::int32_t minY() const;
  virtual std::int32_t maxY() const;

  // Area.

  // Pixels of the area: sum of X2 - X1 + 1 over the scanlines (EIntOverflow
  // beyond 32 bits); the mask is not consulted.
  std::int32_t Count() const;
  // True when a scanline of row yy covers column xx (X1..X2 inclusive).
  bool isInside(std::int32_t xx, std::int32_t yy) const;
  // The scanlines, in row order and left to right within a row.
  const std::vector<ThLine>& lines() const { return Lines; }
  // The threshold mask of frame Bild: the area's pixels whose value is at
  // least Limit, as inclusive row-major segments with overlaps merged. Limit
  // 0 removes the mask. A scanline index outside the frame, or a passing
  // pixel outside 640 x 480, raises ERangeError. An absent frame gives an
  // empty mask (no pixel reaches the threshold).
  void calcMask(const pbildfeld& Bild, std::uint8_t Limit);
  // The mask AOI (owned by this AOI) or nullptr.
  TBereich* getMask() const { return Mask.get(); }
  // Replaces B's scanlines by copies of this AOI's scanlines, creating B when
  // it is empty; vertices and mask are not copied.
  void copyLines(std::unique_ptr<TBereich>& B) const;
  void copyLines(TBereich& B) const;

  // Geometry.

  // Adds (dX, dY) to every vertex in use (EIntOverflow on overflow; vertices
  // moved before stay moved); scanlines and mask stay.
  void move(std::int32_t dX, std::int32_t dY);
  // Rescales the vertices in use by z.Fwidth / width and z.Fheight / height,
  // rounding halves to even. A result outside 32 bits raises ERangeError,
  // width or height 0 EZeroDivide.
  virtual void transform(const TzoomRec& z, std::int32_t width, std::int32_t height);

  void setId(std::int32_t i) { Nr = i; }
  std::int32_t getid() const { return Nr; }
  // Sets the colour; scanlines already derived are kept.
  void setColor(std::uint32_t c) { color = c; }
  std::uint32_t getColor() const { return color; }
  std::uint32_t getMaxwidth() const { return Maxwidth; }
  std::uint32_t getMaxHeight() const { return MaxHeight; }

  // Stream layout: streamed integer items N, then X and Y of vertices 0..N-1.

  // Writes the outline in one write (EWriteError on a short write).
  void saveToStream(Stream& S) const;
  // Replaces outline, scanlines and mask by an outline read from S and
  // derives its scanlines. Reads exactly the items, nothing after them.
  // EReadError "Ungültiger Eigenschaftswert" on a value type other than the
  // integer forms, EReadError "Stream-Lesefehler" on early end, ERangeError
  // at a 101st vertex; vertices read before a failure stay.
  virtual void loadFromStream(Stream& S);

  // Drawing.

  // Prepares the canvas and paints nothing: label "false" (none), brush solid
  // when filled and clear otherwise, pen white. Afterwards the brush colour is
  // the AOI colour and the font white. Shapes override it to paint their area.
  virtual void DrawOn(Canvas& canvas, double scal, std::u16string_view s, bool filled);
  // Writes the number, followed by "-" and s when s is not empty, white at the
  // bottom right of the outline, when Nr > 0 and s is not "false"; sets the
  // brush colour to the AOI colour (ERangeError above 2147483647), the font
  // white and of size 8 * scal. The pen colour is kept.
  void drawLabel(Canvas& canvas, double scal, std::u16string_view s);
  // Draws the AOI on the bitmap's canvas with a label for value, then, when
  // filled, paints its area (or, with a mask, blanks the area and paints the
  // mask) with the value: value * 255 / 1023 on 8-bit bitmaps, otherwise the
  // AOI colour, 0 for a negative value.
  void drawOnDIB(TDIB& DIB, double value, bool filled);
  // Draws the outline (not filled, no label) into the paint box's bitmap
  // shifted by the zoom window's origin; the outline is restored afterwards.
  void zoomDrawOn(TDXPaintBox& Fscreen, const TzoomRec& ZR);
  // Draws every scanline from X1 to X2 (end left out) with the current pen.
  // Returns 0; the result carries no information.
  double MeanOn(Canvas& canvas) const;

  // Means over frames and bitmaps (see TBereichStatistics.cpp).

  // Mean frame value over the area, or over the mask when there is one; 0
  // for an absent frame or an empty area. EIntOverflow when the sum exceeds
  // 32 bits, ERangeError for a scanline outside the frame buffer.
  double getBildfeldMean(const pbildfeld& Bild) const;
  double getBildfeld16Mean(const pBildFeld16& Bild) const;
  // The same over the mask's scanlines; 0 without a mask.
  double getMaskedBildfeldMean(const pbildfeld& Bild) const;
  double getMaskedBildfeld16Mean(const pBildFeld16& Bild) const;
  // Mean raw bitmap value over the area (mask if present) times
  // MaxPixelValue / 255; pixels outside the bitmap count as 0. ERangeError
  // when the sum exceeds 32 bits.
  double getDIBMean(const TDIB& DIB) const;
  // The same over the mask's scanlines; 0 without a mask.
  double getMaskedDIBMean(const TDIB& DIB) const;

 protected:
  // Appends the scanlines of the area that DrawOn paints in the AOI colour,
  // scanning the vertices' bounding box where it lies on the raster.
  // ERangeError when the raster size exceeds 32 bits.
  void calcLines();
  void clearLines() { Lines.clear(); }
  // Sets l, t, r, b to the extremes of the vertices in use (all of them, with
  // none of the 32000 / 0 start values); false when there are no vertices.
  bool vertexBounds(std::int32_t& l, std::int32_t& t, std::int32_t& r, std::int32_t& b) const;
  // The shapes' common preparation: label, brush style by filled, pen in the
  // AOI colour so that the outline belongs to the area.
  void prepareShape(Canvas& canvas, double scal, std::u16string_view s, bool filled);

  std::int32_t Nr = 0;
  std::uint32_t color = 255;
  std::array<TVertex, kMaxVertices> points{};
  std::int32_t PointCnt = 0;
  std::vector<ThLine> Lines;
  std::unique_ptr<TBereich> Mask;
  std::uint32_t Maxwidth = 640;
  std::uint32_t MaxHeight = 480;
};

// The label text of a value: x / MaxPixelValue in fixed-point notation with
// three decimals and precision 5, that is rounded to five significant digits
// where three decimals would keep more ("0.700" for 716 at 1023; 123.4567
// gives "123.460"), in exponent form ("1.2346E+05") from six integer digits
// on; decimalSeparator in place of the point. EZeroDivide when MaxPixelValue
// is 0.
UString formatLabelValue(double x, char16_t decimalSeparator);
// The same with the decimal separator of the process's number format
// (platform/NumberFormat.h).
UString formatLabelValue(double x);

}  // namespace zdl
