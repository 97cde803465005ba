// The TIFF writer: page blocks with their IFDs, the IFD chain, list and file saves.
#include "tiffout/TiffWriter.h"

#include <algorithm>
#include <bit>
#include <array>
#include <unordered_set>
#include <vector>

#include "runtime/Bytes.h"
#include "runtime/Checked.h"
#include "runtime/Exception.h"
#include "stream/FileStream.h"
#include "tiffout/TiffStripRule.h"

namespace zdl {
namespace {

constexpr std::uint16_t kAscii = 2;
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kRational = 5;

constexpr std::uint16_t kTagNewSubfileType = 254;
constexpr std::uint16_t kTagImageWidth = 256;
constexpr std::uint16_t kTagImageLength = 257;
constexpr std::uint16_t kTagBitsPerSample = 258;
constexpr std::uint16_t kTagCompression = 259;
constexpr std::uint16_t kTagPhotometric = 262;
constexpr std::uint16_t kTagDocumentName = 269;
constexpr std::uint16_t kTagImageDescription = 270;
constexpr std::uint16_t kTagStripOffsets = 273;
constexpr std::uint16_t kTagSamplesPerPixel = 277;
constexpr std::uint16_t kTagRowsPerStrip = 278;
constexpr std::uint16_t kTagStripByteCounts = 279;
constexpr std::uint16_t kTagXResolution = 282;
constexpr std::uint16_t kTagYResolution = 283;
constexpr std::uint16_t kTagPageName = 285;
constexpr std::uint16_t kTagXPosition = 286;
constexpr std::uint16_t kTagYPosition = 287;
constexpr std::uint16_t kTagResolutionUnit = 296;
constexpr std::uint16_t kTagPageNumber = 297;

// TIFF offsets are unsigned 32-bit: no byte of the file may lie past this.
constexpr std::int64_t kMaxTiffSize = 0xFFFFFFFF;
constexpr const char* kSizeLimitText =
    "TIFF file would exceed 4 GiB (4294967295 bytes), the limit of its 32-bit offsets.";
constexpr const char* kChainLoopText = "TIFF IFD chain loops back on itself.";

struct IfdEntry {
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  std::uint32_t value;
};

// One write, checked: a short write sets the abort flag.
bool writeChecked(Stream& stream, const void* data, std::size_t n, bool& aborting) {
  if (stream.write(data, n) == n) return true;
  aborting = true;
  return false;
}

bool flushChecked(Stream& stream, bool& aborting) {
  if (stream.flush()) return true;
  aborting = true;
  return false;
}

// Sequential output of one page block. Without a stream it only counts, so
// that the same code that writes a page first measures where it would end.
class BlockWriter {
 public:
  BlockWriter(Stream* stream, std::int64_t pos, bool& aborting)
      : stream_(stream), pos_(pos), aborting_(aborting) {}

  // Position relative to the TIFF header.
  std::int64_t pos() const { return pos_; }
  std::uint32_t offset() const { return static_cast<std::uint32_t>(pos_); }

  bool put(const void* data, std::size_t n) {
    if (stream_ && !writeChecked(*stream_, data, n, aborting_)) return false;
    pos_ += static_cast<std::int64_t>(n);
    return true;
  }
  // Offsets that entries point at are even: pad an odd position with one 0.
  bool align() {
    if ((pos_ & 1) == 0) return true;
    const std::uint8_t zero = 0;
    return put(&zero, 1);
  }
  bool flush() { return !stream_ || flushChecked(*stream_, aborting_); }

  // The page's rows, top row first, each through one reused row buffer.
  bool putRows(const TiffPage& page) {
    const std::size_t rowBytes = static_cast<std::size_t>(page.width()) * 2;
    if (!stream_) {
      pos_ += static_cast<std::int64_t>(rowBytes) * page.height();
      return true;
    }
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (std::int32_t y = 0; y < page.height(); ++y) {
      const std::uint16_t* src = page.row(y);
      if (src && std::endian::native == std::endian::little) {
        // The samples in memory already are the little-endian bytes of the row.
        if (!put(src, rowBytes)) return false;
        continue;
      }
      if (src) {
        for (std::int32_t x = 0; x < page.width(); ++x)
          storeLE16(row.data() + 2 * static_cast<std::size_t>(x), src[x]);
      }
      if (!put(row.data(), rowBytes)) return false;
    }
    return true;
  }

 private:
  Stream* stream_;
  std::int64_t pos_;
  bool& aborting_;
};

// An ASCII entry: the text with its terminating 0, in the entry when it fits
// in 4 bytes, else written here (aligned) and pointed at.
bool addText(BlockWriter& out, std::vector<IfdEntry>& entries, std::uint16_t tag,
             const std::string& text) {
  if (text.empty()) return true;
  const std::size_t count = text.size() + 1;
  std::uint32_t value = 0;
  if (count <= 4) {
    for (std::size_t i = 0; i < text.size(); ++i)
      value |= std::uint32_t(static_cast<std::uint8_t>(text[i])) << (8 * i);
  } else {
    if (!out.align()) return false;
    value = out.offset();
    if (!out.put(text.c_str(), count)) return false;
  }
  entries.push_back({tag, kAscii, static_cast<std::uint32_t>(count), value});
  return true;
}

// A RATIONAL entry v/1, its 8 bytes written here (aligned). TIFF rationals are
// unsigned, so a negative value is written as 0.
bool addRational(BlockWriter& out, std::vector<IfdEntry>& entries, std::uint16_t tag,
                 std::int32_t v) {
  if (!out.align()) return false;
  entries.push_back({tag, kRational, 1, out.offset()});
  std::uint8_t bytes[8];
  storeLE32(bytes, static_cast<std::uint32_t>(std::max(v, 0)));
  storeLE32(bytes + 4, 1);
  return out.put(bytes, sizeof bytes);
}

bool putLongs(BlockWriter& out, const std::vector<std::uint32_t>& values) {
  std::vector<std::uint8_t> bytes(values.size() * 4);
  for (std::size_t i = 0; i < values.size(); ++i) storeLE32(bytes.data() + 4 * i, values[i]);
  return out.put(bytes.data(), bytes.size());
}

// SHORT values of PageNumber; -1 (unknown) and other values outside 0..65535
// are clamped into that range.
std::uint32_t shortValue(std::int32_t v) {
  return static_cast<std::uint32_t>(std::clamp<std::int32_t>(v, 0, 65535));
}

// Everything of a page that precedes its IFD, in file order, collecting the
// entries. False when a write fell short (the abort flag is then set).
bool writeBody(BlockWriter& out, const TiffPage& page, const TIOParamsVals& params,
               std::vector<IfdEntry>& entries) {
  entries.clear();
  // Resolution values (no EXIF block is ever written in their place).
  if (!addText(out, entries, kTagImageDescription, params.fTIFF_ImageDescription)) return false;
  if (!addRational(out, entries, kTagXResolution, params.fDpiX)) return false;
  if (!addRational(out, entries, kTagYResolution, params.fDpiY)) return false;
  entries.push_back({kTagResolutionUnit, kShort, 1, 2});

  // Format: always 16-bit greyscale, uncompressed, BlackIsZero.
  entries.push_back({kTagImageWidth, kLong, 1, static_cast<std::uint32_t>(page.width())});
  entries.push_back({kTagImageLength, kLong, 1, static_cast<std::uint32_t>(page.height())});
  entries.push_back({kTagBitsPerSample, kShort, 1, 16});
  entries.push_back({kTagCompression, kShort, 1, 1});
  entries.push_back({kTagPhotometric, kShort, 1, 1});
  if (!addText(out, entries, kTagDocumentName, params.fTIFF_DocumentName)) return false;

  // Pixel data, directly after what came before (an even position already,
  // every row being an even number of bytes).
  const TiffStrips strips = tiffStripLayout(page.height(), page.rowStride());
  const std::int64_t pixelStart = out.pos();
  if (!out.putRows(page)) return false;
  const std::int64_t stripBytes = std::int64_t(strips.rowsPerStrip) * page.width() * 2;
  const std::int64_t pixelBytes = std::int64_t(page.height()) * page.width() * 2;
  entries.push_back(
      {kTagRowsPerStrip, kLong, 1, static_cast<std::uint32_t>(strips.rowsPerStrip)});
  if (strips.count == 1) {
    entries.push_back({kTagStripOffsets, kLong, 1, static_cast<std::uint32_t>(pixelStart)});
    entries.push_back({kTagStripByteCounts, kLong, 1, static_cast<std::uint32_t>(pixelBytes)});
  } else {
    std::vector<std::uint32_t> offsets(static_cast<std::size_t>(strips.count));
    std::vector<std::uint32_t> counts(offsets.size());
    for (std::size_t s = 0; s < offsets.size(); ++s) {
      const std::int64_t begin = std::int64_t(s) * stripBytes;
      offsets[s] = static_cast<std::uint32_t>(pixelStart + begin);
      counts[s] = static_cast<std::uint32_t>(std::min(stripBytes, pixelBytes - begin));
    }
    if (!out.align()) return false;
    entries.push_back({kTagStripOffsets, kLong, static_cast<std::uint32_t>(strips.count),
                       out.offset()});
    if (!putLongs(out, offsets)) return false;
    if (!out.align()) return false;
    entries.push_back({kTagStripByteCounts, kLong, static_cast<std::uint32_t>(strips.count),
                       out.offset()});
    if (!putLongs(out, counts)) return false;
  }
  // Short writes of a buffered stream show here at the latest, before any IFD.
  if (!out.flush()) return false;

  entries.push_back({kTagSamplesPerPixel, kShort, 1, 1});
  if (!addText(out, entries, kTagPageName, params.fTIFF_PageName)) return false;
  if (params.fTIFF_XPos != 0 || params.fTIFF_YPos != 0) {
    if (!addRational(out, entries, kTagXPosition, params.fTIFF_XPos)) return false;
    if (!addRational(out, entries, kTagYPosition, params.fTIFF_YPos)) return false;
  }
  entries.push_back({kTagNewSubfileType, kLong, 1, 0});
  if (params.fTIFF_PageNumber > -1 || params.fTIFF_PageCount > -1)
    entries.push_back({kTagPageNumber, kShort, 2,
                       shortValue(params.fTIFF_PageNumber) |
                           shortValue(params.fTIFF_PageCount) << 16});
  return true;
}

std::vector<std::uint8_t> encodeIfd(std::vector<IfdEntry> entries, std::uint32_t next) {
  std::sort(entries.begin(), entries.end(),
            [](const IfdEntry& a, const IfdEntry& b) { return a.tag < b.tag; });
  std::vector<std::uint8_t> bytes(2 + 12 * entries.size() + 4);
  storeLE16(bytes.data(), static_cast<std::uint16_t>(entries.size()));
  std::uint8_t* p = bytes.data() + 2;
  for (const IfdEntry& e : entries) {
    storeLE16(p, e.tag);
    storeLE16(p + 2, e.type);
    storeLE32(p + 4, e.count);
    storeLE32(p + 8, e.value);
    p += 12;
  }
  storeLE32(p, next);
  return bytes;
}

std::int64_t ifdSize(std::size_t entries) { return 2 + 12 * std::int64_t(entries) + 4; }

// True when the TIFF at p0 starts with "II" (the version is not checked).
bool startsWithII(Stream& stream, std::int64_t p0) {
  stream.seek(p0);
  std::uint8_t b[4] = {};
  return stream.read(b, 4) >= 2 && b[0] == 0x49 && b[1] == 0x49;
}

// Reads the chain of the TIFF at p0: the header's link, then the next-IFD
// field of every IFD until a link of 0.
void readChain(Stream& stream, std::int64_t p0, std::vector<TiffChain::Link>& links) {
  links.clear();
  std::unordered_set<std::uint32_t> seen;
  std::int64_t at = 4;
  for (;;) {
    std::uint8_t link[4];
    stream.seek(p0 + at);
    stream.readBuffer(link, 4);
    const std::uint32_t value = loadLE32(link);
    links.push_back({at, value});
    if (value == 0) return;
    if (!seen.insert(value).second) throw EReadError(kChainLoopText);
    std::uint8_t count[2];
    stream.seek(p0 + value);
    stream.readBuffer(count, 2);
    at = std::int64_t(value) + ifdSize(loadLE16(count)) - 4;
  }
}

}  // namespace

std::int32_t WriteTiffPage(Stream& stream, bool append, const TiffPage& page, bool& fAborting,
                           TIOParamsVals& params, TiffChain* chain) {
  normaliseTiffParams(params);
  const std::int64_t p0 = stream.position();
  TiffChain local;
  std::vector<TiffChain::Link>& links = (chain ? *chain : local).links;

  std::size_t patch = 0;         // index of the link that will name the new IFD
  std::uint32_t successor = 0;   // what the new IFD's own link will hold
  std::int32_t result = 1;
  std::int64_t blockStart = 0;   // where the page's bytes begin (after the header)
  if (append) {
    if (!startsWithII(stream, p0)) {
      fAborting = true;
      return 0;
    }
    if (params.fTIFF_ImageIndex < 0) throwRangeError();
    if (links.empty()) readChain(stream, p0, links);
    const std::size_t ifds = links.size() - 1;
    patch = std::min(static_cast<std::size_t>(params.fTIFF_ImageIndex), ifds);
    successor = links[patch].value;
    result = checkedInt32(static_cast<std::int64_t>(links.size()));
    blockStart = stream.size() - p0;
  } else {
    links.clear();
  }

  // Measure the page first: nothing of it is written when it would not fit
  // below 4 GiB, so the pages before it stay a valid file.
  std::vector<IfdEntry> entries;
  {
    bool unused = false;
    BlockWriter dry(nullptr, append ? blockStart : 8, unused);
    writeBody(dry, page, params, entries);
    dry.align();
    if (dry.pos() + ifdSize(entries.size()) > kMaxTiffSize) throw EWriteError(kSizeLimitText);
  }

  BlockWriter out(&stream, blockStart, fAborting);
  stream.seek(p0 + blockStart);
  // A first page starts with 8 zero bytes where the header goes once the
  // page is complete; a page that fails leaves them 0, which no reader takes
  // for a TIFF header.
  const std::uint8_t placeholder[8] = {};
  if (!append && !out.put(placeholder, sizeof placeholder)) return result;
  if (!writeBody(out, page, params, entries) || !out.align()) {
    links.clear();
    return result;
  }
  // The IFD goes out and is flushed before the link that names it, so a short
  // write of the IFD leaves the chain ending at the previous, complete page.
  const std::uint32_t q = out.offset();
  const std::vector<std::uint8_t> ifd = encodeIfd(entries, append ? successor : 0);
  if (!out.put(ifd.data(), ifd.size()) || !out.flush()) {
    links.clear();
    return result;
  }
  const std::int64_t end = out.pos();
  const std::int64_t ownLink = end - 4;
  bool linked;
  if (append) {
    std::uint8_t link[4];
    storeLE32(link, q);
    stream.seek(p0 + links[patch].position);
    linked = writeChecked(stream, link, 4, fAborting);
  } else {
    std::uint8_t header[8] = {0x49, 0x49};
    storeLE16(header + 2, 42);
    storeLE32(header + 4, q);
    stream.seek(p0);
    linked = writeChecked(stream, header, 8, fAborting);
  }
  if (!linked || !flushChecked(stream, fAborting)) {
    links.clear();
    return result;
  }
  stream.seek(p0 + end);

  if (append) {
    links[patch].value = q;
    links.insert(links.begin() + static_cast<std::ptrdiff_t>(patch) + 1, {ownLink, successor});
  } else {
    links = {{4, q}, {ownLink, 0}};
  }
  return result;
}

void SaveToStreamTIFF(TiffPageList& list, Stream& stream, bool saveSelected, bool& fAborting) {
  fAborting = false;
  std::vector<std::int32_t> pages;
  for (std::int32_t i = 0; i < list.pageCount(); ++i)
    if (!saveSelected || list.isSelected(i)) pages.push_back(i);
  if (pages.empty()) return;

  const std::int64_t start = stream.position();
  // The chain this save writes, so that each page is linked without reading
  // the chain back from the stream.
  TiffChain chain;
  for (std::size_t n = 0; n < pages.size() && !fAborting; ++n) {
    TIOParamsVals& params = list.params(pages[n]);
    params.fTIFF_ImageIndex = static_cast<std::int32_t>(n);
    stream.seek(start);
    const TiffPage copy = list.page(pages[n]);
    WriteTiffPage(stream, n > 0, copy, fAborting, params, &chain);
  }
}

void SaveToFileTIFF(TiffPageList& list, const std::string& fileName, bool saveSelected,
                    bool& fAborting) {
  fAborting = false;
  FileStream file(fileName, File::Mode::Create);
  SaveToStreamTIFF(list, file, saveSelected, fAborting);
  if (!file.flush()) fAborting = true;
}

}  // namespace zdl
