// The per-page parameter record of the TIFF writer, its enumerations and defaults.
#pragma once

#include <cstdint>
#include <string>

namespace zdl {

// Compression a page asks for. The writer produces uncompressed strips only;
// see normaliseTiffParams for how a request is resolved.
enum class TIOTIFFCompression : std::int32_t {
  ioTIFF_UNCOMPRESSED,
  ioTIFF_CCITT1D,
  ioTIFF_G3FAX1D,
  ioTIFF_G3FAX2D,
  ioTIFF_G4FAX,
  ioTIFF_LZW,
  ioTIFF_OLDJPEG,
  ioTIFF_JPEG,
  ioTIFF_PACKBITS,
  ioTIFF_ZIP,
  ioTIFF_DEFLATE,
};

// Photometric interpretation a page asks for.
enum class TIOTIFFPhotometInterpret : std::int32_t {
  ioTIFF_WHITEISZERO,
  ioTIFF_BLACKISZERO,
  ioTIFF_RGB,
  ioTIFF_RGBPALETTE,
  ioTIFF_TRANSPARENCYMASK,
  ioTIFF_CMYK,
  ioTIFF_YCBCR,
  ioTIFF_CIELAB,
};

enum class TIOByteOrder : std::int32_t { ioLittleEndian, ioBigEndian };

using enum TIOTIFFCompression;
using enum TIOTIFFPhotometInterpret;
using enum TIOByteOrder;

// One page's parameters. A page list creates each record with these defaults;
// the writer reads the fields listed below and rewrites fTIFF_Compression and
// fTIFF_PhotometInterpret (normaliseTiffParams). Texts are 8-bit strings.
struct TIOParamsVals {
  std::int32_t fBitsPerSample = 8;
  std::int32_t fSamplesPerPixel = 3;
  std::int32_t fWidth = 0;   // not consulted: the page's own size is written
  std::int32_t fHeight = 0;  // not consulted
  std::int32_t fDpiX = 0;    // XResolution as fDpiX/1
  std::int32_t fDpiY = 0;    // YResolution as fDpiY/1
  TIOTIFFCompression fTIFF_Compression = ioTIFF_UNCOMPRESSED;
  TIOTIFFPhotometInterpret fTIFF_PhotometInterpret = ioTIFF_RGB;
  std::int32_t fTIFF_ImageIndex = 0;  // where an appended page joins the IFD chain
  std::string fTIFF_DocumentName;      // written only when not empty
  std::string fTIFF_ImageDescription;  // written only when not empty
  std::string fTIFF_PageName;          // written only when not empty
  std::int32_t fTIFF_PageNumber = -1;  // PageNumber tag when either is > -1
  std::int32_t fTIFF_PageCount = -1;
  std::int32_t fTIFF_XPos = 0;  // XPosition / YPosition when not 0
  std::int32_t fTIFF_YPos = 0;
  TIOByteOrder fTIFF_ByteOrder = ioLittleEndian;  // not consulted: always little-endian
  bool fEXIF_HasEXIFData = false;  // not consulted: no EXIF block is written
};

}  // namespace zdl

namespace zdl {

// Resolves a record for the writer's only page format, 16-bit greyscale, and
// leaves the result in the record: fTIFF_PhotometInterpret becomes
// ioTIFF_BLACKISZERO (a 16-bit greyscale page counts as grey without looking
// at its samples) and fTIFF_Compression becomes ioTIFF_UNCOMPRESSED. The
// writer has no compressor, so LZW, PackBits and ZIP requests are resolved to
// uncompressed as well and the record says what the file holds.
void normaliseTiffParams(TIOParamsVals& params);

}  // namespace zdl
