// The TIFF tag encoding shared by the writers: field types, tag numbers, IFD
// entries and the byte form of one IFD (little-endian, entries sorted by tag).
#pragma once

#include <cstdint>
#include <vector>

namespace zdl::tiff {

// Field types of TIFF 6.0.
inline constexpr std::uint16_t kByte = 1;
inline constexpr std::uint16_t kAscii = 2;
inline constexpr std::uint16_t kShort = 3;
inline constexpr std::uint16_t kLong = 4;
inline constexpr std::uint16_t kRational = 5;
inline constexpr std::uint16_t kFloat = 11;

inline constexpr std::uint16_t kTagNewSubfileType = 254;
inline constexpr std::uint16_t kTagImageWidth = 256;
inline constexpr std::uint16_t kTagImageLength = 257;
inline constexpr std::uint16_t kTagBitsPerSample = 258;
inline constexpr std::uint16_t kTagCompression = 259;
inline constexpr std::uint16_t kTagPhotometric = 262;
inline constexpr std::uint16_t kTagDocumentName = 269;
inline constexpr std::uint16_t kTagImageDescription = 270;
inline constexpr std::uint16_t kTagStripOffsets = 273;
inline constexpr std::uint16_t kTagSamplesPerPixel = 277;
inline constexpr std::uint16_t kTagRowsPerStrip = 278;
inline constexpr std::uint16_t kTagStripByteCounts = 279;
inline constexpr std::uint16_t kTagXResolution = 282;
inline constexpr std::uint16_t kTagYResolution = 283;
inline constexpr std::uint16_t kTagPageName = 285;
inline constexpr std::uint16_t kTagXPosition = 286;
inline constexpr std::uint16_t kTagYPosition = 287;
inline constexpr std::uint16_t kTagResolutionUnit = 296;
inline constexpr std::uint16_t kTagPageNumber = 297;
inline constexpr std::uint16_t kTagSampleFormat = 339;
// ImageJ's private tags: sizes of the metadata entries, then the entries.
inline constexpr std::uint16_t kTagIJMetadataByteCounts = 50838;
inline constexpr std::uint16_t kTagIJMetadata = 50839;

// Compression values.
inline constexpr std::uint16_t kCompressionNone = 1;
inline constexpr std::uint16_t kCompressionDeflate = 8;  // zlib stream per strip

// The last byte a TIFF with 32-bit offsets can address.
inline constexpr std::int64_t kMaxFileSize = 0xFFFFFFFF;
inline constexpr const char* kSizeLimitText =
    "TIFF file would exceed 4 GiB (4294967295 bytes), the limit of its 32-bit offsets.";

// One entry: tag, type, count and the 4-byte value field (the value itself
// when it fits in 4 bytes, left-aligned, else the offset of the values).
struct IfdEntry {
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  std::uint32_t value;
};

// Bytes of an IFD with n entries: count, entries, next-IFD offset.
inline constexpr std::int64_t ifdSize(std::size_t n) { return 2 + 12 * std::int64_t(n) + 4; }

// The IFD as bytes: the entry count, the entries sorted by tag (ascending),
// then next, the offset of the following IFD (0 for none).
std::vector<std::uint8_t> encodeIfd(std::vector<IfdEntry> entries, std::uint32_t next);

}  // namespace zdl::tiff
