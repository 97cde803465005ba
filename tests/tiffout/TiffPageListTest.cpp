// Tests of TiffPageList: defaults of new records, copies, selection, indexes.
#include "tiffout/TiffPageList.h"

#include <gtest/gtest.h>

#include "runtime/Exception.h"

namespace zdl {
namespace {

TEST(TiffPageListTest, AppendCreatesDefaultParametersAndSharesSamples) {
  std::shared_ptr<std::uint16_t[]> frame(new std::uint16_t[640 * 480]());
  TiffPageList list;
  EXPECT_EQ(list.pageCount(), 0);
  // appendPage returns the index of the new page, counting from 0.
  EXPECT_EQ(list.appendPage(TiffPage(640, 480, frame, 640 * 480)), 0);
  EXPECT_EQ(list.appendPage(TiffPage(640, 480, frame, 640 * 480)), 1);
  EXPECT_EQ(list.pageCount(), 2);
  // Two pages and no private copy: the list holds references to one buffer.
  EXPECT_EQ(frame.use_count(), 3);
  EXPECT_EQ(list.page(1).samples().get(), frame.get());

  // A new page's parameters default to 8-bit RGB with 3 samples, page number and count -1,
  // little-endian order and no EXIF data. A 16-bit greyscale page must therefore set bits and
  // samples itself.
  const TIOParamsVals& p = list.params(1);
  EXPECT_EQ(p.fBitsPerSample, 8);
  EXPECT_EQ(p.fSamplesPerPixel, 3);
  EXPECT_EQ(p.fDpiX, 0);
  EXPECT_EQ(p.fDpiY, 0);
  EXPECT_EQ(p.fTIFF_Compression, ioTIFF_UNCOMPRESSED);
  EXPECT_EQ(p.fTIFF_PhotometInterpret, ioTIFF_RGB);
  EXPECT_EQ(p.fTIFF_PageNumber, -1);
  EXPECT_EQ(p.fTIFF_PageCount, -1);
  EXPECT_EQ(p.fTIFF_XPos, 0);
  EXPECT_TRUE(p.fTIFF_ImageDescription.empty());
  EXPECT_EQ(p.fTIFF_ByteOrder, ioLittleEndian);
  EXPECT_FALSE(p.fEXIF_HasEXIFData);

  // params gives a writable reference that belongs to one page, so changing page 0 leaves page 1
  // at its default.
  list.params(0).fBitsPerSample = 16;
  EXPECT_EQ(list.params(0).fBitsPerSample, 16);
  EXPECT_EQ(list.params(1).fBitsPerSample, 8);
}

TEST(TiffPageListTest, Selection) {
  TiffPageList list;
  list.appendPage(TiffPage(1, 1));
  list.appendPage(TiffPage(1, 1));
  // Pages start unselected, and selecting one page does not change another.
  EXPECT_FALSE(list.isSelected(0));
  list.setSelected(1, true);
  EXPECT_FALSE(list.isSelected(0));
  EXPECT_TRUE(list.isSelected(1));
}

TEST(TiffPageListTest, IndexOutsideTheListIsAListError) {
  TiffPageList list;
  list.appendPage(TiffPage(1, 1));
  // In a one-page list, both -1 and 1 fall outside. The message carries the bad index, and page
  // and setSelected throw the same EListError.
  for (std::int32_t i : {-1, 1}) {
    const std::string message =
        "Listenindex überschreitet das Maximum (" + std::to_string(i) + ")";
    try {
      list.params(i);
      ADD_FAILURE();
    } catch (const EListError& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_THROW(list.page(i), EListError);
    EXPECT_THROW(list.setSelected(i, true), EListError);
  }
}

}  // namespace
}  // namespace zdl
