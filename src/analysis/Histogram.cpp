// Histograms of map values and their CSV lines.
#include "analysis/Histogram.h"

#include <algorithm>
#include <cmath>

#include "analysis/TextFormat.h"

namespace zdl::analysis {

// Multiplies before dividing by kHistogramBins, so k = 0 gives min and k = kHistogramBins gives
// max exactly; with min 0 and max 1, edge(37) is 0.37.
double Histogram::edge(int k) const { return min + (max - min) * k / kHistogramBins; }

int Histogram::bin(double v) const {
  // The negated test sends every value at or below min, and also NaN, to bin 0.
  if (!(v > min)) return 0;
  // Every value at or above max lands in the last bin, which is how that bin takes in its upper
  // edge.
  if (!(v < max)) return kHistogramBins - 1;
  // Gives the bin from the scaled position; the clamp keeps a rounding result inside 0 to
  // kHistogramBins - 1 before the edge check below corrects it by one.
  double k = std::floor((v - min) / (max - min) * kHistogramBins);
  int b = static_cast<int>(std::clamp(k, 0.0, double(kHistogramBins - 1)));
  // The printed edges decide: a value on an edge belongs to the bin above it.
  if (b + 1 < kHistogramBins && v >= edge(b + 1)) ++b;
  else if (b > 0 && v < edge(b)) --b;
  return b;
}

std::uint64_t Histogram::total() const {
  std::uint64_t n = 0;
  for (std::uint64_t c : counts) n += c;
  return n;
}

// Only the first min(plane, area) pixels are looked at; a pixel is counted when its area flag is
// non-zero and its value is not NaN.
void Histogram::add(std::span<const float> plane, std::span<const std::uint8_t> area) {
  const std::size_t n = std::min(plane.size(), area.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!area[i] || std::isnan(plane[i])) continue;
    ++counts[static_cast<std::size_t>(bin(plane[i]))];
  }
}

std::string histogramCsvHeader() { return "record,aoi,param,bin_low,bin_high,count\n"; }

// The record, AOI and parameter prefix is built once; each row prints edge(k) and edge(k + 1), so
// a bin's high edge is the same text as the next bin's low edge.
std::string histogramCsvRows(const Histogram& h) {
  std::string out;
  const std::string prefix = std::to_string(h.record) + ',' + std::to_string(h.aoi) + ',' +
                             csvField(mapParameterInfo(h.param).name) + ',';
  for (int k = 0; k < kHistogramBins; ++k) {
    out += prefix + formatG6(h.edge(k)) + ',' + formatG6(h.edge(k + 1)) + ',' +
           std::to_string(h.counts[static_cast<std::size_t>(k)]) + '\n';
  }
  return out;
}

}  // namespace zdl::analysis
