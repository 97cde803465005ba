// The colour bar of a picture: the scale's colours from its top value down to
// its bottom value, framed, with tick marks and labels at round values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "picture/ColorScale.h"
#include "picture/RgbImage.h"

namespace zdl::picture {

struct Ticks {
  std::vector<double> values;  // ascending
  int decimals = 0;            // digits after the point that tell them apart
};

// Multiples of a step of 1, 2 or 5 x 10^k within min..max, the step chosen so
// that there are at most maxIntervals of them across the range. An empty
// range gives its one value.
Ticks niceTicks(double min, double max, int maxIntervals = 5);
// v with that many decimals and "." as the decimal point ("-0" is "0").
std::string formatNumber(double v, int decimals);

// Text in the pictures' font (the bitmap font at size 8 x scale, lower case
// drawn as such), its top left at (x, y).
void drawText(RgbImage& image, int x, int y, std::string_view utf8, Rgb colour, int scale = 1);
int textWidth(std::string_view utf8, int scale = 1);
// Height of a line of text at scale: the font's cell.
int textHeight(int scale = 1);

struct BarBox {
  int x = 0, y = 0;  // top left of the coloured part
  int width = 0, height = 0;
};

// The bar inside box (the top row max, the bottom row min), a black frame
// one pixel outside it, and to its right a black tick mark and label at each
// nice tick, plus a label at either end when no tick lies near it.
void drawColorBar(RgbImage& image, const ColorScale& scale, const BarBox& box);
// The row of box at which value v lies (v clamped into the range).
int barRow(const ColorScale& scale, const BarBox& box, double v);

}  // namespace zdl::picture
