// Tests of TiffPage: shared samples, size checks, rows and stride.
#include "tiffout/TiffPage.h"

#include <gtest/gtest.h>

#include "runtime/Exception.h"

namespace zdl {
namespace {

TEST(TiffPageTest, SharesTheBufferItIsGivenAndCopiesShareIt) {
  std::shared_ptr<std::uint16_t[]> frame(new std::uint16_t[12]());
  for (int i = 0; i < 12; ++i) frame[i] = static_cast<std::uint16_t>(100 + i);
  // A 4 × 3 page over 12 samples. The copy shares the buffer rather than duplicating it, so three
  // owners hold it: frame, page and copy.
  const TiffPage page(4, 3, frame, 12);
  const TiffPage copy = page;
  EXPECT_EQ(copy.samples().get(), frame.get());
  EXPECT_EQ(frame.use_count(), 3);
  EXPECT_EQ(copy.row(0), frame.get());
  // Rows lie width samples apart in the buffer, so row 2, column 1 is sample 2 × 4 + 1 = 9, which
  // holds 109.
  EXPECT_EQ(copy.row(2)[1], 109);
}

TEST(TiffPageTest, PageWithoutBufferHasNoRows) {
  // A page built from a size alone has no samples, so row gives null even for a row inside the
  // height.
  const TiffPage page(640, 480);
  EXPECT_EQ(page.width(), 640);
  EXPECT_EQ(page.height(), 480);
  EXPECT_EQ(page.samples(), nullptr);
  EXPECT_EQ(page.row(479), nullptr);
}

TEST(TiffPageTest, RowStrideIsPaddedTo32Bits) {
  // The stride is the row's bytes at 2 per sample, rounded up to a multiple of 4. So 640 gives
  // 1,280, 3 gives 6 rounded to 8, and 1 gives 2 rounded to 4.
  EXPECT_EQ(TiffPage(640, 1).rowStride(), 1280);
  EXPECT_EQ(TiffPage(3, 1).rowStride(), 8);
  EXPECT_EQ(TiffPage(1, 1).rowStride(), 4);
}

TEST(TiffPageTest, RejectsBadSizes) {
  std::shared_ptr<std::uint16_t[]> small(new std::uint16_t[11]());
  struct Case {
    std::int32_t w, h;
    std::size_t available;
    const char* message;
  };
  // A width or height below 1 is a range error, as is 4 × 3 needing 12 samples when only 11 are
  // given. 65536 × 65536 overflows before the sample count is compared, so it throws the overflow
  // error instead.
  const Case cases[] = {
      {0, 480, 0, "Fehler bei Bereichsprüfung"},
      {640, -1, 0, "Fehler bei Bereichsprüfung"},
      {4, 3, 11, "Fehler bei Bereichsprüfung"},
      {65536, 65536, 11, "Integerüberlauf"},
  };
  for (const Case& c : cases) {
    try {
      TiffPage page(c.w, c.h, small, c.available);
      ADD_FAILURE() << c.w << " x " << c.h << " accepted";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.message) << c.w << " x " << c.h;
    }
  }
  // A 4 × 2 page needs only 8 of the 11 samples, so rows 0 and 1 exist and row 2 or -1 throws
  // ERangeError.
  const TiffPage page(4, 2, small, 11);
  EXPECT_THROW(page.row(2), ERangeError);
  EXPECT_THROW(page.row(-1), ERangeError);
}

}  // namespace
}  // namespace zdl
