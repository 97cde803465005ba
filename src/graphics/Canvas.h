// A canvas on a pixel surface: pen, brush and font, filled shapes, lines and
// bitmap-font text, all without anti-aliasing (every pixel is exactly one of
// the colours in use).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/Surface.h"

namespace zdl {

enum class BrushStyle { bsSolid, bsClear };

struct CanvasPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

struct CanvasPen {
  std::uint32_t color = 0x00000000u;  // black
};

struct CanvasBrush {
  std::uint32_t color = 0x00FFFFFFu;  // white
  BrushStyle style = BrushStyle::bsSolid;
};

struct CanvasFont {
  std::uint32_t color = 0x00000000u;
  // Glyphs are drawn at max(1, size / 8) times their 5 x 7 pixels.
  std::int32_t size = 8;
  // Lower-case letters with glyphs of their own instead of upper-case ones.
  bool lowerCase = false;
};

class Canvas {
 public:
  // Draws on surface, which must outlive the canvas. Colours are written as
  // their low 24 bits.
  explicit Canvas(Surface& surface) : surface_(surface) {}

  CanvasPen Pen;
  CanvasBrush Brush;
  CanvasFont Font;

  // Pixels x1..x2-1, y1..y2-1 (corners in any order): the border one pixel
  // wide in the pen colour, the inside in the brush colour unless the brush is
  // clear. An empty box draws nothing.
  void Rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
  // The ellipse inscribed in the box x1..x2-1, y1..y2-1: every pixel whose
  // square meets the ellipse, so it touches all four sides of the box and is
  // symmetric about both axes. Border pixels (those with a neighbour above,
  // below, left or right outside the ellipse) take the pen colour, the rest
  // the brush colour unless the brush is clear.
  void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
  // The closed polygon through the points: the inside (even-odd rule, pixel
  // centres on integer coordinates) in the brush colour unless the brush is
  // clear, then every edge including both vertices in the pen colour.
  void Polygon(std::span<const CanvasPoint> points);
  // Sets the pen position.
  void MoveTo(std::int32_t x, std::int32_t y);
  // A line in the pen colour from the pen position to (x, y), leaving out
  // (x, y) itself; the pen position becomes (x, y).
  void LineTo(std::int32_t x, std::int32_t y);
  CanvasPoint PenPos() const { return penPos_; }
  // Writes text with the top left of its first cell at (x, y): glyph pixels in
  // the font colour, the background untouched.
  void TextOut(std::int32_t x, std::int32_t y, std::u16string_view text);
  // Width of text in pixels: characters x cell width x glyph scale.
  std::int64_t TextWidth(std::u16string_view text) const;
  // The colour at (x, y), kNoPixelColor where the surface has no pixel.
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) const { return surface_.colorAt(x, y); }
  void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) {
    surface_.putColor(x, y, colour);
  }

 private:
  void line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, bool withEnd,
            std::uint32_t colour);
  int glyphScale() const;

  Surface& surface_;
  CanvasPoint penPos_;
};

}  // namespace zdl
