// The histogram chart of one parameter and record: a small bar chart per AOI
// (bars in the colours of the parameter's scale, over the same range), with
// the AOI's number, its pixel count and the range's ends.
#pragma once

#include <string_view>
#include <vector>

#include "analysis/Histogram.h"
#include "picture/ColorScale.h"
#include "picture/RgbImage.h"

namespace zdl::picture {

// Panels: 3 pixels per bin, 100 high, at most 4 per row.
inline constexpr int kHistPanelPlotWidth = 3 * analysis::kHistogramBins;
inline constexpr int kHistPanelPlotHeight = 100;

// The chart of histograms (one panel each, in order), titled title.
RgbImage renderHistogramChart(const std::vector<analysis::Histogram>& histograms,
                              const ColorScale& scale, std::string_view title);

}  // namespace zdl::picture
