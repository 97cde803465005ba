// Drawing on a pixel surface. Every primitive clips its coordinates to the
// surface before it loops, so the work is bounded by the surface size even for
// extreme coordinates.
#include "graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "graphics/BitmapFont.h"

namespace zdl {
namespace {

using Int128 = __int128;

// floor(a / b) for b > 0.
Int128 floorDiv(Int128 a, Int128 b) {
  Int128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

struct Span {
  std::int64_t l = 0;
  std::int64_t r = -1;  // empty when r < l
  bool empty() const { return r < l; }
};

// Distance in doubled units from the centre line to the nearest edge of the
// cell [2v - s, 2v - s + 2]; 0 when the cell straddles the centre.
std::int64_t nearestDoubled(std::int64_t v, std::int64_t s) {
  const std::int64_t lo = 2 * v - s;
  const std::int64_t hi = lo + 2;
  if (lo < 0 && hi > 0) return 0;
  return std::min(lo < 0 ? -lo : lo, hi < 0 ? -hi : hi);
}

// Columns of row y that belong to the ellipse of box [x1, x2) x [y1, y2).
Span ellipseSpan(std::int64_t y, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                 std::int64_t y2) {
  if (y < y1 || y >= y2) return {};
  const std::int64_t a = x2 - x1;  // doubled semi-axes
  const std::int64_t b = y2 - y1;
  const double yc = static_cast<double>(nearestDoubled(y, y1 + y2)) / static_cast<double>(b);
  if (yc >= 1.0) return {};
  const double h = static_cast<double>(a) * std::sqrt(1.0 - yc * yc);
  const std::int64_t s = x1 + x2;
  // Counting whole cells on each side of the centre keeps the row symmetric.
  if (s % 2 == 0) {
    const auto m = static_cast<std::int64_t>(std::ceil(h / 2.0));
    return {s / 2 - m, s / 2 + m - 1};
  }
  const std::int64_t c = (s - 1) / 2;  // the cell that straddles the centre
  const std::int64_t m = h <= 1.0 ? 0 : static_cast<std::int64_t>(std::ceil((h - 1.0) / 2.0));
  return {c - m, c + m};
}

}  // namespace

int Canvas::glyphScale() const { return std::max(1, Font.size / 8); }

void Canvas::line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                  bool withEnd, std::uint32_t colour) {
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  if (dx == 0 && dy == 0) {
    if (withEnd) surface_.putColor(x0, y0, colour);
    return;
  }
  const SurfaceBounds b = surface_.bounds();
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  // Walk the major axis; step k puts the major coordinate at m0 + k * dir and
  // the minor one at the nearest position on the ideal line.
  const std::int64_t m0 = xMajor ? x0 : y0;
  const std::int64_t n0 = xMajor ? y0 : x0;
  const std::int64_t dm = xMajor ? dx : dy;
  const std::int64_t dn = xMajor ? dy : dx;
  const std::int64_t steps = dm < 0 ? -dm : dm;
  const std::int64_t dir = dm < 0 ? -1 : 1;
  const std::int64_t lo = xMajor ? b.left : b.top;
  const std::int64_t hi = (xMajor ? b.right : b.bottom) - 1;
  std::int64_t kFrom = 0;
  std::int64_t kTo = withEnd ? steps : steps - 1;
  if (dir > 0) {
    kFrom = std::max(kFrom, lo - m0);
    kTo = std::min(kTo, hi - m0);
  } else {
    kFrom = std::max(kFrom, m0 - hi);
    kTo = std::min(kTo, m0 - lo);
  }
  for (std::int64_t k = kFrom; k <= kTo; ++k) {
    const std::int64_t m = m0 + k * dir;
    const auto n = static_cast<std::int64_t>(
        n0 + floorDiv(Int128(2) * k * dn + steps, Int128(2) * steps));
    if (xMajor) {
      surface_.putColor(m, n, colour);
    } else {
      surface_.putColor(n, m, colour);
    }
  }
}

void Canvas::Rectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  std::int64_t l = std::min(x1, x2), r = std::max(x1, x2) - 1;
  std::int64_t t = std::min(y1, y2), btm = std::max(y1, y2) - 1;
  if (r < l || btm < t) return;
  const SurfaceBounds b = surface_.bounds();
  const std::int64_t rowFrom = std::max(t, b.top);
  const std::int64_t rowTo = std::min(btm, b.bottom - 1);
  for (std::int64_t y = rowFrom; y <= rowTo; ++y) {
    if (y == t || y == btm) {
      surface_.fillSpan(y, l, r, Pen.color);
      continue;
    }
    surface_.putColor(l, y, Pen.color);
    surface_.putColor(r, y, Pen.color);
    if (Brush.style == BrushStyle::bsSolid && r - l >= 2)
      surface_.fillSpan(y, l + 1, r - 1, Brush.color);
  }
}

void Canvas::Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  const std::int64_t l = std::min(x1, x2), r = std::max(x1, x2);
  const std::int64_t t = std::min(y1, y2), btm = std::max(y1, y2);
  if (r == l || btm == t) return;
  const SurfaceBounds b = surface_.bounds();
  const std::int64_t rowFrom = std::max(t, b.top);
  const std::int64_t rowTo = std::min(btm - 1, b.bottom - 1);
  for (std::int64_t y = rowFrom; y <= rowTo; ++y) {
    const Span row = ellipseSpan(y, l, t, r, btm);
    if (row.empty()) continue;
    const Span above = ellipseSpan(y - 1, l, t, r, btm);
    const Span below = ellipseSpan(y + 1, l, t, r, btm);
    // Inner pixels: inside the rows above and below and not at the row's ends.
    std::int64_t il = row.l + 1, ir = row.r - 1;
    if (above.empty() || below.empty()) {
      il = 1;
      ir = 0;
    } else {
      il = std::max({il, above.l, below.l});
      ir = std::min({ir, above.r, below.r});
    }
    if (il > ir) {
      surface_.fillSpan(y, row.l, row.r, Pen.color);
      continue;
    }
    surface_.fillSpan(y, row.l, il - 1, Pen.color);
    surface_.fillSpan(y, ir + 1, row.r, Pen.color);
    if (Brush.style == BrushStyle::bsSolid) surface_.fillSpan(y, il, ir, Brush.color);
  }
}

void Canvas::Polygon(std::span<const CanvasPoint> points) {
  if (points.empty()) return;
  const std::size_t n = points.size();
  if (Brush.style == BrushStyle::bsSolid && n >= 3) {
    std::int64_t top = points[0].Y, bottom = points[0].Y;
    for (const CanvasPoint& p : points) {
      top = std::min<std::int64_t>(top, p.Y);
      bottom = std::max<std::int64_t>(bottom, p.Y);
    }
    const SurfaceBounds b = surface_.bounds();
    const std::int64_t rowFrom = std::max(top, b.top);
    const std::int64_t rowTo = std::min(bottom, b.bottom - 1);
    std::vector<double> xs;
    xs.reserve(n);
    for (std::int64_t y = rowFrom; y <= rowTo; ++y) {
      xs.clear();
      for (std::size_t i = 0; i < n; ++i) {
        const CanvasPoint& p = points[i];
        const CanvasPoint& q = points[(i + 1) % n];
        if (p.Y == q.Y) continue;
        const std::int64_t ya = std::min(p.Y, q.Y), yb = std::max(p.Y, q.Y);
        if (y < ya || y >= yb) continue;  // half-open, so a shared vertex counts once
        xs.push_back(static_cast<double>(p.X) + static_cast<double>(y - p.Y) *
                                                    static_cast<double>(std::int64_t(q.X) - p.X) /
                                                    static_cast<double>(std::int64_t(q.Y) - p.Y));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        const double from = std::ceil(xs[k]);
        const double to = std::floor(xs[k + 1]);
        if (from > to) continue;
        // The doubles stay within the 32-bit coordinate range of the vertices.
        surface_.fillSpan(y, static_cast<std::int64_t>(from), static_cast<std::int64_t>(to),
                          Brush.color);
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const CanvasPoint& p = points[i];
    const CanvasPoint& q = points[(i + 1) % n];
    line(p.X, p.Y, q.X, q.Y, true, Pen.color);
  }
}

void Canvas::MoveTo(std::int32_t x, std::int32_t y) { penPos_ = {x, y}; }

void Canvas::LineTo(std::int32_t x, std::int32_t y) {
  line(penPos_.X, penPos_.Y, x, y, false, Pen.color);
  penPos_ = {x, y};
}

void Canvas::TextOut(std::int32_t x, std::int32_t y, std::u16string_view text) {
  const int s = glyphScale();
  const SurfaceBounds b = surface_.bounds();
  std::int64_t cellX = x;
  for (char16_t c : text) {
    if (cellX >= b.right) break;
    if (cellX + std::int64_t(kCellWidth) * s > b.left) {
      const Glyph& g = glyphFor(c, Font.lowerCase);
      for (int row = 0; row < kGlyphHeight; ++row) {
        for (int col = 0; col < kGlyphWidth; ++col) {
          if (((g[row] >> (kGlyphWidth - 1 - col)) & 1) == 0) continue;
          const std::int64_t px = cellX + std::int64_t(1 + col) * s;
          const std::int64_t py = std::int64_t(y) + std::int64_t(1 + row) * s;
          const std::int64_t rowFrom = std::max(py, b.top);
          const std::int64_t rowTo = std::min(py + s - 1, b.bottom - 1);
          for (std::int64_t r = rowFrom; r <= rowTo; ++r) surface_.fillSpan(r, px, px + s - 1, Font.color);
        }
      }
    }
    cellX += std::int64_t(kCellWidth) * s;
  }
}

std::int64_t Canvas::TextWidth(std::u16string_view text) const {
  return static_cast<std::int64_t>(text.size()) * kCellWidth * glyphScale();
}

}  // namespace zdl
