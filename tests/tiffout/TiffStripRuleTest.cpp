// Tests of the strip rule.
#include "tiffout/TiffStripRule.h"

#include <gtest/gtest.h>

namespace zdl {
namespace {

TEST(TiffStripRuleTest, Table) {
  struct Case {
    std::int32_t height;
    std::int64_t stride;
    std::int32_t strips, rows;
  };
  const Case cases[] = {
      {480, 1280, 1, 480},        // the converter's page: 614,400 bytes, one strip
      {1, 4, 1, 1},               // smallest page
      {409, 1280, 1, 409},        // 523,520 bytes: below one strip's worth
      {820, 1280, 2, 410},        // 1,049,600 bytes: two strips exactly
      {1000, 2000, 4, 333},       // 3 strips of 333 rows, one more for the last row
      {7, 300000, 7, 1},          // 4 strips by the plain rule, but 1 row each needs 7
      {3, 2000000, 3, 1},         // rows wider than a strip: one row per strip
  };
  for (const Case& c : cases) {
    const TiffStrips s = tiffStripLayout(c.height, c.stride);
    EXPECT_EQ(s.count, c.strips) << c.height << " rows of " << c.stride;
    EXPECT_EQ(s.rowsPerStrip, c.rows) << c.height << " rows of " << c.stride;
  }
}

}  // namespace
}  // namespace zdl
