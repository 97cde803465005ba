// The picture of one map page: a title line, the map at full size in the
// colours of its scale (pixels without a value in the scale's background),
// the AOIs outlined and numbered, and the colour bar to the right.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "analysis/AoiShape.h"
#include "picture/ColorBar.h"
#include "picture/ColorScale.h"
#include "picture/RgbImage.h"

namespace zdl::picture {

// Where the parts lie: the map's top left, and the colour bar's box.
inline constexpr int kPictureMapX = 0;
inline constexpr int kPictureMapY = 30;
inline constexpr int kPictureWidth = 640 + 110;
inline constexpr int kPictureHeight = kPictureMapY + 480;
inline constexpr BarBox kPictureBar{640 + 14, kPictureMapY + 20, 20, 440};

// The colours of an AOI's outline: its border pixels (those with a
// neighbour outside the AOI, left, right, above or below, or at the frame's
// edge) and, inside them, a second ring in white, so the outline shows on
// every colour.
inline constexpr Rgb kOutlineColor = kBlack;
inline constexpr Rgb kOutlineInnerColor = kWhiteRgb;

// plane: 640 x 480 values (NaN: no value). aois are outlined and numbered
// from 1 in their order; an empty list draws none. title is written in the
// top line.
RgbImage renderMapPicture(std::span<const float> plane, const ColorScale& scale,
                          const std::vector<analysis::Aoi>& aois, std::string_view title);

// Outlines and numbers the AOIs on image with the map's top left at (x0, y0).
void drawAoiOutlines(RgbImage& image, int x0, int y0, const std::vector<analysis::Aoi>& aois);

}  // namespace zdl::picture
