// AOI shapes as values: rectangles, ellipses and polygons in frame pixels,
// their text form ("rect:", "ellipse:", "poly:"), the grid of equal
// rectangles, and the AOI objects built from them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "range/TBereich.h"

namespace zdl::analysis {

// An option value the caller gave that cannot be used (a malformed AOI text,
// too many AOIs, a reference AOI that does not exist): the text names what is
// wrong. zdl reports it on one line and exits with 2.
class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The set holds at most this many AOIs.
inline constexpr int kMaxAois = 100;

enum class AoiShape { Rectangle, Ellipse, Polygon };

struct AoiPoint {
  int x = 0;
  int y = 0;
  bool operator==(const AoiPoint&) const = default;
};

struct Aoi {
  AoiShape shape = AoiShape::Rectangle;
  // Rectangle and ellipse: two opposite corners (of the bounding box);
  // polygon: its 3 to 99 vertices in order.
  std::vector<AoiPoint> points;
  bool operator==(const Aoi&) const = default;
};

// Parses "rect:X1,Y1,X2,Y2", "ellipse:X1,Y1,X2,Y2" or "poly:X1,Y1,...": the
// coordinates are decimal integers in frame pixels, x 0..639 and y 0..479.
// OptionError names what is wrong.
Aoi parseAoi(std::string_view text);

struct GridSize {
  int columns = 0;
  int rows = 0;
  bool operator==(const GridSize&) const = default;
};

// Parses "CxR" (also "CXR"): C and R at least 1, C x R at most kMaxAois.
GridSize parseGrid(std::string_view text);

// The C x R equal rectangles covering the whole 640 x 480 frame, row by row
// from the top, left to right within a row. Column i spans x from
// i * 640 / C to (i + 1) * 640 / C - 1 (integer division), rows likewise.
std::vector<Aoi> gridAois(GridSize grid);

// The rectangle of the whole frame, the AOI used when none is given.
Aoi wholeFrameAoi();

// OptionError "AOI <number>: ..." unless the shape has the points its kind
// needs (two corners; a polygon 3 to 99 vertices), all inside the frame. A
// parsed AOI always passes; shapes built by a caller are checked with it.
void checkAoi(const Aoi& aoi, int number);

// The AOI object of a shape, its scanlines derived.
std::unique_ptr<TBereich> makeBereich(const Aoi& aoi);

}  // namespace zdl::analysis
