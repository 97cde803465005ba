// Tests of ImageJ's description text and metadata block: golden bytes.
#include "tiffout/ImageJMetadata.h"

#include <gtest/gtest.h>

namespace zdl {
namespace {

TEST(ImageJMetadataTest, DescriptionNamesAStackWithItsDisplayRange) {
  // The page count appears twice, as images and as slices. Display-range bounds that are whole
  // numbers print with no decimal point, and a fraction such as 137.25 prints as it is.
  EXPECT_EQ(imagejDescription({6, 0, 1023}),
            "ImageJ=1.11a\nimages=6\nslices=6\nloop=false\nmin=0\nmax=1023\n");
  EXPECT_EQ(imagejDescription({2, -1, 137.25}),
            "ImageJ=1.11a\nimages=2\nslices=2\nloop=false\nmin=-1\nmax=137.25\n");
}

TEST(ImageJMetadataTest, BlockOfInfoAndLabelsInLittleEndianOrder) {
  // The info text goes in as UTF-8 and comes out as UTF-16LE. The two bytes of é become the single
  // code unit 0xE9, so "ié" takes 4 bytes.
  const IJMetadataBlock b = encodeIJMetadata("i\xC3\xA9", {"Fo", "F 1"});
  const std::vector<std::uint8_t> expected = {
      'J', 'I', 'J', 'I',            // magic "IJIJ", reversed
      'o', 'f', 'n', 'i', 1, 0, 0, 0,  // "info", one entry
      'l', 'b', 'a', 'l', 2, 0, 0, 0,  // "labl", two entries
      'i', 0, 0xE9, 0,               // "ié" in UTF-16LE
      'F', 0, 'o', 0,                // "Fo"
      'F', 0, ' ', 0, '1', 0,        // "F 1"
  };
  EXPECT_EQ(b.bytes, expected);
  // counts starts with the header length: 4 bytes of magic plus 8 per kind present, so 4 + 2 × 8 =
  // 20. Then comes one byte length per string, the info first and then each label in order.
  EXPECT_EQ(b.counts, (std::vector<std::uint32_t>{20, 4, 4, 6}));
}

TEST(ImageJMetadataTest, MissingKindsAreLeftOut) {
  const IJMetadataBlock labelsOnly = encodeIJMetadata("", {"Fo"});
  // With empty info only the label kind is written, so the header is 4 + 8 = 12 and the first type
  // tag at offset 4 is the reversed "labl". With no labels either, only the 4-byte magic remains.
  EXPECT_EQ(labelsOnly.counts, (std::vector<std::uint32_t>{12, 4}));
  EXPECT_EQ(std::string(labelsOnly.bytes.begin() + 4, labelsOnly.bytes.begin() + 8), "lbal");
  const IJMetadataBlock none = encodeIJMetadata("", {});
  EXPECT_EQ(none.counts, (std::vector<std::uint32_t>{4}));
}

}  // namespace
}  // namespace zdl
