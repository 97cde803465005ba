// TBereich drawing: canvas preparation, label, bitmap fill, zoomed outline and
// scanline drawing, and the label text of a value.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/PixelScale.h"
#include "frame/RoundHalfEven.h"
#include "runtime/Checked.h"
#include "graphics/Raster.h"
#include "platform/NumberFormat.h"
#include "range/TBereich.h"
#include "range/TzoomRec.h"

namespace zdl {

UString formatLabelValue(double x, char16_t decimalSeparator) {
  if (MaxPixelValue == 0) throw EZeroDivide(kZeroDivideText);
  const double v = x / MaxPixelValue;
  // Fixed notation of precision 5 with three decimals: one rounding, to three
  // decimals or to five significant digits, whichever keeps fewer digits, then
  // zeros up to three decimals. A value of more than five integer digits
  // after that rounding is written in exponent form with five significant
  // digits instead.
  char text[64];
  int exponent = 5;
  if (std::isfinite(v)) {
    std::snprintf(text, sizeof text, "%.4e", v);
    exponent = std::atoi(std::strchr(text, 'e') + 1);
  }
  std::string out;
  if (exponent < 5) {
    const int decimals = std::min(3, 4 - exponent);
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    out = text;
    if (decimals == 0) out += '.';
    out.append(static_cast<std::size_t>(3 - decimals), '0');
  } else {
    std::snprintf(text, sizeof text, "%.4E", v);
    out = text;
  }
  UString label = ascii(out);
  std::replace(label.begin(), label.end(), u'.', decimalSeparator);
  return label;
}

UString formatLabelValue(double x) { return formatLabelValue(x, decimalSeparator()); }

void TBereich::DrawOn(Canvas& canvas, double scal, std::u16string_view /*s*/, bool filled) {
  drawLabel(canvas, scal, u"false");
  canvas.Brush.style = filled ? BrushStyle::bsSolid : BrushStyle::bsClear;
  canvas.Pen.color = kWhite;
}

void TBereich::prepareShape(Canvas& canvas, double scal, std::u16string_view s, bool filled) {
  // The label goes first: its glyphs are white and start below and right of
  // the outline's corner, and the shape is painted over anything it covers,
  // so a label never changes which pixels carry the AOI colour.
  drawLabel(canvas, scal, s);
  canvas.Brush.style = filled ? BrushStyle::bsSolid : BrushStyle::bsClear;
  canvas.Pen.color = color;
}

void TBereich::drawLabel(Canvas& canvas, double scal, std::u16string_view s) {
  const std::uint32_t pen = canvas.Pen.color;
  canvas.Pen.color = kWhite;
  if (color > 2147483647u) throwRangeError();
  canvas.Brush.color = color;
  canvas.Font.color = kWhite;
  canvas.Font.size = roundHalfEvenInt32(8.0 * scal);
  if (Nr > 0 && s != u"false") {
    UString text = ascii(std::to_string(Nr));
    if (!s.empty()) {
      text += u'-';
      text += s;
    }
    const std::int64_t width = canvas.TextWidth(text);
    const std::int32_t x = roundHalfEvenInt32(maxX() * scal);
    const std::int32_t y = roundHalfEvenInt32(maxY() * scal);
    if (width + maxX() < kFrameWidth) {
      canvas.TextOut(x, y, text);
    } else {
      canvas.TextOut(checkedInt32(std::int64_t(x) - width), y, text);
    }
  }
  canvas.Pen.color = pen;
}

void TBereich::drawOnDIB(TDIB& DIB, double value, bool filled) {
  // NaN counts as negative: no value to show.
  const bool hasValue = value >= 0.0;
  UString label;
  if (hasValue) {
    label = formatLabelValue(value);
  } else if (value == -1.0) {
    label = u"false";
  }
  DrawOn(DIB.Canvas(), 1.0, label, filled);

  std::uint32_t c = 0;
  if (hasValue) {
    if (DIB.BitCount() == 8) {
      // Values above full scale saturate at white instead of wrapping around
      // in the byte.
      c = static_cast<std::uint32_t>(std::min(roundHalfEven(value * 255.0 / 1023.0), 255.0));
    } else {
      c = color;
    }
  }
  if (!filled || Lines.empty()) return;

  const std::int64_t width = DIB.Width();
  auto paint = [&](std::int64_t y, std::int64_t from, std::int64_t to, std::uint32_t v) {
    if (y < 0 || y >= DIB.Height()) return;
    const std::int64_t a = std::max<std::int64_t>(from, 0);
    const std::int64_t b = std::min<std::int64_t>(to, width - 1);
    for (std::int64_t x = a; x <= b; ++x) DIB.setPixel(x, y, v);
  };

  if (!Mask) {
    for (const ThLine& l : Lines) paint(l.Y, l.X1, std::int64_t(l.X2) - 1, c);
    return;
  }
  if (MaxHeight > 640) throwRangeError();
  // Every row starts at 0, not only rows 0..MaxHeight-1, so no row end is
  // ever read unset.
  std::array<std::int32_t, 640> rowEnd{};
  for (const ThLine& l : Lines) {
    rowEnd[checkedIndex(l.Y, 0, 639)] = l.X2;
    paint(l.Y, l.X1, std::int64_t(l.X2) - 1, 0);
  }
  for (const ThLine& l : Mask->Lines) {
    const std::size_t row = checkedIndex(l.Y, 0, 639);
    std::int64_t last = l.X2;
    if (l.X2 >= rowEnd[row]) --last;
    paint(l.Y, l.X1, last, c);
  }
}

void TBereich::zoomDrawOn(TDXPaintBox& Fscreen, const TzoomRec& ZR) {
  const std::int32_t dx = ZR.FstartX;
  const std::int32_t dy = ZR.FstartY;
  move(checkedSub(0, dx), checkedSub(0, dy));
  // The outline goes back to where it was even when drawing fails.
  struct Restore {
    TBereich& self;
    std::int32_t dx, dy;
    ~Restore() { self.move(dx, dy); }
  } restore{*this, dx, dy};
  DrawOn(Fscreen.DIB().Canvas(), 1.0, u"", false);
}

double TBereich::MeanOn(Canvas& canvas) const {
  for (const ThLine& l : Lines) {
    canvas.MoveTo(l.X1, l.Y);
    canvas.LineTo(l.X2, l.Y);
  }
  // The result is never read; 0 keeps it defined.
  return 0.0;
}

}  // namespace zdl
