// The colour bar and the pictures' text.
#include "picture/ColorBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/BitmapFont.h"
#include "graphics/Canvas.h"
#include "runtime/UString.h"

namespace zdl::picture {

Ticks niceTicks(double min, double max, int maxIntervals) {
  Ticks t;
  // The negated test also catches NaN ends; a range whose width is infinite has no usable step
  // either.
  if (!(max > min) || !std::isfinite(max - min)) {
    t.values.push_back(min);
    return t;
  }
  const double raw = (max - min) / std::max(maxIntervals, 1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = magnitude;
  // Takes the smallest of 1, 2, 5 or 10 times the power of ten that covers the raw interval; the
  // 1e-9 slack lets an exact match survive rounding. For 0..37 with 5 intervals, raw 7.4 gives
  // step 10.
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * magnitude;
    if (step >= raw * (1 - 1e-9)) break;
  }
  // The decimals follow the step's exponent: step 10 gives 0, step 0.05 gives 2.
  t.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  // Index of the first multiple of step at or above min; for 0..37 the ticks are 0, 10, 20, 30.
  const double first = std::ceil(min / step - 1e-9);
  for (double k = first;; k += 1.0) {
    const double v = k * step;
    if (v > max + step * 1e-9) break;
    // A zero that comes out as -0 is stored as +0.
    t.values.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
  }
  return t;
}

std::string formatNumber(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 12), v);
  std::string s = buf;
  for (char& c : s)
    if (c == ',') c = '.';  // whatever the process's numeric locale says
  // A result made only of '-', '0' and '.' is zero, so its sign is dropped: -0.001 with 2 decimals
  // gives "0.00".
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

void drawText(RgbImage& image, int x, int y, std::string_view utf8, Rgb colour, int scale) {
  Canvas canvas(image);
  canvas.Font.color = canvasColor(colour);
  // Font size 8 x scale makes the canvas draw glyphs at exactly scale times.
  canvas.Font.size = 8 * scale;
  canvas.Font.lowerCase = true;
  canvas.TextOut(x, y, fromUtf8(utf8));
}

int textWidth(std::string_view utf8, int scale) {
  // Counts UTF-16 units, one cell each.
  return static_cast<int>(fromUtf8(utf8).size()) * kCellWidth * scale;
}

int textHeight(int scale) { return kCellHeight * scale; }

int barRow(const ColorScale& scale, const BarBox& box, double v) {
  const double span = scale.max() - scale.min();
  // t is the fraction of the way down from the top: for 0..10 and height 101, v = 2.5 gives t =
  // 0.75 and row y + 75. An empty range puts every value on the bottom row.
  const double t = span > 0 ? std::clamp((scale.max() - v) / span, 0.0, 1.0) : 1.0;
  return box.y + static_cast<int>(std::lround(t * (box.height - 1)));
}

void drawColorBar(RgbImage& image, const ColorScale& scale, const BarBox& box) {
  const double span = scale.max() - scale.min();
  for (int r = 0; r < box.height; ++r) {
    const double t = box.height > 1 ? 1.0 - static_cast<double>(r) / (box.height - 1) : 1.0;
    // The top row's t = 1 maps to 256 and is clamped to the last colour step, 255; the bottom row
    // maps to 0.
    const Rgb c = scale.stepColor(std::min(255, static_cast<int>(t * 256.0)));
    image.fill(box.x, box.y + r, box.width, 1, c);
  }
  // The top and bottom frame rows are two pixels wider than the bar, so they also cover the
  // corners.
  image.fill(box.x - 1, box.y - 1, box.width + 2, 1, kBlack);
  image.fill(box.x - 1, box.y + box.height, box.width + 2, 1, kBlack);
  image.fill(box.x - 1, box.y, 1, box.height, kBlack);
  image.fill(box.x + box.width, box.y, 1, box.height, kBlack);

  const Ticks ticks = niceTicks(scale.min(), scale.max());
  const int labelX = box.x + box.width + 7;
  auto label = [&](double v, int decimals) {
    const int y = barRow(scale, box, v);
    // A 4-pixel tick just right of the frame, then the label 2 pixels further on, its top 4 pixels
    // above the tick row.
    image.fill(box.x + box.width + 1, y, 4, 1, kBlack);
    drawText(image, labelX, y - 4, formatNumber(v, decimals), kBlack);
  };
  for (double v : ticks.values) label(v, ticks.decimals);
  // The ends of a range that is not round themselves, when no tick is near.
  if (span > 0 && ticks.values.size() > 1) {
    const double step = ticks.values[1] - ticks.values[0];
    // For a range of 0..37 the last tick is 30; 37 lies 7 beyond it, more than 0.4 x 10, so 37
    // gets a label of its own with one more decimal, "37.0".
    if (scale.max() - ticks.values.back() > 0.4 * step) label(scale.max(), ticks.decimals + 1);
    if (ticks.values.front() - scale.min() > 0.4 * step) label(scale.min(), ticks.decimals + 1);
  }
}

}  // namespace zdl::picture
