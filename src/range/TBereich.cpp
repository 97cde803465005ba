// TBereich: outline, scanlines from the outline, threshold mask, geometry and
// the outline's stream layout.
#include "range/TBereich.h"

#include <algorithm>
#include <limits>

#include "frame/RoundHalfEven.h"
#include "runtime/Checked.h"
#include "graphics/Raster.h"
#include "range/TzoomRec.h"
#include "stream/ItemReader.h"
#include "stream/ItemWriter.h"
#include "stream/MemoryStream.h"

namespace zdl {
namespace {

constexpr std::int64_t kLastFrameIndex = static_cast<std::int64_t>(kFrameValues) - 1;

}  // namespace

TBereich::TBereich() = default;
TBereich::~TBereich() = default;

void TBereich::clearPoints() {
  points.fill(TVertex{});
  PointCnt = 0;
}

void TBereich::addPoint(std::int32_t X, std::int32_t Y) {
  const bool completes = lastPoint();
  if (PointCnt < kMaxVertices - 1) {
    points[static_cast<std::size_t>(PointCnt)] = {X, Y};
    ++PointCnt;
  }
  if (completes) calcLines();
}

void TBereich::replace(std::int32_t X, std::int32_t Y) {
  points[checkedIndex(PointCnt, 0, kMaxVertices - 1)] = {X, Y};
}

bool TBereich::lastPoint() const { return PointCnt == 1; }

void TBereich::setPoint(std::int32_t i, std::int32_t x, std::int32_t y) {
  points[checkedIndex(i, 0, kMaxVertices - 1)] = {x, y};
}

std::int32_t TBereich::getPointX(std::int32_t i) const {
  if (i < 1) throwRangeError();
  if (i > PointCnt) return 0;
  return points[checkedIndex(i - 1, 0, kMaxVertices - 1)].X;
}

std::int32_t TBereich::getPointY(std::int32_t i) const {
  if (i < 1) throwRangeError();
  if (i > PointCnt) return 0;
  return points[checkedIndex(i - 1, 0, kMaxVertices - 1)].Y;
}

std::int32_t TBereich::minX() const {
  std::int32_t m = 32000;
  for (std::int32_t i = 0; i < PointCnt; ++i) m = std::min(m, points[i].X);
  return m;
}

std::int32_t TBereich::maxX() const {
  std::int32_t m = 0;
  for (std::int32_t i = 0; i < PointCnt; ++i) m = std::max(m, points[i].X);
  return m;
}

std::int32_t TBereich::minY() const {
  std::int32_t m = 32000;
  for (std::int32_t i = 0; i < PointCnt; ++i) m = std::min(m, points[i].Y);
  return m;
}

std::int32_t TBereich::maxY() const {
  std::int32_t m = 0;
  for (std::int32_t i = 0; i < PointCnt; ++i) m = std::max(m, points[i].Y);
  return m;
}

std::int32_t TBereich::Count() const {
  std::int32_t n = 0;
  for (const ThLine& l : Lines) n = checkedAdd(n, checkedAdd(checkedSub(l.X2, l.X1), 1));
  return n;
}

bool TBereich::isInside(std::int32_t xx, std::int32_t yy) const {
  return std::any_of(Lines.begin(), Lines.end(), [&](const ThLine& l) {
    return l.Y == yy && l.X1 <= xx && xx <= l.X2;
  });
}

bool TBereich::vertexBounds(std::int32_t& l, std::int32_t& t, std::int32_t& r,
                            std::int32_t& b) const {
  if (PointCnt <= 0) return false;
  l = r = points[0].X;
  t = b = points[0].Y;
  for (std::int32_t i = 1; i < PointCnt; ++i) {
    l = std::min(l, points[i].X);
    r = std::max(r, points[i].X);
    t = std::min(t, points[i].Y);
    b = std::max(b, points[i].Y);
  }
  return true;
}

void TBereich::calcLines() {
  constexpr std::uint32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
  if (Maxwidth > kInt32Max || MaxHeight > kInt32Max) throwRangeError();
  const std::int64_t width = Maxwidth;
  const std::int64_t height = MaxHeight;
  const std::int64_t mx = maxX();
  // Only the part of the bounding box on the raster can hold the AOI colour;
  // pixels off the raster never match, so nothing else is scanned. A run
  // that reaches the raster's last column is closed there, as at maxX: the
  // column past the raster is no pixel of the row, and consumers take X2 as
  // inclusive (closing at the width would count pixel 0 of the next row and
  // make calcMask fail for an AOI drawn partly past the right edge).
  const std::int64_t colFrom = std::max<std::int64_t>(minX(), 0);
  const std::int64_t colTo = std::min<std::int64_t>(mx, width - 1);
  const std::int64_t rowFrom = std::max<std::int64_t>(minY(), 0);
  const std::int64_t rowTo = std::min<std::int64_t>(maxY(), height - 1);
  const std::int64_t winRight = std::min<std::int64_t>(mx, width - 1);
  const auto winWidth = static_cast<std::int32_t>(std::max<std::int64_t>(winRight - colFrom + 1, 0));
  const auto winHeight = static_cast<std::int32_t>(std::max<std::int64_t>(rowTo - rowFrom + 1, 0));

  Raster raster(colFrom, rowFrom, winWidth, winHeight);
  Canvas canvas(raster);
  DrawOn(canvas, 1.0, u"", true);

  for (std::int64_t y = rowFrom; y <= rowTo; ++y) {
    bool open = false;
    ThLine line;
    for (std::int64_t x = colFrom; x <= colTo; ++x) {
      const std::uint32_t pixel = raster.colorAt(x, y);
      const bool match = pixel == color && pixel != kNoPixelColor;
      if (!open && match) {
        open = true;
        line.Y = static_cast<std::int32_t>(y);
        line.X1 = static_cast<std::int32_t>(x);
      }
      if (open && (!match || x == colTo)) {
        line.X2 = static_cast<std::int32_t>(x);
        Lines.push_back(line);
        open = false;
      }
    }
  }
}

void TBereich::calcMask(const pbildfeld& Bild, std::uint8_t Limit) {
  if (Limit == 0) {
    Mask.reset();
    return;
  }
  if (!Mask) {
    Mask = std::make_unique<TBereich>();
  } else {
    Mask->clearLines();
  }
  // Without a frame no pixel can reach the threshold: the mask stays empty.
  if (!Bild) return;
  const std::uint16_t* frame = Bild.get();
  // Flags only for the rows the scanlines touch; rows outside stay clear in
  // any case, so the result is that of a whole 640 x 480 grid.
  std::int32_t firstRow = kFrameHeight, lastRow = -1;
  for (const ThLine& l : Lines) {
    if (l.Y < 0 || l.Y >= kFrameHeight || l.X2 < l.X1) continue;
    firstRow = std::min(firstRow, l.Y);
    lastRow = std::max(lastRow, l.Y);
  }
  std::vector<std::uint8_t> flags;
  if (lastRow >= firstRow)
    flags.assign(static_cast<std::size_t>(lastRow - firstRow + 1) * kFrameWidth, 0);
  for (const ThLine& l : Lines) {
    for (std::int64_t x = l.X1; x <= l.X2; ++x) {
      const std::int64_t index = std::int64_t(l.Y) * kFrameWidth + x;
      if (frame[checkedIndex(index, 0, kLastFrameIndex)] < Limit) continue;
      if (x < 0 || x >= kFrameWidth || l.Y < 0 || l.Y >= kFrameHeight) throwRangeError();
      flags[static_cast<std::size_t>(index - std::int64_t(firstRow) * kFrameWidth)] = 1;
    }
  }
  for (std::int32_t y = firstRow; y <= lastRow; ++y) {
    const std::uint8_t* row = flags.data() + static_cast<std::size_t>(y - firstRow) * kFrameWidth;
    std::int32_t x = 0;
    while (x < kFrameWidth) {
      while (x < kFrameWidth && row[x] == 0) ++x;
      if (x == kFrameWidth) break;
      const std::int32_t start = x;
      while (x < kFrameWidth && row[x] != 0) ++x;
      Mask->Lines.push_back(ThLine{y, start, x - 1});
    }
  }
}

void TBereich::copyLines(std::unique_ptr<TBereich>& B) const {
  if (!B) B = std::make_unique<TBereich>();
  copyLines(*B);
}

void TBereich::copyLines(TBereich& B) const {
  if (&B == this) return;  // copying onto itself would first empty the source
  B.clearLines();
  B.Lines.insert(B.Lines.end(), Lines.begin(), Lines.end());
}

void TBereich::move(std::int32_t dX, std::int32_t dY) {
  for (std::int32_t i = 0; i < PointCnt; ++i) {
    points[i].X = checkedAdd(points[i].X, dX);
    points[i].Y = checkedAdd(points[i].Y, dY);
  }
}

void TBereich::transform(const TzoomRec& z, std::int32_t width, std::int32_t height) {
  for (std::int32_t i = 0; i < PointCnt; ++i) {
    if (width == 0 || height == 0) throw EZeroDivide(kZeroDivideText);
    // The products are exact in 64 bits; only the quotient is rounded.
    const std::int64_t px = std::int64_t(points[i].X) * z.Fwidth;
    const std::int64_t py = std::int64_t(points[i].Y) * z.Fheight;
    points[i].X = roundHalfEvenInt32(static_cast<double>(px) / width);
    points[i].Y = roundHalfEvenInt32(static_cast<double>(py) / height);
  }
}

void TBereich::saveToStream(Stream& S) const {
  // The items are gathered first and go out in one write.
  MemoryStream buffer;
  ItemWriter writer(buffer);
  writer.writeInteger(PointCnt);
  for (std::int32_t i = 0; i < PointCnt; ++i) {
    writer.writeInteger(points[i].X);
    writer.writeInteger(points[i].Y);
  }
  S.writeBuffer(buffer.bytes().data(), buffer.bytes().size());
}

void TBereich::loadFromStream(Stream& S) {
  // A loaded outline replaces whatever the AOI held, so vertex count and
  // scanlines always describe the loaded outline alone.
  clearPoints();
  clearLines();
  Mask.reset();
  ItemReader reader(S);
  const std::int32_t n = reader.readInteger();
  for (std::int32_t i = 0; i < n; ++i) {
    TVertex& v = points[checkedIndex(i, 0, kMaxVertices - 1)];
    v.X = reader.readInteger();
    v.Y = reader.readInteger();
    ++PointCnt;
  }
  calcLines();
}

}  // namespace zdl
