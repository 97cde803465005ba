// The picture of one map page.
#include "picture/MapPicture.h"

#include <algorithm>
#include <string>

#include "analysis/AoiArea.h"

namespace zdl::picture {

namespace {
constexpr int kW = 640;
constexpr int kH = 480;
}  // namespace

void drawAoiOutlines(RgbImage& image, int x0, int y0, const std::vector<analysis::Aoi>& aois) {
  for (std::size_t k = 0; k < aois.size(); ++k) {
    // The mask is read as row y * 640 + x; a nonzero entry means the pixel belongs to the AOI.
    const std::vector<std::uint8_t> in = analysis::aoiPixels(aois[k]);
    // Positions outside the frame count as outside the AOI, so AOI pixels on the frame's edge
    // become border pixels.
    auto inside = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < kW && y < kH && in[static_cast<std::size_t>(y) * kW + x];
    };
    auto border = [&](int x, int y) {
      return inside(x, y) &&
             (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
    };
    // minX and minY are tracked separately, so the number goes at the top-left corner of the AOI's
    // bounding box, which need not be an AOI pixel itself.
    int minX = kW, minY = kH;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (!inside(x, y)) continue;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        if (border(x, y)) {
          image.set(x0 + x, y0 + y, kOutlineColor);
        } else if (border(x - 1, y) || border(x + 1, y) || border(x, y - 1) || border(x, y + 1)) {
          image.set(x0 + x, y0 + y, kOutlineInnerColor);
        }
      }
    }
    // The AOIs are numbered by list position from 1, so the numbers stay in order even when an
    // empty AOI is skipped.
    if (minX == kW) continue;  // an AOI without pixels has no place for its number
    const std::string number = std::to_string(k + 1);
    const int w = textWidth(number) + 2, h = textHeight() - 1;
    // A white box behind the number keeps it readable over the map and the outline.
    image.fill(x0 + minX + 2, y0 + minY + 2, w, h, kWhiteRgb);
    drawText(image, x0 + minX + 2, y0 + minY + 1, number, kBlack);
  }
}

RgbImage renderMapPicture(std::span<const float> plane, const ColorScale& scale,
                          const std::vector<analysis::Aoi>& aois, std::string_view title) {
  RgbImage image(kPictureWidth, kPictureHeight, kWhiteRgb);
  drawText(image, 8, 6, title, kBlack, 2);
  // Rows are drawn only while their start lies inside plane; rows beyond it keep the white
  // background.
  for (int y = 0; y < kH && static_cast<std::size_t>(y) * kW < plane.size(); ++y) {
    // The map is written directly into the row bytes at the map's offset, without per-pixel
    // clipping through set().
    std::uint8_t* row = image.row(kPictureMapY + y) + 3 * kPictureMapX;
    const float* values = plane.data() + static_cast<std::size_t>(y) * kW;
    for (int x = 0; x < kW; ++x) {
      const Rgb c = scale.color(values[x]);
      row[3 * x] = c.r;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.b;
    }
  }
  // The outlines are drawn after the map so they lie on top of it.
  drawAoiOutlines(image, kPictureMapX, kPictureMapY, aois);
  drawColorBar(image, scale, kPictureBar);
  return image;
}

}  // namespace zdl::picture
