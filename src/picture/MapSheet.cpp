// The overview sheet.
#include "picture/MapSheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zdl::picture {

namespace {
constexpr int kW = 640;
constexpr int kH = 480;
// Blocks of 4 x 4 pixels turn the 640 x 480 frame into the 160 x 120 thumbnail.
constexpr int kBlock = 4;
constexpr int kMargin = 8;
constexpr int kTitleHeight = 30;
constexpr int kLabelHeight = 14;
constexpr int kGap = 8;
constexpr int kBarArea = 110;
}  // namespace

std::vector<float> thumbnail(std::span<const float> plane) {
  // out starts as all NaN, so a plane shorter than a full frame gives a thumbnail with no values.
  std::vector<float> out(static_cast<std::size_t>(kThumbWidth) * kThumbHeight,
                         std::numeric_limits<float>::quiet_NaN());
  if (plane.size() < static_cast<std::size_t>(kW) * kH) return out;
  for (int ty = 0; ty < kThumbHeight; ++ty) {
    for (int tx = 0; tx < kThumbWidth; ++tx) {
      double sum = 0;
      int n = 0;
      for (int y = ty * kBlock; y < (ty + 1) * kBlock; ++y)
        for (int x = tx * kBlock; x < (tx + 1) * kBlock; ++x) {
          const float v = plane[static_cast<std::size_t>(y) * kW + x];
          if (!std::isnan(v)) {
            sum += v;
            ++n;
          }
        }
      // At least 8 of the block's 16 pixels must have a value. For example, 8 values give their
      // mean, while 7 give NaN. This rule also keeps n above 0 before the division.
      if (2 * n >= kBlock * kBlock)
        out[static_cast<std::size_t>(ty) * kThumbWidth + tx] = static_cast<float>(sum / n);
    }
  }
  return out;
}

int SheetLayout::thumbX(int i) const {
  // Thumbnails are spaced by their width plus the gap, and the column is i % columns.
  return kMargin + (i % columns) * (kThumbWidth + kGap);
}

int SheetLayout::thumbY(int i) const {
  // The row step includes the label band under each thumbnail.
  return kTitleHeight + (i / columns) * (kThumbHeight + kLabelHeight + kGap);
}

SheetLayout sheetLayout(int pages) {
  SheetLayout l;
  const int n = std::max(pages, 1);
  l.columns = std::min(n, kSheetColumns);
  l.rows = (n + l.columns - 1) / l.columns;
  // The trailing gap is dropped. For example, 3 pages give 3 columns and 1 row, gridWidth = 3 *
  // 168 - 8 = 496, width = 8 + 496 + 110 = 614, gridHeight = 142 - 8 = 134, and height = 30 + 134
  // + 8 = 172.
  const int gridWidth = l.columns * (kThumbWidth + kGap) - kGap;
  const int gridHeight = l.rows * (kThumbHeight + kLabelHeight + kGap) - kGap;
  l.width = kMargin + gridWidth + kBarArea;
  l.height = kTitleHeight + gridHeight + kMargin;
  // The bar ends above the last label row but is at least 60 tall. In the example, max(134 - 14 -
  // 10, 60) = 110, with the bar from y = 35.
  const int barHeight = std::max(gridHeight - kLabelHeight - 10, 60);
  l.bar = {kMargin + gridWidth + 14, kTitleHeight + 5, 20, barHeight};
  // The sheet grows when the 60-pixel minimum bar would reach past the grid. In the example, 35 +
  // 110 + 8 = 153 fits within 172.
  l.height = std::max(l.height, l.bar.y + barHeight + kMargin);
  return l;
}

RgbImage renderSheet(const std::vector<SheetPage>& pages, const ColorScale& scale,
                     std::string_view title) {
  const SheetLayout l = sheetLayout(static_cast<int>(pages.size()));
  RgbImage image(l.width, l.height, kWhiteRgb);
  drawText(image, kMargin, 6, title, kBlack, 2);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const int x0 = l.thumbX(static_cast<int>(i)), y0 = l.thumbY(static_cast<int>(i));
    const std::vector<float>& t = pages[i].thumb;
    for (int y = 0; y < kThumbHeight; ++y)
      for (int x = 0; x < kThumbWidth; ++x) {
        const std::size_t k = static_cast<std::size_t>(y) * kThumbWidth + x;
        // Entries missing from a short thumb are drawn as NaN, which is the scale's background.
        image.set(x0 + x, y0 + y, scale.color(k < t.size() ? t[k] : std::nanf("")));
      }
    // The label sits 2 pixels below its thumbnail, within the kLabelHeight band.
    drawText(image, x0, y0 + kThumbHeight + 2, pages[i].label, kBlack);
  }
  drawColorBar(image, scale, l.bar);
  return image;
}

}  // namespace zdl::picture
