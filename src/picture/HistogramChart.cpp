// The histogram chart.
#include "picture/HistogramChart.h"

#include <algorithm>
#include <string>

#include "picture/ColorBar.h"

namespace zdl::picture {

namespace {
constexpr int kMargin = 8;
constexpr int kTitleHeight = 30;
constexpr int kPanelColumns = 4;
// Each panel is the plot with a margin on both sides; the plot is 3 pixels per histogram bin.
constexpr int kPanelWidth = kHistPanelPlotWidth + 2 * kMargin;
// The panel height is 14 rows for the label line above the plot, the plot, 16 rows below it for
// the tick marks and their numbers, and a margin.
constexpr int kPanelHeight = 14 + kHistPanelPlotHeight + 16 + kMargin;
constexpr Rgb kAxis{90, 90, 90};
}  // namespace

RgbImage renderHistogramChart(const std::vector<analysis::Histogram>& histograms,
                              const ColorScale& scale, std::string_view title) {
  // Taking at least one panel means an empty list still gives a titled image one panel in size,
  // and columns is never 0 in the divisions below.
  const int n = std::max(static_cast<int>(histograms.size()), 1);
  const int columns = std::min(n, kPanelColumns);
  // Ceiling division. For example, 9 histograms give 4 columns and (9 + 3) / 4 = 3 rows.
  const int rows = (n + columns - 1) / columns;
  // The image widens beyond the panel grid when the title, drawn at size 2, is wider.
  const int width = std::max(columns * kPanelWidth + kMargin, textWidth(title, 2) + 2 * kMargin);
  RgbImage image(width, kTitleHeight + rows * kPanelHeight, kWhiteRgb);
  drawText(image, kMargin, 6, title, kBlack, 2);

  for (std::size_t i = 0; i < histograms.size(); ++i) {
    const analysis::Histogram& h = histograms[i];
    // Panel i lies in column i % columns and row i / columns, so panels fill rows left to right.
    const int px = kMargin + static_cast<int>(i % columns) * kPanelWidth;
    const int py = kTitleHeight + static_cast<int>(i / columns) * kPanelHeight;
    std::uint64_t top = 0;
    // top is the largest bin count; it scales every bar and appears in the label.
    for (std::uint64_t c : h.counts) top = std::max(top, c);
    drawText(image, px, py, "AOI " + std::to_string(h.aoi) + ": " + std::to_string(h.total()) +
                                " px, most " + std::to_string(top),
             kBlack);
    const int plotY = py + 14;
    const int base = plotY + kHistPanelPlotHeight;  // the axis row
    for (int k = 0; k < analysis::kHistogramBins; ++k) {
      const std::uint64_t c = h.counts[static_cast<std::size_t>(k)];
      if (c == 0) continue;
      // The bar height is c * height / top, done in integers with the multiplication first. For
      // example, top 400 and c 50 give 50 * 100 / 400 = 12 pixels. The minimum of 1 keeps a
      // non-empty bin visible.
      const int bar = std::max(1, static_cast<int>(c * kHistPanelPlotHeight / std::max<std::uint64_t>(top, 1)));
      // The bar is coloured at its bin's centre value, so a bar matches the colour that value has
      // on the map.
      const double centre = (h.edge(k) + h.edge(k + 1)) / 2;
      image.fill(px + 3 * k, base - bar, 3, bar, scale.color(centre));
    }
    image.fill(px, base, kHistPanelPlotWidth, 1, kAxis);
    const Ticks ticks = niceTicks(h.min, h.max, 4);
    for (double v : ticks.values) {
      // t places the tick in 0..1 along the range. A range whose max is not above min puts every
      // tick at the left end.
      const double t = h.max > h.min ? (v - h.min) / (h.max - h.min) : 0.0;
      const int x = px + static_cast<int>(t * (kHistPanelPlotWidth - 1) + 0.5);
      image.fill(x, base + 1, 1, 3, kAxis);
      const std::string text = formatNumber(v, ticks.decimals);
      const int tw = textWidth(text);
      // The label is centred under its tick but clamped so it stays within the plot's width.
      drawText(image, std::clamp(x - tw / 2, px, px + kHistPanelPlotWidth - tw), base + 4, text, kBlack);
    }
  }
  return image;
}

}  // namespace zdl::picture
