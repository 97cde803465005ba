// Histograms of map values: bins at their edges, values outside the range,
// NaN, the AOI's pixels only, and the CSV lines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/AoiArea.h"
#include "analysis/Histogram.h"

namespace zdl::analysis {
namespace {

TEST(HistogramTest, BinsAndEdges) {
  Histogram h;
  h.min = 0.0;
  h.max = 1.0;
  struct Case {
    double v;
    int bin;
  };
  const Case cases[] = {{-5.0, 0},  {0.0, 0},   {0.0099, 0}, {0.01, 1},   {0.3, 30},
                        {0.29, 29}, {0.57, 57}, {0.999, 99}, {1.0, 99},   {7.0, 99},
                        {-0.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(h.bin(c.v), c.bin);
    // The bin's printed edges hold the value (the last one its upper edge too).
    if (c.v >= 0.0 && c.v < 1.0) {
      EXPECT_GE(c.v, h.edge(c.bin));
      EXPECT_LT(c.v, h.edge(c.bin + 1));
    }
  }
  Histogram inh;
  inh.min = -1.0;
  inh.max = 1.0;
  for (int k = 0; k <= 100; ++k) {
    const double e = inh.edge(k);
    EXPECT_EQ(inh.bin(e), std::min(k, 99)) << e;
  }
}

TEST(HistogramTest, CountsTheAoisPlantPixels) {
  std::vector<float> plane(640 * 480, std::nanf(""));
  for (int y = 100; y < 110; ++y)
    for (int x = 0; x < 640; ++x) plane[static_cast<std::size_t>(y) * 640 + x] = x < 320 ? 0.25f : 2.0f;
  const std::vector<std::uint8_t> area = aoiPixels({AoiShape::Rectangle, {{300, 0}, {339, 104}}});
  Histogram h;
  h.record = 3;
  h.aoi = 2;
  h.param = MapParameter::Yield;
  h.add(plane, area);
  EXPECT_EQ(h.total(), 40u * 5u);  // rows 100..104 of the AOI have values
  EXPECT_EQ(h.counts[25], 20u * 5u);
  EXPECT_EQ(h.counts[99], 20u * 5u);

  const std::string csv = histogramCsvRows(h);
  std::vector<std::string> lines;
  for (std::size_t a = 0, b; (b = csv.find('\n', a)) != std::string::npos; a = b + 1)
    lines.push_back(csv.substr(a, b - a));
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[0], "3,2,Y(II),0,0.01,0");
  EXPECT_EQ(lines[25], "3,2,Y(II),0.25,0.26,100");
  EXPECT_EQ(lines[99], "3,2,Y(II),0.99,1,100");
  EXPECT_EQ(histogramCsvHeader(), "record,aoi,param,bin_low,bin_high,count\n");
}

}  // namespace
}  // namespace zdl::analysis
