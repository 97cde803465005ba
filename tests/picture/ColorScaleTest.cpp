// Colour maps and the value-to-colour scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "analysis/AoiShape.h"
#include "picture/ColorScale.h"

namespace zdl::picture {
namespace {

// Per-channel tolerance; each difference is taken as an int before abs, so it may be negative.
void expectNear(Rgb got, Rgb want, int tolerance) {
  EXPECT_LE(std::abs(got.r - want.r), tolerance) << int(got.r) << " " << int(want.r);
  EXPECT_LE(std::abs(got.g - want.g), tolerance) << int(got.g) << " " << int(want.g);
  EXPECT_LE(std::abs(got.b - want.b), tolerance) << int(got.b) << " " << int(want.b);
}

TEST(ColorScaleTest, ColourMapsAtTheirStops) {
  // fluor: black, red, orange, yellow, green, blue, violet.
  EXPECT_EQ(colormapColor(Colormap::Fluor, 0.0), (Rgb{0, 0, 0}));
  // The seven Fluor stops sit at sixths of the range.
  EXPECT_EQ(colormapColor(Colormap::Fluor, 1.0 / 6), (Rgb{220, 0, 0}));
  EXPECT_EQ(colormapColor(Colormap::Fluor, 3.0 / 6), (Rgb{255, 230, 0}));
  EXPECT_EQ(colormapColor(Colormap::Fluor, 4.0 / 6), (Rgb{0, 190, 40}));
  EXPECT_EQ(colormapColor(Colormap::Fluor, 1.0), (Rgb{170, 40, 230}));
  // viridis at its ends and middle, as published: (68,1,84), (33,145,140), (253,231,37).
  expectNear(colormapColor(Colormap::Viridis, 0.0), {68, 1, 84}, 4);
  expectNear(colormapColor(Colormap::Viridis, 0.5), {33, 145, 140}, 4);
  expectNear(colormapColor(Colormap::Viridis, 1.0), {253, 231, 37}, 4);
  EXPECT_EQ(colormapColor(Colormap::Grey, 0.5), (Rgb{128, 128, 128}));
  // An input above 1 is clamped to the top of the map.
  EXPECT_EQ(colormapColor(Colormap::Grey, 7.0), (Rgb{255, 255, 255}));  // clamped
}

TEST(ColorScaleTest, ValuesToSteps) {
  // Grey from -1 to 1: the steps run 0..255, the mid value 0.0 gives 128, and values outside the
  // range clamp to the ends.
  const ColorScale s(Colormap::Grey, -1.0, 1.0);
  EXPECT_EQ(s.step(-5.0), 0);
  EXPECT_EQ(s.step(-1.0), 0);
  EXPECT_EQ(s.step(0.0), 128);
  EXPECT_EQ(s.step(1.0), 255);
  EXPECT_EQ(s.step(1e300), 255);
  EXPECT_EQ(s.color(-1.0), (Rgb{0, 0, 0}));
  EXPECT_EQ(s.color(1.0), (Rgb{255, 255, 255}));
  // NaN gets the background colour instead of any step.
  EXPECT_EQ(s.color(std::nan("")), s.background());
  EXPECT_NE(s.background(), s.color(1.0));
  // The Fluor background is white, which differs from both ends of the map.
  EXPECT_EQ(ColorScale(Colormap::Fluor, 0, 1).background(), (Rgb{255, 255, 255}));
  // With min == max, every value gives step 0.
  const ColorScale flat(Colormap::Fluor, 2.0, 2.0);
  EXPECT_EQ(flat.step(3.0), 0);
}

TEST(ColorScaleTest, Names) {
  EXPECT_EQ(parseColormap("fluor"), Colormap::Fluor);
  EXPECT_EQ(parseColormap("viridis"), Colormap::Viridis);
  EXPECT_EQ(parseColormap("grey"), Colormap::Grey);
  // An unknown name throws OptionError, whose message lists the accepted names.
  try {
    parseColormap("jet");
    ADD_FAILURE();
  } catch (const analysis::OptionError& e) {
    EXPECT_STREQ(e.what(), "--colormap jet: unknown colour map (fluor, viridis, grey)");
  }
}

}  // namespace
}  // namespace zdl::picture
