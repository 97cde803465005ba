// Shape tests' helpers: paint an AOI on a fresh raster and derive the
// scanlines calcLines must produce from what was painted.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "graphics/Raster.h"
#include "range/TBereich.h"

namespace zdl::test {

inline constexpr std::uint32_t kColour = 0x00336699;

struct Painted {
  Raster raster{640, 480};
  std::size_t count = 0;
  bool at(int x, int y) const { return raster.colorAt(x, y) == kColour; }
};

// Paints the shape filled on a fresh raster, as calcLines has it painted.
inline std::unique_ptr<Painted> paint(TBereich& b) {
  auto p = std::make_unique<Painted>();
  Canvas canvas(p->raster);
  b.DrawOn(canvas, 1.0, u"", true);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) p->count += p->at(x, y);
  return p;
}

// The scanlines calcLines must derive from a painted raster: runs in the
// vertices' box, X2 one past each run unless the run reaches maxX.
inline std::vector<ThLine> expectedLines(const Painted& p, const TBereich& b) {
  std::vector<ThLine> lines;
  for (int y = std::max(b.minY(), 0); y <= std::min(b.maxY(), 479); ++y) {
    for (int x = std::max(b.minX(), 0); x <= std::min(b.maxX(), 639); ++x) {
      if (!p.at(x, y)) continue;
      // A run closes one past its end, but at maxX or the raster's last
      // column on the pixel itself.
      const int last = std::min(b.maxX(), 639);
      int end = x;
      while (end + 1 <= last && p.at(end + 1, y)) ++end;
      lines.push_back({y, x, end == last ? end : end + 1});
      x = end;
    }
  }
  return lines;
}

}  // namespace zdl::test
