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
#include "tiffout/TiffTags.h"

namespace zdl {
namespace {

using namespace tiff;

constexpr const char* kChainLoopText = "TIFF IFD chain loops back on itself.";

// Sequential output of one page block, and the one link or header write that
// joins it to the chain. Without a stream it only counts, so that the same
// code that writes a page first measures where it would end. The first write
// or flush that falls short marks the writer failed; it writes nothing after
// that, so a failed page never gets an IFD or a link.
class BlockWriter {
 public:
  // Positions are relative to the TIFF header, which stands at p0 in stream;
  // the stream's position must be p0 + pos.
  BlockWriter(Stream* stream, std::int64_t p0, std::int64_t pos)
      : stream_(stream), p0_(p0), pos_(pos) {}

  bool failed() const { return failed_; }
  std::int64_t pos() const { return pos_; }
  std::uint32_t offset() const { return static_cast<std::uint32_t>(pos_); }

  void put(const void* data, std::size_t n) {
    if (failed_) return;
    if (stream_ && stream_->write(data, n) != n) failed_ = true;
    else pos_ += static_cast<std::int64_t>(n);
  }
  void put(const std::vector<std::uint8_t>& bytes) { put(bytes.data(), bytes.size()); }
  // Offsets that entries point at are even: pad an odd position with one 0.
  void align() {
    if ((pos_ & 1) == 0) return;
    const std::uint8_t zero = 0;
    put(&zero, 1);
  }
  void flush() {
    if (!failed_ && stream_ && !stream_->flush()) failed_ = true;
  }
  // Writes bytes at position `at` without moving the block's own position.
  void putAt(std::int64_t at, const std::vector<std::uint8_t>& bytes) {
    if (failed_ || !stream_) return;
    stream_->seek(p0_ + at);
    if (stream_->write(bytes.data(), bytes.size()) != bytes.size()) failed_ = true;
  }

  // The page's rows, top row first, each through one reused row buffer.
  void putRows(const TiffPage& page) {
    const std::size_t rowBytes = static_cast<std::size_t>(page.width()) * 2;
    if (!stream_) {
      pos_ += static_cast<std::int64_t>(rowBytes) * page.height();
      return;
    }
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (std::int32_t y = 0; y < page.height() && !failed_; ++y) {
      const std::uint16_t* src = page.row(y);
      if (src && std::endian::native == std::endian::little) {
        // The samples in memory already are the little-endian bytes of the row.
        put(src, rowBytes);
        continue;
      }
      if (src) {
        for (std::int32_t x = 0; x < page.width(); ++x)
          storeLE16(row.data() + 2 * static_cast<std::size_t>(x), src[x]);
      }
      put(row.data(), rowBytes);
    }
  }

 private:
  Stream* stream_;
  std::int64_t p0_;
  std::int64_t pos_;
  bool failed_ = false;
};

// An ASCII entry: the text with its terminating 0, in the entry when it fits
// in 4 bytes, else written here (aligned) and pointed at.
void addText(BlockWriter& out, std::vector<IfdEntry>& entries, std::uint16_t tag,
             const std::string& text) {
  if (text.empty()) return;
  const std::size_t count = text.size() + 1;
  std::uint32_t value = 0;
  if (count <= 4) {
    for (std::size_t i = 0; i < text.size(); ++i)
      value |= std::uint32_t(static_cast<std::uint8_t>(text[i])) << (8 * i);
  } else {
    out.align();
    value = out.offset();
    out.put(text.c_str(), count);
  }
  entries.push_back({tag, kAscii, static_cast<std::uint32_t>(count), value});
}

// A RATIONAL entry v/1, its 8 bytes written here (aligned). TIFF rationals are
// unsigned, so a negative value is written as 0.
void addRational(BlockWriter& out, std::vector<IfdEntry>& entries, std::uint16_t tag,
                 std::int32_t v) {
  out.align();
  entries.push_back({tag, kRational, 1, out.offset()});
  std::uint8_t bytes[8];
  storeLE32(bytes, static_cast<std::uint32_t>(std::max(v, 0)));
  storeLE32(bytes + 4, 1);
  out.put(bytes, sizeof bytes);
}

void putLongs(BlockWriter& out, const std::vector<std::uint32_t>& values) {
  std::vector<std::uint8_t> bytes(values.size() * 4);
  for (std::size_t i = 0; i < values.size(); ++i) storeLE32(bytes.data() + 4 * i, values[i]);
  out.put(bytes);
}

// SHORT values of PageNumber; -1 (unknown) and other values outside 0..65535
// are clamped into that range.
std::uint32_t shortValue(std::int32_t v) {
  return static_cast<std::uint32_t>(std::clamp<std::int32_t>(v, 0, 65535));
}

// Everything of a page that precedes its IFD, in file order, collecting the
// entries, and the alignment that puts the IFD on an even offset. After a
// short write the rest is skipped (the writer has failed).
void writeBody(BlockWriter& out, const TiffPage& page, const TIOParamsVals& params,
               std::vector<IfdEntry>& entries) {
  entries.clear();
  // Resolution values (no EXIF block is ever written in their place).
  addText(out, entries, kTagImageDescription, params.fTIFF_ImageDescription);
  addRational(out, entries, kTagXResolution, params.fDpiX);
  addRational(out, entries, kTagYResolution, params.fDpiY);
  entries.push_back({kTagResolutionUnit, kShort, 1, 2});

  // Format: always 16-bit greyscale, uncompressed, BlackIsZero.
  entries.push_back({kTagImageWidth, kLong, 1, static_cast<std::uint32_t>(page.width())});
  entries.push_back({kTagImageLength, kLong, 1, static_cast<std::uint32_t>(page.height())});
  entries.push_back({kTagBitsPerSample, kShort, 1, 16});
  entries.push_back({kTagCompression, kShort, 1, 1});
  entries.push_back({kTagPhotometric, kShort, 1, 1});
  addText(out, entries, kTagDocumentName, params.fTIFF_DocumentName);

  // Pixel data, directly after what came before (an even position already,
  // every row being an even number of bytes).
  const TiffStrips strips = tiffStripLayout(page.height(), page.rowStride());
  const std::int64_t pixelStart = out.pos();
  out.putRows(page);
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
    out.align();
    entries.push_back({kTagStripOffsets, kLong, static_cast<std::uint32_t>(strips.count),
                       out.offset()});
    putLongs(out, offsets);
    out.align();
    entries.push_back({kTagStripByteCounts, kLong, static_cast<std::uint32_t>(strips.count),
                       out.offset()});
    putLongs(out, counts);
  }
  // Short writes of a buffered stream show here at the latest, before any IFD.
  out.flush();

  entries.push_back({kTagSamplesPerPixel, kShort, 1, 1});
  addText(out, entries, kTagPageName, params.fTIFF_PageName);
  if (params.fTIFF_XPos != 0 || params.fTIFF_YPos != 0) {
    addRational(out, entries, kTagXPosition, params.fTIFF_XPos);
    addRational(out, entries, kTagYPosition, params.fTIFF_YPos);
  }
  entries.push_back({kTagNewSubfileType, kLong, 1, 0});
  if (params.fTIFF_PageNumber > -1 || params.fTIFF_PageCount > -1)
    entries.push_back({kTagPageNumber, kShort, 2,
                       shortValue(params.fTIFF_PageNumber) |
                           shortValue(params.fTIFF_PageCount) << 16});
  out.align();
}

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

// Where a page goes and how it joins the chain.
struct Placement {
  std::int64_t blockStart;          // where the page's bytes begin
  std::vector<std::uint8_t> lead;   // written before the page: a new file's placeholder
  std::size_t patch;                // index of the link that will name the new IFD
  TiffChain::Link link;             // that link; its value becomes the new IFD's own link
  // Written with the new IFD's offset, ending at the link: a new file's byte
  // order and version, which turn the placeholder into the TIFF header.
  std::vector<std::uint8_t> linkPrefix;
  std::int32_t pages;               // the pages of the file after this one

  // Where the bytes that make the chain name the IFD at q begin, and they.
  std::int64_t linkStart() const {
    return link.position - static_cast<std::int64_t>(linkPrefix.size());
  }
  std::vector<std::uint8_t> linkBytes(std::uint32_t q) const {
    std::vector<std::uint8_t> bytes = linkPrefix;
    bytes.resize(bytes.size() + 4);
    storeLE32(bytes.data() + linkPrefix.size(), q);
    return bytes;
  }
};

// A first page: 8 placeholder bytes where the header goes once the page is
// complete (a page that fails leaves them 0, which no reader takes for a
// TIFF header), linked by the header's first-IFD field.
Placement placeFirst(std::vector<TiffChain::Link>& links) {
  links.clear();
  return {0, std::vector<std::uint8_t>(8, 0), 0, {4, 0}, {0x49, 0x49, 42, 0}, 1};
}

// An appended page: at the end of the stream, linked into the chain before
// page number fTIFF_ImageIndex, or at its end when there are that few pages.
Placement placeAppended(Stream& stream, std::int64_t p0, const TIOParamsVals& params,
                        std::vector<TiffChain::Link>& links) {
  if (params.fTIFF_ImageIndex < 0) throwRangeError();
  if (links.empty()) readChain(stream, p0, links);
  const std::size_t ifds = links.size() - 1;
  const std::size_t patch = std::min(static_cast<std::size_t>(params.fTIFF_ImageIndex), ifds);
  return {stream.size() - p0, {}, patch, links[patch], {},
          checkedInt32(static_cast<std::int64_t>(links.size()))};
}

}  // namespace

TiffPageOutcome WriteTiffPage(Stream& stream, bool append, const TiffPage& page,
                              TIOParamsVals& params, TiffChain* chain) {
  normaliseTiffParams(params);
  const std::int64_t p0 = stream.position();
  TiffChain local;
  std::vector<TiffChain::Link>& links = (chain ? *chain : local).links;
  if (append && !startsWithII(stream, p0)) return {TiffPageOutcome::Status::NotATiff, 0};
  const Placement place = append ? placeAppended(stream, p0, params, links) : placeFirst(links);

  // Measure the page first: nothing of it is written when it would not fit
  // below 4 GiB, so the pages before it stay a valid file.
  std::vector<IfdEntry> entries;
  BlockWriter dry(nullptr, p0, place.blockStart);
  dry.put(place.lead);
  writeBody(dry, page, params, entries);
  if (dry.pos() + ifdSize(entries.size()) > kMaxFileSize) throw EWriteError(kSizeLimitText);

  // The IFD goes out and is flushed before the link that names it, so a short
  // write of the IFD leaves the chain ending at the previous, complete page.
  stream.seek(p0 + place.blockStart);
  BlockWriter out(&stream, p0, place.blockStart);
  out.put(place.lead);
  writeBody(out, page, params, entries);
  const std::uint32_t q = out.offset();
  out.put(encodeIfd(entries, place.link.value));
  out.flush();
  const std::int64_t end = out.pos();
  out.putAt(place.linkStart(), place.linkBytes(q));
  out.flush();
  if (out.failed()) {
    links.clear();  // the chain on the stream is no longer the one known here
    return {TiffPageOutcome::Status::ShortWrite, place.pages};
  }
  stream.seek(p0 + end);

  if (links.empty()) links.push_back(place.link);  // a new file: the header's link
  links[place.patch].value = q;
  links.insert(links.begin() + static_cast<std::ptrdiff_t>(place.patch) + 1,
               {end - 4, place.link.value});
  return {TiffPageOutcome::Status::Written, place.pages};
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
    if (WriteTiffPage(stream, n > 0, copy, params, &chain).aborted()) fAborting = true;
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
