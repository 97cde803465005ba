// Colour scales of the pictures: a colour map (fluor, viridis, grey) over a
// value range, with the colour of pixels that have no value.
#pragma once

#include <array>
#include <string_view>

#include "picture/RgbImage.h"

namespace zdl::picture {

enum class Colormap {
  Fluor,    // black at 0, through red, orange, yellow, green and blue, to violet
  Viridis,  // dark blue-violet through teal and green to yellow
  Grey,     // black to white
};

// "fluor", "viridis" or "grey"; OptionError "--colormap <name>: ..." otherwise.
Colormap parseColormap(std::string_view name);

// The map's colour at t in 0..1 (clamped).
Rgb colormapColor(Colormap map, double t);

class ColorScale {
 public:
  // Values min..max spread over the map's 256 steps. A range whose max is not
  // above min maps everything to its first step.
  ColorScale(Colormap map, double min, double max);

  double min() const { return min_; }
  double max() const { return max_; }
  Colormap colormap() const { return map_; }
  // The step of v: below min the first, at or above max the last.
  int step(double v) const;
  // The colour of v; NaN (no value) gets background().
  Rgb color(double v) const;
  Rgb stepColor(int step) const { return lut_[static_cast<std::size_t>(step)]; }
  // The colour of pixels without a value: white, or a pale blue for the grey
  // map, whose top is white.
  Rgb background() const;

 private:
  Colormap map_;
  double min_;
  double max_;
  double scale_;
  std::array<Rgb, 256> lut_;
};

}  // namespace zdl::picture
