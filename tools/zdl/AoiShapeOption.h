// AOIs given on zdl's command line: "rect:", "ellipse:" and "poly:" aoiOptions,
// the --grid of equal rectangles, and the AOI objects built from them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "range/TBereich.h"

namespace zdl::cli {

// A command-line mistake: zdl reports its text on one line and exits with 2.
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

struct AoiOption {
  AoiShape shape = AoiShape::Rectangle;
  // Rectangle and ellipse: two opposite corners (of the bounding box);
  // polygon: its 3 to 99 vertices in order.
  std::vector<AoiPoint> points;
  bool operator==(const AoiOption&) const = default;
};

// Parses "rect:X1,Y1,X2,Y2", "ellipse:X1,Y1,X2,Y2" or "poly:X1,Y1,...": the
// coordinates are decimal integers in frame pixels, x 0..639 and y 0..479.
// OptionError names what is wrong.
AoiOption parseAoiOption(std::string_view text);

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
std::vector<AoiOption> gridAois(GridSize grid);

// The rectangle of the whole frame, the AOI used when none is given.
AoiOption wholeFrameAoi();

// The AOI object of a option, its scanlines derived.
std::unique_ptr<TBereich> makeBereich(const AoiOption& option);

}  // namespace zdl::cli
