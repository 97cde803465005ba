// Tests of the progress line.
#include "batch/ProgressText.h"

#include <gtest/gtest.h>

namespace zdl::batch {
namespace {

TEST(ProgressTextTest, BarFilesRateAndTimeLeft) {
  struct Case {
    std::size_t done, total;
    std::int64_t bytes;
    double fraction, elapsed;
    const char* text;
  };
  const Case cases[] = {
      {0, 40, 0, 0.0, 0.0, "[..........]  0/40 files  0.0 MB/s  --:-- left"},
      {12, 40, 300000000, 0.25, 2.0, "[##........]  12/40 files  150.0 MB/s  0:06 left"},
      {39, 40, 1000000, 0.5, 4000.0, "[#####.....]  39/40 files  0.0 MB/s  1:06:40 left"},
      {40, 40, 1000000, 1.0, 1.0, "[##########]  40/40 files  1.0 MB/s  0:00 left"},
  };
  for (const Case& c : cases) {
    ConvertProgress p;
    p.done = c.done;
    p.total = c.total;
    p.bytesWritten = c.bytes;
    p.fraction = c.fraction;
    p.elapsed = c.elapsed;
    EXPECT_EQ(progressText(p, 10), c.text);
  }
}

}  // namespace
}  // namespace zdl::batch
