// Parsing of AOI texts and grids, and the AOI objects built from them.
#include "analysis/AoiShape.h"

#include <charconv>

#include "frame/Bildfeld.h"
#include "range/TEllipseBereich.h"
#include "range/TPolygonBereich.h"
#include "range/TRectangleBereich.h"

namespace zdl::analysis {

namespace {

// The polygon AOI takes 3 to 99 vertices.
constexpr std::size_t kMinPolygonPoints = 3;
// parseAoi and checkAoi both enforce these bounds, so parsed and built polygons meet the same
// rule.
constexpr std::size_t kMaxPolygonPoints = 99;

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A decimal integer 0..limit, the whole text; false for anything else.
bool parseCoordinate(std::string_view text, int limit, int& value) {
  // At most 9 digits keeps the value below 10^9, inside int, so conversion cannot overflow; signs,
  // spaces and empty text fail the digit check. "007" gives 7; "640" with limit 639 gives false.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // The result is not checked: the loop above leaves only digits, so the conversion succeeds.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value <= limit;
}

// Every comma splits and empty pieces are kept: "1,,2" gives "1", "", "2", and "" gives one empty
// piece, which parseCoordinate then rejects.
std::vector<std::string_view> splitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

Aoi parseAoi(std::string_view text) {
  // The first colon separates the kind from the coordinates; kind names match case-sensitively.
  const auto colon = text.find(':');
  if (colon == std::string_view::npos)
    throw OptionError("AOI " + quoted(text) + ": expected rect:, ellipse: or poly: and coordinates");
  const std::string_view kind = text.substr(0, colon);
  Aoi aoi;
  if (kind == "rect") aoi.shape = AoiShape::Rectangle;
  else if (kind == "ellipse") aoi.shape = AoiShape::Ellipse;
  else if (kind == "poly") aoi.shape = AoiShape::Polygon;
  else
    throw OptionError("AOI " + quoted(text) + ": unknown shape " + quoted(kind) +
                      " (rect, ellipse or poly)");

  const std::vector<std::string_view> parts = splitCommas(text.substr(colon + 1));
  // An odd count fails first: "rect:1,2,3" has three parts.
  if (parts.size() % 2 != 0)
    throw OptionError("AOI " + quoted(text) + ": coordinates come in X,Y pairs");
  // "rect:10,20,30,40" gives 4 parts and n = 2 points.
  const std::size_t n = parts.size() / 2;
  if (aoi.shape == AoiShape::Polygon) {
    // 3 to 99 points means 6 to 198 numbers after the colon.
    if (n < kMinPolygonPoints || n > kMaxPolygonPoints)
      throw OptionError("AOI " + quoted(text) + ": a polygon needs 3 to 99 points");
  } else if (n != 2) {
    throw OptionError("AOI " + quoted(text) + ": needs two corners X1,Y1,X2,Y2");
  }
  for (std::size_t i = 0; i < n; ++i) {
    AoiPoint p;
    if (!parseCoordinate(parts[2 * i], kFrameWidth - 1, p.x))
      throw OptionError("AOI " + quoted(text) + ": x " + quoted(parts[2 * i]) +
                        " is not a whole number from 0 to 639");
    if (!parseCoordinate(parts[2 * i + 1], kFrameHeight - 1, p.y))
      throw OptionError("AOI " + quoted(text) + ": y " + quoted(parts[2 * i + 1]) +
                        " is not a whole number from 0 to 479");
    aoi.points.push_back(p);
  }
  return aoi;
}

GridSize parseGrid(std::string_view text) {
  // The first x or X splits the text; "10x" leaves an empty row part, which fails.
  const auto x = text.find_first_of("xX");
  GridSize g;
  const std::string message = "grid " + quoted(text) + ": expected CxR, C and R at least 1, C x R at most 100";
  if (x == std::string_view::npos) throw OptionError(message);
  // Each part is capped at 100 before multiplying, so the product stays at most 10000 and cannot
  // overflow; "10x10" passes, "11x10" (110) and "0x5" fail.
  if (!parseCoordinate(text.substr(0, x), kMaxAois, g.columns) ||
      !parseCoordinate(text.substr(x + 1), kMaxAois, g.rows) || g.columns < 1 || g.rows < 1 ||
      g.columns * g.rows > kMaxAois)
    throw OptionError(message);
  return g;
}

// Integer division shares out the remainder: 3 columns span 0..212, 213..425 and 426..639; each
// cell starts one past the previous end, so the cells cover every pixel once.
std::vector<Aoi> gridAois(GridSize grid) {
  std::vector<Aoi> out;
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) {
      Aoi s;
      s.shape = AoiShape::Rectangle;
      s.points = {{c * kFrameWidth / grid.columns, r * kFrameHeight / grid.rows},
                  {(c + 1) * kFrameWidth / grid.columns - 1, (r + 1) * kFrameHeight / grid.rows - 1}};
      out.push_back(s);
    }
  }
  return out;
}

Aoi wholeFrameAoi() {
  // Corners (0, 0) and (639, 479), the same rectangle as a 1x1 grid.
  return {AoiShape::Rectangle, {{0, 0}, {kFrameWidth - 1, kFrameHeight - 1}}};
}

// The point count is checked before the bounds, matching parseAoi's order.
void checkAoi(const Aoi& aoi, int number) {
  const std::string name = "AOI " + std::to_string(number);
  const std::size_t n = aoi.points.size();
  if (aoi.shape == AoiShape::Polygon) {
    if (n < kMinPolygonPoints || n > kMaxPolygonPoints)
      throw OptionError(name + ": a polygon needs 3 to 99 points");
  } else if (n != 2) {
    throw OptionError(name + ": needs two corners");
  }
  for (const AoiPoint& p : aoi.points)
    if (p.x < 0 || p.x >= kFrameWidth || p.y < 0 || p.y >= kFrameHeight)
      throw OptionError(name + ": point (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                        ") lies outside the frame (x 0 to 639, y 0 to 479)");
}

// Every AoiShape value assigns b in the switch, so the point loop below has an object to use.
std::unique_ptr<TBereich> makeBereich(const Aoi& aoi) {
  std::unique_ptr<TBereich> b;
  switch (aoi.shape) {
    case AoiShape::Rectangle: b = std::make_unique<TRectangleBereich>(); break;
    case AoiShape::Ellipse: b = std::make_unique<TEllipseBereich>(); break;
    case AoiShape::Polygon:
      // The polygon is given its vertex count up front, before any vertex is added.
      b = std::make_unique<TPolygonBereich>(static_cast<std::int32_t>(aoi.points.size()));
      break;
  }
  // The last vertex completes the shape and derives its scanlines.
  for (const AoiPoint& p : aoi.points) b->addPoint(p.x, p.y);
  // The caller owns the returned object.
  return b;
}

}  // namespace zdl::analysis
