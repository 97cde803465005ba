// Tests of the normalisation of a page's parameter record.
#include "tiffout/TIOParamsVals.h"

#include <gtest/gtest.h>

namespace zdl {
namespace {

// All 24 combinations of six compressions and four photometric interpretations come out
// uncompressed and black-is-zero. Bits per sample and samples per pixel keep their values of 16
// and 1.
TEST(TIOParamsValsTest, NormalisationGivesUncompressedBlackIsZero) {
  const TIOTIFFCompression compressions[] = {ioTIFF_UNCOMPRESSED, ioTIFF_G4FAX, ioTIFF_LZW,
                                             ioTIFF_JPEG,         ioTIFF_PACKBITS, ioTIFF_ZIP};
  const TIOTIFFPhotometInterpret photometrics[] = {ioTIFF_WHITEISZERO, ioTIFF_RGB, ioTIFF_CMYK,
                                                   ioTIFF_BLACKISZERO};
  for (TIOTIFFCompression c : compressions) {
    for (TIOTIFFPhotometInterpret p : photometrics) {
      TIOParamsVals params;
      params.fTIFF_Compression = c;
      params.fTIFF_PhotometInterpret = p;
      params.fBitsPerSample = 16;
      params.fSamplesPerPixel = 1;
      normaliseTiffParams(params);
      EXPECT_EQ(params.fTIFF_Compression, ioTIFF_UNCOMPRESSED);
      EXPECT_EQ(params.fTIFF_PhotometInterpret, ioTIFF_BLACKISZERO);
      EXPECT_EQ(params.fBitsPerSample, 16);
      EXPECT_EQ(params.fSamplesPerPixel, 1);
    }
  }
}

}  // namespace
}  // namespace zdl
