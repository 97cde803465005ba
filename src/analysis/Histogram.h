// Histograms of map values per AOI: 100 bins over a value range, values
// below it in the first bin and above it in the last (which includes its
// upper edge), pixels without a value (NaN) not counted; and their CSV form.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "analysis/MapParameter.h"

namespace zdl::analysis {

inline constexpr int kHistogramBins = 100;

struct Histogram {
  std::int32_t record = 0;  // 0 for the header's parameters
  std::int32_t aoi = 0;     // number from 1
  MapParameter param = MapParameter::FvFm;
  double min = 0.0;
  double max = 1.0;
  std::array<std::uint64_t, kHistogramBins> counts{};

  // The lower edge of bin k (k = 100 gives the upper edge of the last bin).
  double edge(int k) const;
  // The bin of a value that is not NaN.
  int bin(double v) const;
  std::uint64_t total() const;
  // Counts the values of plane (640 x 480) at the pixels flagged in area.
  void add(std::span<const float> plane, std::span<const std::uint8_t> area);
};

// "record,aoi,param,bin_low,bin_high,count" and a line end.
std::string histogramCsvHeader();
// One line per bin: record, AOI, the parameter's name, the bin's edges (6
// significant digits) and its count; lines end in LF.
std::string histogramCsvRows(const Histogram& h);

}  // namespace zdl::analysis
