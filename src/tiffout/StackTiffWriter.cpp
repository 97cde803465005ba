// The streaming stack writer: plain page blocks or an ImageJ stack.
#include "tiffout/StackTiffWriter.h"

#include <bit>
#include <stdexcept>

#include "frame/Bildfeld.h"
#include "runtime/Bytes.h"
#include "runtime/Checked.h"
#include "runtime/Exception.h"
#include "tiffout/ImageJMetadata.h"
#include "tiffout/TiffTags.h"

namespace zdl {

using namespace tiff;

namespace {

// A 16-bit page takes two bytes per pixel, so this is the plain block's pixel size and the one
// strip's byte count.
constexpr std::uint32_t kPageBytes = 2 * kFramePixels;  // a 16-bit page
// Plain page block: two resolutions of 8 bytes, the pixels, a 13-entry IFD.
constexpr std::int64_t kPlainIfdAt = 16 + kPageBytes;
// With 13 entries, ifdSize gives 2 + 156 + 4 = 162 bytes. Each block is therefore 16 + kPageBytes
// + 162 bytes long.
constexpr std::int64_t kPlainBlock = kPlainIfdAt + ifdSize(13);

// The 8 skips the file header. Page k's block begins after k whole blocks, so k = 2 begins at 8 +
// 2 x kPlainBlock.
std::int64_t plainBlockStart(std::int64_t k) { return 8 + kPlainBlock * k; }

// The file may reach exactly kMaxFileSize bytes; any end beyond that throws. Callers pass the end
// a write would reach, so the check runs before any byte of it goes out.
void checkLimit(std::int64_t end) {
  if (end > kMaxFileSize) throw EWriteError(kSizeLimitText);
}

// The entries every page of both formats has, for one strip; float pages
// say so in SampleFormat (3: IEEE floating point).
std::vector<IfdEntry> pageEntries(std::uint16_t compression, std::uint32_t offset,
                                  std::uint32_t bytes, StackSamples samples = StackSamples::UInt16) {
  // These ten entries are shared by both formats; a float page adds SampleFormat as the eleventh.
  // Plain pages add their three resolution entries to make 13.
  const bool isFloat = samples == StackSamples::Float32;
  std::vector<IfdEntry> entries = {{kTagNewSubfileType, kLong, 1, 0},
                                   {kTagImageWidth, kLong, 1, kFrameWidth},
                                   {kTagImageLength, kLong, 1, kFrameHeight},
                                   {kTagBitsPerSample, kShort, 1, isFloat ? 32u : 16u},
                                   {kTagCompression, kShort, 1, compression},
                                   {kTagPhotometric, kShort, 1, 1},  // BlackIsZero
                                   {kTagStripOffsets, kLong, 1, offset},
                                   {kTagSamplesPerPixel, kShort, 1, 1},
                                   {kTagRowsPerStrip, kLong, 1, kFrameHeight},
                                   {kTagStripByteCounts, kLong, 1, bytes}};
  if (isFloat) entries.push_back({kTagSampleFormat, kShort, 1, 3});
  return entries;
}

// Copies n raw bytes; finish passes size + 1 so the description's terminating 0 is copied too.
void appendBytes(std::vector<std::uint8_t>& to, const void* data, std::size_t n) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  to.insert(to.end(), p, p + n);
}

// Parity is taken from the absolute file position, base plus the block so far, not from the block
// alone. base is end_, which can be odd after compressed strips.
void alignTo2(std::vector<std::uint8_t>& block, std::int64_t base) {
  if ((base + static_cast<std::int64_t>(block.size())) & 1) block.push_back(0);
}

}  // namespace

StackTiffWriter::StackTiffWriter(Stream& out, StackFormat format, StackCompression compression,
                                 std::int64_t plannedPages, StackSamples samples)
    : out_(out), format_(format), compression_(compression), plannedPages_(plannedPages),
      samples_(samples) {
  // Float stacks are refused for plain, so every float page goes to addImageJPage.
  if (format == StackFormat::Plain && compression != StackCompression::None)
    throw std::invalid_argument("the plain format is uncompressed");
  if (format == StackFormat::Plain && samples != StackSamples::UInt16)
    throw std::invalid_argument("the plain format holds 16-bit pages");
  // Only a deflate writer gets a compressor; addImageJPage compresses exactly when one exists.
  if (compression == StackCompression::Deflate) compressor_ = std::make_unique<DeflateCompressor>();
  // "II" marks little-endian; bytes 4 to 7 stay 0 unless set just below.
  std::uint8_t header[8] = {0x49, 0x49};
  storeLE16(header + 2, 42);
  // Plain: the first IFD's place is known; ImageJ: 0 until finish writes it,
  // so that an unfinished file is no TIFF to any reader.
  if (format == StackFormat::Plain) storeLE32(header + 4, static_cast<std::uint32_t>(8 + kPlainIfdAt));
  // Writing always starts at position 0 with end_ at 0, so end_ equals the stream position and can
  // serve as a strip offset.
  out_.seek(0);
  put(header, sizeof header);
}

StackTiffWriter::~StackTiffWriter() = default;

// end_ grows only by what passes through put. finish's final link write bypasses put, so it does
// not move end_.
void StackTiffWriter::put(const void* data, std::size_t n) {
  out_.writeBuffer(data, n);
  end_ += static_cast<std::int64_t>(n);
}

// Float pages hold four bytes per pixel, 16-bit pages two.
std::uint32_t StackTiffWriter::pageBytes() const {
  return samples_ == StackSamples::Float32 ? 4 * kFramePixels : kPageBytes;
}

void StackTiffWriter::addPage(const float* values) {
  if (samples_ != StackSamples::Float32) throw std::invalid_argument("a 16-bit stack");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(values);
  // On a little-endian machine the floats in memory already are the file's bytes. Otherwise each
  // value's bit pattern is stored little-endian into swapped_, which is reused from page to page.
  if constexpr (std::endian::native != std::endian::little) {
    swapped_.resize(4 * kFramePixels);
    for (std::size_t n = 0; n < kFramePixels; ++n)
      storeLE32(swapped_.data() + 4 * n, std::bit_cast<std::uint32_t>(values[n]));
    bytes = swapped_.data();
  }
  addImageJPage(bytes);
}

void StackTiffWriter::addPage(const std::uint16_t* pixels) {
  if (samples_ != StackSamples::UInt16) throw std::invalid_argument("a float stack");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
  if constexpr (std::endian::native != std::endian::little) {
    swapped_.resize(kPageBytes);
    for (std::size_t n = 0; n < kFramePixels; ++n) storeLE16(swapped_.data() + 2 * n, pixels[n]);
    bytes = swapped_.data();
  }
  // Only this overload can reach the plain format.
  if (format_ == StackFormat::Plain) addPlainPage(bytes);
  else addImageJPage(bytes);
}

void StackTiffWriter::addPlainPage(const std::uint8_t* bytes) {
  const std::int64_t k = pages();
  // Pages pages() and plannedPages_ are both counts, so page k is valid only for k below
  // plannedPages_.
  if (k >= plannedPages_) throwRangeError();
  const std::int64_t b = plainBlockStart(k);
  // The whole block is checked, so a page that would not fit writes nothing.
  checkLimit(b + kPlainBlock);
  // Two RATIONALs, X at offset 0 and Y at offset 8 of the block. Each has a zero numerator and a
  // denominator of 1, stored at bytes 4 and 12.
  std::uint8_t resolutions[16] = {};
  storeLE32(resolutions + 4, 1);
  storeLE32(resolutions + 12, 1);
  put(resolutions, sizeof resolutions);
  put(bytes, kPageBytes);
  std::vector<IfdEntry> entries =
      pageEntries(kCompressionNone, static_cast<std::uint32_t>(b + 16), kPageBytes);
  // These entries point at the two rationals just written at b and b + 8. ResolutionUnit 2 means
  // inch.
  entries.push_back({kTagXResolution, kRational, 1, static_cast<std::uint32_t>(b)});
  entries.push_back({kTagYResolution, kRational, 1, static_cast<std::uint32_t>(b + 8)});
  entries.push_back({kTagResolutionUnit, kShort, 1, 2});
  // Past the limit the link is never used: that page fails before it is written.
  const std::uint32_t next =
      k + 1 < plannedPages_ ? static_cast<std::uint32_t>(plainBlockStart(k + 1) + kPlainIfdAt) : 0;
  // encodeIfd sorts by tag, so the order of the pushes above does not matter.
  const std::vector<std::uint8_t> ifd = encodeIfd(std::move(entries), next);
  put(ifd.data(), ifd.size());
  // The strip is recorded only to count pages; plain finish does not read offsets.
  strips_.push_back({static_cast<std::uint32_t>(b + 16), kPageBytes});
}

void StackTiffWriter::addImageJPage(const std::uint8_t* bytes) {
  const std::uint8_t* data = bytes;
  std::size_t n = pageBytes();
  if (compressor_) {
    // The compressor is always fed the raw page size.
    const std::vector<std::uint8_t>& packed = compressor_->compress(bytes, pageBytes());
    data = packed.data();
    n = packed.size();
  }
  // The check uses the compressed size, before anything is written.
  checkLimit(end_ + static_cast<std::int64_t>(n));
  // The offset is taken before put advances end_, so strips lie contiguous in page order.
  strips_.push_back({static_cast<std::uint32_t>(end_), static_cast<std::uint32_t>(n)});
  put(data, n);
}

void StackTiffWriter::finish(const StackMetadata& metadata) {
  if (format_ == StackFormat::Plain) {
    // Every plain IFD and link is already written; only the page count is left to check.
    if (pages() != plannedPages_) throwRangeError();
    return;
  }
  // Without a page there would be no IFD for the header to name.
  if (pages() == 0) throwRangeError();
  // Everything from here on is collected in block and written once at base. Each position is
  // therefore base + block.size() at the moment it is taken.
  const std::int64_t base = end_;
  std::vector<std::uint8_t> block;
  alignTo2(block, base);

  const std::string description = imagejDescription({pages(), metadata.displayMin,
                                                     metadata.displayMax});
  const std::uint32_t descriptionAt = static_cast<std::uint32_t>(base + block.size());
  // The count of size + 1 includes the 0, and the ImageDescription entry uses the same count.
  appendBytes(block, description.c_str(), description.size() + 1);

  std::vector<std::string> labels = metadata.labels;
  // encodeIJMetadata gets exactly one label per page. Labels past the page count are dropped and
  // missing ones become empty strings.
  labels.resize(static_cast<std::size_t>(pages()));
  const IJMetadataBlock ij = encodeIJMetadata(metadata.info, labels);
  alignTo2(block, base);
  // The counts are LONGs, placed on an even offset. The metadata bytes follow directly after them.
  const std::uint32_t countsAt = static_cast<std::uint32_t>(base + block.size());
  for (std::uint32_t c : ij.counts) {
    std::uint8_t v[4];
    storeLE32(v, c);
    appendBytes(block, v, 4);
  }
  const std::uint32_t metadataAt = static_cast<std::uint32_t>(base + block.size());
  appendBytes(block, ij.bytes.data(), ij.bytes.size());

  alignTo2(block, base);
  const std::int64_t firstIfd = base + static_cast<std::int64_t>(block.size());
  const std::uint16_t compression =
      compression_ == StackCompression::Deflate ? kCompressionDeflate : kCompressionNone;
  // Every IFD but the first has the same size, so each one's place is known.
  const std::size_t entriesPerPage = pageEntries(compression, 0, 0, samples_).size();
  // The first IFD has three more entries than the others. For 16-bit pages that is 13 entries (162
  // bytes) against 10 (126 bytes); float pages get 14 and 11.
  const std::int64_t firstSize = ifdSize(entriesPerPage + 3);
  const std::int64_t otherSize = ifdSize(entriesPerPage);
  // This is the end of the last IFD, checked before any of the tail is written.
  checkLimit(firstIfd + firstSize + otherSize * (pages() - 1));
  for (std::int64_t k = 0; k < pages(); ++k) {
    const Strip& s = strips_[static_cast<std::size_t>(k)];
    std::vector<IfdEntry> entries = pageEntries(compression, s.offset, s.bytes, samples_);
    if (k == 0) {
      entries.push_back({kTagImageDescription, kAscii,
                         static_cast<std::uint32_t>(description.size() + 1), descriptionAt});
      entries.push_back({kTagIJMetadataByteCounts, kLong,
                         static_cast<std::uint32_t>(ij.counts.size()), countsAt});
      entries.push_back({kTagIJMetadata, kByte, static_cast<std::uint32_t>(ij.bytes.size()),
                         metadataAt});
    }
    // IFD k + 1 begins after the first IFD and k others. With 16-bit pages, IFD 2 begins at
    // firstIfd + 162 + 126.
    const std::int64_t nextAt = firstIfd + firstSize + otherSize * k;
    const std::uint32_t next = k + 1 < pages() ? static_cast<std::uint32_t>(nextAt) : 0;
    const std::vector<std::uint8_t> ifd = encodeIfd(std::move(entries), next);
    appendBytes(block, ifd.data(), ifd.size());
  }
  // The tail goes out in a single write, after which end_ is the file's end.
  put(block.data(), block.size());

  // The header's link last: until here the file names no IFD.
  std::uint8_t link[4];
  storeLE32(link, static_cast<std::uint32_t>(firstIfd));
  out_.seek(4);
  // The stream is moved back to end_ so that it stands at the end of the file.
  out_.writeBuffer(link, sizeof link);
  out_.seek(end_);
}

}  // namespace zdl
