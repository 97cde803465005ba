// The colour maps and the value-to-colour scale.
#include "picture/ColorScale.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/AoiShape.h"

namespace zdl::picture {

namespace {

// A colour map stop: its position t in 0..1 and its red, green and blue.
struct Stop {
  double t;
  double r, g, b;
};

// The false-colour scale of imaging fluorometry, stops evenly spaced.
constexpr Stop kFluor[] = {
    {0.0 / 6, 0, 0, 0},       {1.0 / 6, 220, 0, 0},    {2.0 / 6, 255, 130, 0},
    {3.0 / 6, 255, 230, 0},   {4.0 / 6, 0, 190, 40},   {5.0 / 6, 0, 90, 255},
    {6.0 / 6, 170, 40, 230},
};

std::uint8_t channel(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

Rgb fluor(double t) {
  // Interpolates linearly between the first stop at or above t and the stop before it: t = 0.25
  // lies halfway from 1/6 to 2/6 and gives red 238, green 65, blue 0.
  for (std::size_t i = 1; i < std::size(kFluor); ++i) {
    if (t <= kFluor[i].t) {
      const Stop& a = kFluor[i - 1];
      const Stop& b = kFluor[i];
      const double u = (t - a.t) / (b.t - a.t);
      return {channel(a.r + (b.r - a.r) * u), channel(a.g + (b.g - a.g) * u),
              channel(a.b + (b.b - a.b) * u)};
    }
  }
  // Reached only for t above the last stop.
  const Stop& last = kFluor[std::size(kFluor) - 1];
  return {channel(last.r), channel(last.g), channel(last.b)};
}

// Viridis as a polynomial of degree 6 per channel, fitted to the published
// colour map (within about 1% of it).
Rgb viridis(double t) {
  static constexpr double c[7][3] = {
      {0.2777273272234177, 0.005407344544966578, 0.3340998053353061},
      {0.1050930431085774, 1.404613529898575, 1.384590162594685},
      {-0.3308618287255563, 0.214847559468213, 0.09509516302823659},
      {-4.634230498983486, -5.799100973351585, -19.33244095627987},
      {6.228269936347081, 14.17993336680509, 56.69055260068105},
      {4.776384997670288, -13.74514537774601, -65.35303263337234},
      {-5.435455855934631, 4.645852612178535, 26.3124352495832},
  };
  double v[3];
  for (int k = 0; k < 3; ++k) {
    double acc = c[6][k];
    // Horner evaluation from the degree-6 coefficient down, then scaled from 0..1 to 0..255 and
    // clamped by channel().
    for (int i = 5; i >= 0; --i) acc = acc * t + c[i][k];
    v[k] = acc * 255.0;
  }
  return {channel(v[0]), channel(v[1]), channel(v[2])};
}

}  // namespace

Colormap parseColormap(std::string_view name) {
  // Names match exactly, case included.
  if (name == "fluor") return Colormap::Fluor;
  if (name == "viridis") return Colormap::Viridis;
  if (name == "grey") return Colormap::Grey;
  throw analysis::OptionError("--colormap " + std::string(name) +
                              ": unknown colour map (fluor, viridis, grey)");
}

Rgb colormapColor(Colormap map, double t) {
  // NaN counts as 0 and other values are clamped, so every map sees only 0..1.
  t = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0);
  switch (map) {
    case Colormap::Fluor: return fluor(t);
    case Colormap::Viridis: return viridis(t);
    case Colormap::Grey: {
      const std::uint8_t g = channel(t * 255.0);
      return {g, g, g};
    }
  }
  // Reached only for a value outside the enumeration.
  return kBlack;
}

ColorScale::ColorScale(Colormap map, double min, double max)
    : map_(map), min_(min), max_(max), scale_(max > min ? 256.0 / (max - min) : 0.0) {
  // The table samples the map at i / 255, so entries 0 and 255 are its two ends.
  for (int i = 0; i < 256; ++i) lut_[static_cast<std::size_t>(i)] = colormapColor(map, i / 255.0);
}

int ColorScale::step(double v) const {
  const double s = (v - min_) * scale_;
  // Values below min and NaN (whose comparison fails) give step 0; max itself gives s = 256 and so
  // the last step. For 0..10, v = 5 gives step 128.
  if (!(s >= 0.0)) return 0;
  if (s >= 255.0) return 255;
  return static_cast<int>(s);
}

Rgb ColorScale::color(double v) const {
  if (std::isnan(v)) return background();
  return lut_[static_cast<std::size_t>(step(v))];
}

Rgb ColorScale::background() const {
  // On the grey map NaN shows as a light blue, which has unequal channels unlike every grey; on
  // the other maps it shows as white.
  return map_ == Colormap::Grey ? Rgb{200, 220, 245} : kWhiteRgb;
}

}  // namespace zdl::picture
