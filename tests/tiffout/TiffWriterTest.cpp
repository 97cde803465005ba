// Tests of the TIFF writer: golden layouts, libtiff read-back, the abort flag,
// appending and inserting, the 4 GiB limit and the file save.
#include "tiffout/TiffWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/Bytes.h"
#include "runtime/Exception.h"
#include "platform/File.h"
#include "stream/MemoryStream.h"
#include "support/TestSupport.h"

#include <unistd.h>

#ifdef ZDL_HAVE_LIBTIFF
#include <tiffio.h>
#endif

namespace zdl {
namespace {

// Samples in one converter page, 640 x 480 with one sample each; at 2 bytes a sample they fill the
// single 614,400-byte strip of the layout.
constexpr std::size_t kPixels = 640 * 480;
// Per page: 16 bytes for the XResolution and YResolution rationals, 614,400 pixel bytes and a
// 162-byte IFD (2-byte count, 13 entries of 12 bytes, 4-byte link), so 16 + 614,400 + 162 =
// 614,578.
constexpr std::size_t kBlock = 614578;  // one converter page in the file
using Frame = std::shared_ptr<std::uint16_t[]>;

// A frame whose samples differ per page and per pixel; page 0 starts with 0x1234.
Frame makeFrame(int k) {
  Frame f(new std::uint16_t[kPixels]);
  for (std::size_t i = 0; i < kPixels; ++i)
    f[i] = static_cast<std::uint16_t>(i * 7 + static_cast<std::size_t>(k) * 4099 + i / 640);
  // The cast above wraps the samples modulo 65536. Only the first sample is set apart per page
  // (0x1234 + k), which the chain-order test reads to tell pages apart. The last sample is pinned
  // at the maximum so 0xFF bytes end the strip.
  f[0] = static_cast<std::uint16_t>(0x1234 + k);
  f[kPixels - 1] = 65535;
  return f;
}

// A 640 x 480 page over the frame's samples; it shares ownership of them through the shared
// pointer.
TiffPage pageOf(const Frame& f) { return TiffPage(640, 480, f, kPixels); }

// A list as the converter builds it: one page per frame, 16-bit greyscale.
TiffPageList listOf(const std::vector<Frame>& frames) {
  TiffPageList list;
  for (const Frame& f : frames) {
    // appendPage returns the new page's index, so params() reaches the parameters of exactly that
    // page.
    TIOParamsVals& p = list.params(list.appendPage(pageOf(f)));
    p.fWidth = 640;
    p.fHeight = 480;
    p.fBitsPerSample = 16;
    p.fSamplesPerPixel = 1;
  }
  return list;
}

// Both helpers store little-endian, matching the "II" byte order of the header built below.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) { storeLE16(&b[at], v); }
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { storeLE32(&b[at], v); }

// The file the layout prescribes for these frames, built field by field.
std::vector<std::uint8_t> goldenFile(const std::vector<Frame>& frames) {
  const std::size_t n = frames.size();
  // The 8-byte header is followed by one kBlock per page with no gaps; for four pages that is 8 +
  // 4 x 614,578 = 2,458,320 bytes.
  std::vector<std::uint8_t> b(8 + kBlock * n);
  b[0] = 0x49;  // "II"
  b[1] = 0x49;
  put16(b, 2, 42);
  // The first IFD follows page 0's resolutions and pixels: 8 + 16 + 614,400 = 614,424.
  put32(b, 4, 614424);  // first IFD
  for (std::size_t k = 0; k < n; ++k) {
    // Start of page k's block; page 1's block starts at 8 + 614,578 = 614,586.
    const std::uint32_t B = static_cast<std::uint32_t>(8 + kBlock * k);
    put32(b, B, 0);  // XResolution 0/1
    put32(b, B + 4, 1);
    put32(b, B + 8, 0);  // YResolution 0/1
    put32(b, B + 12, 1);
    for (std::size_t i = 0; i < kPixels; ++i) put16(b, B + 16 + 2 * i, frames[k][i]);
    // Page k's IFD comes after its 16 resolution bytes and 614,400 pixel bytes.
    const std::uint32_t ifd = B + 614416;
    put16(b, ifd, 13);
    // Entries are in ascending tag order. Type 3 is SHORT, 4 LONG and 5 RATIONAL. The two
    // resolution entries point back to the 0/1 rationals at B and B + 8, and ResolutionUnit 2
    // means inch.
    const std::uint32_t entries[13][4] = {
        {254, 4, 1, 0},      {256, 4, 1, 640},      {257, 4, 1, 480},    {258, 3, 1, 16},
        {259, 3, 1, 1},      {262, 3, 1, 1},        {273, 4, 1, B + 16}, {277, 3, 1, 1},
        {278, 4, 1, 480},    {279, 4, 1, 614400},   {282, 5, 1, B},      {283, 5, 1, B + 8},
        {296, 3, 1, 2},
    };
    for (int e = 0; e < 13; ++e) {
      const std::size_t at = ifd + 2 + 12 * static_cast<std::size_t>(e);
      put16(b, at, static_cast<std::uint16_t>(entries[e][0]));
      put16(b, at + 2, static_cast<std::uint16_t>(entries[e][1]));
      put32(b, at + 4, entries[e][2]);
      // A SHORT value stored with put32 lands in the low two bytes of the value field, which is
      // where little-endian TIFF keeps it, with two zero bytes after it.
      put32(b, at + 8, entries[e][3]);
    }
    // The link follows the count and 13 entries (2 + 156 = 158). It names the next page's IFD,
    // kBlock further on; the last page's link is 0 and ends the chain.
    put32(b, ifd + 158, k + 1 < n ? static_cast<std::uint32_t>(ifd + kBlock) : 0);
  }
  return b;
}

std::vector<Frame> frames(int n) {
  std::vector<Frame> f;
  for (int k = 0; k < n; ++k) f.push_back(makeFrame(k));
  return f;
}

// A stream that accepts only so many bytes in all; the write that reaches the
// limit is cut short and every later one is refused.
class LimitedStream : public MemoryStream {
 public:
  explicit LimitedStream(std::size_t budget) : budget_(budget) {}
  // A write takes at most the remaining budget. A write that spends the budget exactly still
  // succeeds in full; only the next one, taking 0 bytes, sets failed_. Every call after that is
  // counted, so the tests can prove the writer stops after its first short write.
  std::size_t write(const void* buffer, std::size_t n) override {
    if (failed_) ++writesAfterFailure;
    const std::size_t k = std::min(n, budget_);
    budget_ -= k;
    if (k < n) failed_ = true;
    // A refused write returns 0 without touching the memory stream, so the stored bytes never
    // exceed the budget.
    return k == 0 ? 0 : MemoryStream::write(buffer, k);
  }
  int writesAfterFailure = 0;

 private:
  std::size_t budget_;
  bool failed_ = false;
};

// A stream whose flush number failAt (counted from 1) reports a failure.
class FlushFailStream : public MemoryStream {
 public:
  explicit FlushFailStream(int failAt) : failAt_(failAt) {}
  // Every flush is counted, so only the failAt-th one returns false and all the others succeed.
  bool flush() override { return ++flushes_ != failAt_; }

 private:
  int failAt_;
  int flushes_ = 0;
};

// A stream of any size up to many GiB that keeps only the chunks written;
// unwritten bytes read as 0.
class SparseStream : public Stream {
 public:
  // Reads stop at size_, which setSize can move past the written data; ranges that were never
  // written read back as zeros.
  std::size_t read(void* buffer, std::size_t n) override {
    if (pos_ >= size_) return 0;
    n = static_cast<std::size_t>(std::min(static_cast<std::int64_t>(n), size_ - pos_));
    transfer(static_cast<std::uint8_t*>(buffer), nullptr, n);
    return n;
  }
  std::size_t write(const void* buffer, std::size_t n) override {
    transfer(nullptr, static_cast<const std::uint8_t*>(buffer), n);
    // Writing past the end grows the size to the new position, as a file would.
    size_ = std::max(size_, pos_);
    return n;
  }
  void seek(std::int64_t position) override { pos_ = position; }
  std::int64_t position() const override { return pos_; }
  std::int64_t size() const override { return size_; }
  // Sets the length without storing bytes, so a file near 4 GiB costs memory only for the chunks
  // actually written.
  void setSize(std::int64_t size) { size_ = size; }
  std::uint32_t load32(std::int64_t at) {
    std::uint8_t b[4];
    seek(at);
    readBuffer(b, 4);
    return loadLE32(b);
  }

 private:
  static constexpr std::int64_t kChunk = 1 << 16;
  // Copies across 64 KiB chunks. For example, 10 bytes at position 65,530 take 6 bytes in chunk 0
  // and 4 in chunk 1. A write creates a zero-filled chunk where none exists; a read of a missing
  // chunk yields zeros. Both directions advance pos_ by n.
  void transfer(std::uint8_t* out, const std::uint8_t* in, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
      const std::int64_t at = pos_ + static_cast<std::int64_t>(i);
      const std::int64_t off = at % kChunk;
      const std::size_t k = std::min<std::size_t>(n - i, static_cast<std::size_t>(kChunk - off));
      auto it = chunks_.find(at / kChunk);
      if (in) {
        if (it == chunks_.end())
          it = chunks_.emplace(at / kChunk, std::vector<std::uint8_t>(kChunk, 0)).first;
        std::memcpy(it->second.data() + off, in + i, k);
      } else if (it == chunks_.end()) {
        std::memset(out + i, 0, k);
      } else {
        std::memcpy(out + i, it->second.data() + off, k);
      }
      i += k;
    }
    pos_ += static_cast<std::int64_t>(n);
  }
  std::map<std::int64_t, std::vector<std::uint8_t>> chunks_;
  std::int64_t pos_ = 0;
  std::int64_t size_ = 0;
};

// The outcome of a page that was written completely, the file then holding pages.
TiffPageOutcome written(std::int32_t pages) {
  // The outcome of a complete page; pages counts every page then in the file, including this one.
  return {TiffPageOutcome::Status::Written, pages};
}

}  // namespace

// gtest uses this printer for TiffPageOutcome in failure messages. It is declared in zdl, outside
// the anonymous namespace, so argument-dependent lookup finds it. The name table is indexed by the
// status's integer value, so it must follow the enumerator order.
void PrintTo(const TiffPageOutcome& o, std::ostream* os) {
  static const char* const kNames[] = {"Written", "ShortWrite", "NotATiff"};
  *os << kNames[static_cast<int>(o.status)] << ", " << o.pages << " pages";
}

namespace {

// Saves every page, not only the selected ones (false), into a fresh memory stream and returns
// what was written; aborting reports whether the writer gave up.
std::vector<std::uint8_t> saveToMemory(TiffPageList& list, bool& aborting) {
  MemoryStream s;
  SaveToStreamTIFF(list, s, false, aborting);
  return s.bytes();
}

#ifdef ZDL_HAVE_LIBTIFF
// A global because libtiff's handlers are plain function pointers with no user data;
// readWithLibtiff clears it on each call.
std::string libtiffMessages;

// Formats one libtiff warning or error, cut to 511 characters, and appends it with its module
// name. An empty string after a read therefore means libtiff reported nothing.
void collectMessage(const char* module, const char* fmt, va_list ap) {
  char text[512];
  std::vsnprintf(text, sizeof text, fmt, ap);
  libtiffMessages += std::string(module ? module : "") + ": " + text + "\n";
}

struct ReadPage {
  std::uint32_t width = 0, height = 0, rowsPerStrip = 0, strips = 0;
  std::uint16_t bits = 0, samplesPerPixel = 0, photometric = 0, compression = 0, unit = 0;
  // The resolutions start at -1 so that a missing tag stays distinguishable from the 0 the
  // converter writes.
  float xres = -1, yres = -1;
  std::vector<std::uint16_t> samples;
};

// Reads a file with libtiff; an empty result when libtiff cannot open it.
// Warnings and errors of libtiff are collected in libtiffMessages.
std::vector<ReadPage> readWithLibtiff(const std::string& path) {
  libtiffMessages.clear();
  TIFFSetWarningHandler(collectMessage);
  TIFFSetErrorHandler(collectMessage);
  std::vector<ReadPage> pages;
  // The "c" mode flag turns off libtiff's strip chopping, so TIFFNumberOfStrips reports the strips
  // as they are stored in the file.
  TIFF* tif = TIFFOpen(path.c_str(), "rc");
  if (!tif) return pages;
  do {
    ReadPage p;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &p.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &p.height);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &p.bits);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &p.samplesPerPixel);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &p.photometric);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &p.compression);
    TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &p.rowsPerStrip);
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &p.unit);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &p.xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &p.yres);
    p.strips = TIFFNumberOfStrips(tif);
    // The buffer is sized for one 16-bit sample per pixel; a width or height left at 0 by a
    // missing tag gives an empty buffer.
    p.samples.resize(std::size_t(p.width) * p.height);
    auto* out = reinterpret_cast<std::uint8_t*>(p.samples.data());
    std::size_t at = 0;
    // Strips are decoded one after another into the buffer, each call getting the room still left.
    // A failed strip ends the loop, and the byte check below then reports the shortfall.
    for (std::uint32_t s = 0; s < p.strips; ++s) {
      const tmsize_t got =
          TIFFReadEncodedStrip(tif, s, out + at, static_cast<tmsize_t>(p.samples.size() * 2 - at));
      if (got < 0) break;
      at += static_cast<std::size_t>(got);
    }
    // Every byte of the page must come from its strips; a 640 x 480 page needs 614,400.
    EXPECT_EQ(at, p.samples.size() * 2);
    pages.push_back(std::move(p));
  } while (TIFFReadDirectory(tif));
  TIFFClose(tif);
  return pages;
}

// Checks pages built by listOf. The resolutions read back as 0 with unit inch, matching the 0/1
// rationals and ResolutionUnit 2 of the layout.
void expectConverterPages(const std::vector<ReadPage>& pages, const std::vector<Frame>& fs) {
  ASSERT_EQ(pages.size(), fs.size());
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const ReadPage& p = pages[k];
    EXPECT_EQ(p.width, 640u);
    EXPECT_EQ(p.height, 480u);
    EXPECT_EQ(p.bits, 16);
    EXPECT_EQ(p.samplesPerPixel, 1);
    EXPECT_EQ(p.photometric, PHOTOMETRIC_MINISBLACK);
    EXPECT_EQ(p.compression, COMPRESSION_NONE);
    EXPECT_EQ(p.strips, 1u);
    EXPECT_EQ(p.rowsPerStrip, 480u);
    EXPECT_EQ(p.unit, RESUNIT_INCH);
    EXPECT_EQ(p.xres, 0.0f);
    EXPECT_EQ(p.yres, 0.0f);
    EXPECT_TRUE(std::equal(p.samples.begin(), p.samples.end(), fs[k].get())) << "page " << k;
  }
}
#endif

TEST(TiffWriterTest, OnePageAndFourPagesByteForByte) {
  for (int n : {1, 4}) {
    const std::vector<Frame> fs = frames(n);
    TiffPageList list = listOf(fs);
    // The flag starts true so the test shows that a successful save clears it.
    bool aborting = true;
    const std::vector<std::uint8_t> bytes = saveToMemory(list, aborting);
    EXPECT_FALSE(aborting);
    EXPECT_EQ(bytes, goldenFile(fs)) << n << " pages";
    // Saving records each page's position in the file in its parameters.
    for (int k = 0; k < n; ++k) EXPECT_EQ(list.params(k).fTIFF_ImageIndex, k);
  }
}

TEST(TiffWriterTest, GoldenFileHasTheLayoutsLandmarks) {
  const std::vector<std::uint8_t> b = goldenFile(frames(4));
  // 8 + 4 x 614,578 bytes.
  ASSERT_EQ(b.size(), 2458320u);
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 8),
            (std::vector<std::uint8_t>{0x49, 0x49, 0x2A, 0x00, 0x18, 0x60, 0x09, 0x00}));
  // Page k's IFD lies at 614,424 + k x 614,578.
  const std::uint32_t ifds[] = {614424, 1229002, 1843580, 2458158};
  for (int k = 0; k < 4; ++k) {
    // Each IFD's link at +158 names the next IFD; the last link is 0.
    EXPECT_EQ(loadLE32(&b[ifds[k] + 158]), k < 3 ? ifds[k + 1] : 0u);
    // Bytes 14 to 25 of an IFD are its second entry: tag 256 (0x0100), type LONG, count 1 and
    // value 640 (0x280).
    const std::vector<std::uint8_t> width(b.begin() + ifds[k] + 14, b.begin() + ifds[k] + 26);
    EXPECT_EQ(width, (std::vector<std::uint8_t>{0x00, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00,
                                                 0x80, 0x02, 0x00, 0x00}));
    // Bytes 38 to 49 are its fourth entry: tag 258, type SHORT, count 1 and value 16.
    const std::vector<std::uint8_t> bits(b.begin() + ifds[k] + 38, b.begin() + ifds[k] + 50);
    EXPECT_EQ(bits, (std::vector<std::uint8_t>{0x02, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,
                                                0x10, 0x00, 0x00, 0x00}));
  }
  // Page 0's first sample sits at 8 + 16 = 24, stored little-endian as 0x34 0x12.
  EXPECT_EQ(b[24], 0x34);
  EXPECT_EQ(b[25], 0x12);
  EXPECT_EQ(b[614422], 0xFF);  // bottom-right sample of page 0: 65535
  EXPECT_EQ(b[614423], 0xFF);
}

TEST(TiffWriterTest, PageByPageWithoutAChainGivesTheSameBytes) {
  const std::vector<Frame> fs = frames(3);
  TiffPageList list = listOf(fs);
  MemoryStream s;
  for (std::int32_t k = 0; k < 3; ++k) {
    // WriteTiffPage treats the stream's current position as the header, so the stream is rewound
    // before each page; k > 0 appends to the file already there.
    list.params(k).fTIFF_ImageIndex = k;
    s.seek(0);
    EXPECT_EQ(WriteTiffPage(s, k > 0, list.page(k), list.params(k)), written(k + 1));
  }
  EXPECT_EQ(s.bytes(), goldenFile(fs));
}

TEST(TiffWriterTest, SavesFromTheStreamsCurrentPosition) {
  const std::vector<Frame> fs = frames(2);
  TiffPageList list = listOf(fs);
  // Five foreign bytes precede the header; the save starts at position 5 and leaves them
  // untouched.
  MemoryStream s(std::vector<std::uint8_t>{1, 2, 3, 4, 5});
  s.seek(5);
  bool aborting = false;
  SaveToStreamTIFF(list, s, false, aborting);
  EXPECT_FALSE(aborting);
  // Offsets count from the TIFF header, wherever it stands in the stream.
  std::vector<std::uint8_t> expected{1, 2, 3, 4, 5};
  const std::vector<std::uint8_t> golden = goldenFile(fs);
  expected.insert(expected.end(), golden.begin(), golden.end());
  EXPECT_EQ(s.bytes(), expected);
}

TEST(TiffWriterTest, SavesOnlyTheSelectedPages) {
  const std::vector<Frame> fs = frames(3);
  TiffPageList list = listOf(fs);
  // Only pages 0 and 2 are selected; the true passed below saves just those.
  list.setSelected(0, true);
  list.setSelected(2, true);
  MemoryStream s;
  bool aborting = false;
  SaveToStreamTIFF(list, s, true, aborting);
  EXPECT_EQ(s.bytes(), goldenFile({fs[0], fs[2]}));
  // Page 2 becomes the file's second page, so its recorded index is 1.
  EXPECT_EQ(list.params(2).fTIFF_ImageIndex, 1);
}

TEST(TiffWriterTest, RgbRequestIsWrittenAsBlackIsZero) {
  const std::vector<Frame> fs = frames(1);
  TiffPageList list = listOf(fs);
  // The writer overrides these two requests and writes back what it used, so the parameters
  // describe the file as written.
  list.params(0).fTIFF_PhotometInterpret = ioTIFF_RGB;
  list.params(0).fTIFF_Compression = ioTIFF_LZW;
  bool aborting = false;
  EXPECT_EQ(saveToMemory(list, aborting), goldenFile(fs));
  EXPECT_EQ(list.params(0).fTIFF_PhotometInterpret, ioTIFF_BLACKISZERO);
  EXPECT_EQ(list.params(0).fTIFF_Compression, ioTIFF_UNCOMPRESSED);
}

TEST(TiffWriterTest, AbsentSamplesAreWrittenAsZeros) {
  TiffPageList list;
  list.appendPage(TiffPage(640, 480));
  bool aborting = false;
  const std::vector<std::uint8_t> bytes = saveToMemory(list, aborting);
  // The () value-initializes the array to zeros, the samples the writer must emit for a page
  // without data.
  Frame zero(new std::uint16_t[kPixels]());
  EXPECT_EQ(bytes, goldenFile({zero}));
}

TEST(TiffWriterTest, AppendIntoAStreamWithoutIIWritesNothing) {
  // An empty stream, a lone "I", a big-endian "MM" file and a mixed "IM" header are all refused;
  // only a stream that starts with "II" can be appended to.
  const std::vector<std::vector<std::uint8_t>> streams = {
      {},
      {0x49},
      {0x4D, 0x4D, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, 0, 0, 0, 0},
      {0x49, 0x4D, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00},
  };
  const Frame f = makeFrame(0);
  for (const auto& bytes : streams) {
    MemoryStream s(bytes);
    TIOParamsVals params;
    params.fTIFF_ImageIndex = 1;
    EXPECT_EQ(WriteTiffPage(s, true, pageOf(f), params),
              (TiffPageOutcome{TiffPageOutcome::Status::NotATiff, 0}));
    // A refused append leaves the stream byte for byte as it was.
    EXPECT_EQ(s.bytes(), bytes);
  }
}

TEST(TiffWriterTest, AppendIgnoresTheVersionAfterII) {
  const std::vector<Frame> fs = frames(2);
  std::vector<std::uint8_t> bytes = goldenFile({fs[0]});
  // Replaces the version 42 in the header; the append neither checks nor rewrites it.
  bytes[2] = 0x2B;
  MemoryStream s(bytes);
  TIOParamsVals params;
  params.fTIFF_ImageIndex = 1;
  EXPECT_EQ(WriteTiffPage(s, true, pageOf(fs[1]), params), written(2));
  std::vector<std::uint8_t> expected = goldenFile(fs);
  expected[2] = 0x2B;
  EXPECT_EQ(s.bytes(), expected);
}

TEST(TiffWriterTest, ChainReadFromTheStreamIsKeptForLaterPages) {
  const std::vector<Frame> fs = frames(3);
  MemoryStream s(goldenFile({fs[0]}));
  // The chain object persists across calls. The first append fills it from the stream, and the
  // later append works with it.
  TiffChain chain;
  for (std::int32_t k = 1; k < 3; ++k) {
    TIOParamsVals params;
    params.fTIFF_ImageIndex = k;
    s.seek(0);
    EXPECT_EQ(WriteTiffPage(s, true, pageOf(fs[k]), params, &chain), written(k + 1));
    // One link for the header plus one per IFD: three after page 1 joins, four after page 2.
    EXPECT_EQ(chain.links.size(), std::size_t(k) + 2);
  }
  EXPECT_EQ(s.bytes(), goldenFile(fs));
  // The last link is page 2's next-IFD field. Its block starts at 8 + 2 x 614,578, and the field
  // lies 614,416 + 158 = 614,574 into the block.
  EXPECT_EQ(chain.links.back().position, std::int64_t(8 + 2 * kBlock + 614574));
}

TEST(TiffWriterTest, ImageIndexChoosesWhereTheNewPageJoinsTheChain) {
  struct Case {
    std::int32_t index;
    std::vector<int> order;  // frames in chain order
  };
  // Index 0 puts the third page first and 1 puts it between the others; 2, or any larger index
  // such as 9, puts it at the end.
  const Case cases[] = {{0, {2, 0, 1}}, {1, {0, 2, 1}}, {2, {0, 1, 2}}, {9, {0, 1, 2}}};
  const std::vector<Frame> fs = frames(3);
  for (const Case& c : cases) {
    std::vector<std::uint8_t> results[2];
    for (bool withChain : {false, true}) {
      MemoryStream s;
      TiffChain chain;
      for (int k = 0; k < 3; ++k) {
        TIOParamsVals params;
        // Pages 0 and 1 are written in order; only the third page uses the case's index.
        params.fTIFF_ImageIndex = k < 2 ? k : c.index;
        s.seek(0);
        EXPECT_EQ(WriteTiffPage(s, k > 0, pageOf(fs[k]), params, withChain ? &chain : nullptr),
                  written(k + 1));
      }
      // results[0] holds the bytes written without a chain and results[1] those written with one;
      // they must be identical.
      results[withChain] = s.bytes();
      if (withChain) {
        // The header's link plus the links of three IFDs.
        EXPECT_EQ(chain.links.size(), 4u);
      }
    }
    EXPECT_EQ(results[0], results[1]) << "index " << c.index;
    // Follow the chain: each IFD's StripOffsets names its page's pixels.
    const std::vector<std::uint8_t>& b = results[0];
    std::uint32_t ifd = loadLE32(&b[4]);
    for (int k : c.order) {
      ASSERT_NE(ifd, 0u);
      // Entry 6 is StripOffsets (tag 273). Its value field starts 8 bytes into the entry, and the
      // entry itself follows the IFD's 2-byte count.
      const std::uint32_t strip = loadLE32(&b[ifd + 2 + 6 * 12 + 8]);
      // Pages differ in their first sample, so that sample shows which frame the IFD belongs to.
      EXPECT_EQ(loadLE16(&b[strip]), fs[k][0]) << "index " << c.index;
      ifd = loadLE32(&b[ifd + 158]);
    }
    EXPECT_EQ(ifd, 0u);
  }
}

TEST(TiffWriterTest, BadChainsOrIndexesFail) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::int32_t index;
    const char* message;
  };
  // Each case must throw its message. First case: the header points to an IFD at 8 with no
  // entries, whose link at 10 is 8 again. Second: the first IFD is at 100 in a 10-byte stream.
  // Third: an IFD at 8 claims 5 entries in a 10-byte stream. Fifth: the chain is empty (first IFD
  // 0) and the index is -1.
  const Case cases[] = {
      // an IFD whose link names itself
      {{0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},
       1,
       "TIFF IFD chain loops back on itself."},
      // a first-IFD offset past the end
      {{0x49, 0x49, 0x2A, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00}, 1, "Stream-Lesefehler"},
      // an IFD with more entries than the stream holds
      {{0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, 0x05, 0x00}, 1, "Stream-Lesefehler"},
      // no room for the header's link
      {{0x49, 0x49, 0x2A}, 1, "Stream-Lesefehler"},
      {{0x49, 0x49, 0x2A, 0x00, 0x00, 0x00, 0x00, 0x00}, -1, "Fehler bei Bereichsprüfung"},
  };
  for (const Case& c : cases) {
    MemoryStream s(c.bytes);
    TIOParamsVals params;
    params.fTIFF_ImageIndex = c.index;
    try {
      // A 2 x 2 page is enough, because each case fails while reading the chain.
      WriteTiffPage(s, true, TiffPage(2, 2), params);
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // A failing case leaves the stream as it was.
    EXPECT_EQ(s.bytes(), c.bytes);
  }
}

TEST(TiffWriterTest, ShortWritesAbortAndKeepTheCompletePages) {
  // Bytes written: page 0 = 8 placeholder + 16 + 614,400 + 162 IFD + 8 header;
  // a later page = 16 + 614,400 + 162 IFD + 4 link.
  const std::size_t first = 8 + 16 + 614400 + 162 + 8;
  // That makes first = 614,594 and later = 614,582; a budget that ends inside page k keeps only
  // pages 0 to k - 1.
  const std::size_t later = 16 + 614400 + 162 + 4;
  struct Case {
    const char* where;
    std::size_t budget;
    std::size_t pagesKept;
  };
  // Each budget ends inside the named part. In the "link of page 2" case all of page 2's data fits
  // but none of the 4-byte link written into page 1's IFD, so page 2 is never joined and two pages
  // remain.
  const Case cases[] = {
      {"placeholder of page 0", 3, 0},
      {"pixels of page 0", 8 + 16 + 5000, 0},
      {"pixels of page 1", first + 16 + 1001, 1},
      {"resolution of page 3", first + 2 * later + 10, 3},
      {"pixels of page 3", first + 2 * later + 16 + 614399, 3},
      {"IFD of page 2", first + later + 16 + 614400 + 100, 2},
      {"link of page 2", first + later + 16 + 614400 + 162, 2},
  };
  const std::vector<Frame> fs = frames(5);
  test::TempDir dir;
  for (const Case& c : cases) {
    TiffPageList list = listOf(fs);
    LimitedStream s(c.budget);
    bool aborting = false;
    SaveToStreamTIFF(list, s, false, aborting);
    EXPECT_TRUE(aborting) << c.where;
    // After its first short write, the writer makes no further write.
    EXPECT_EQ(s.writesAfterFailure, 0) << c.where;
    EXPECT_LE(s.bytes().size(), c.budget) << c.where;
    const std::vector<Frame> kept(fs.begin(), fs.begin() + std::ptrdiff_t(c.pagesKept));
    // With no complete page, the 8-byte placeholder was never replaced by the real header.
    if (kept.empty()) {
      // The header is still the placeholder: zeros.
      const std::size_t head = std::min<std::size_t>(8, s.bytes().size());
      EXPECT_TRUE(std::all_of(s.bytes().begin(), s.bytes().begin() + std::ptrdiff_t(head),
                              [](std::uint8_t b) { return b == 0; }))
          << c.where;
    } else {
      // The complete pages are exactly the golden file of those pages.
      const std::vector<std::uint8_t> golden = goldenFile(kept);
      // The last kept page's link was never patched, so it is 0, exactly as in the golden file of
      // the kept pages; the partial page's bytes follow.
      ASSERT_GE(s.bytes().size(), golden.size()) << c.where;
      EXPECT_TRUE(std::equal(golden.begin(), golden.end(), s.bytes().begin())) << c.where;
    }
#ifdef ZDL_HAVE_LIBTIFF
    const std::string path = dir.file("short.tif");
    test::writeFileBytes(path, s.bytes());
    // libtiff must find exactly the complete pages. With a header of zeros it cannot open the
    // file, which gives the empty list expected for 0 pages.
    const std::vector<ReadPage> pages = readWithLibtiff(path);
    EXPECT_EQ(pages.size(), c.pagesKept) << c.where;
    if (!kept.empty()) expectConverterPages(pages, kept);
#endif
  }
}

TEST(TiffWriterTest, FailedFlushesAbort) {
  // Flushes per page: after the pixel data, after the IFD, after the link.
  struct Case {
    int failAt;
    std::size_t size;  // bytes in the stream afterwards
  };
  // A complete page 0: the header plus one block.
  const std::size_t first = 8 + 614578;
  // Flush 1 is page 0's first, after its pixels; flushes 4, 5 and 6 belong to page 1. A failed
  // flush stops the save where it stands. A failed link flush adds no bytes, because the link
  // overwrites bytes already in page 0's IFD.
  const Case cases[] = {
      {1, 8 + 16 + 614400},
      {4, first + 16 + 614400},
      {5, first + kBlock},
      {6, first + kBlock},
  };
  const std::vector<Frame> fs = frames(3);
  for (const Case& c : cases) {
    TiffPageList list = listOf(fs);
    FlushFailStream s(c.failAt);
    bool aborting = false;
    SaveToStreamTIFF(list, s, false, aborting);
    EXPECT_TRUE(aborting) << c.failAt;
    EXPECT_EQ(s.bytes().size(), c.size) << c.failAt;
  }
}

TEST(TiffWriterTest, AShortWriteIsThePagesOutcomeAndForgetsTheChain) {
  const std::vector<Frame> fs = frames(2);
  struct Case {
    const char* where;
    std::size_t budget;  // bytes the stream takes
    bool append;         // onto a complete first page
  };
  // The header plus one complete page.
  const std::size_t first = 8 + kBlock;
  // For an appended page the budget runs past the complete first page; the link case lets 2 of the
  // link's 4 bytes through.
  const Case cases[] = {
      {"placeholder of a first page", 3, false},
      {"IFD of a first page", 8 + 16 + 614400 + 10, false},
      {"pixels of an appended page", first + 16 + 999, true},
      {"link of an appended page", first + kBlock + 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    LimitedStream s(c.budget);
    TiffChain chain;
    TIOParamsVals params;
    if (c.append) {
      // The first page goes through the same chain object, so the append has a chain for the short
      // write to empty.
      ASSERT_EQ(WriteTiffPage(s, false, pageOf(fs[0]), params, &chain), written(1));
      s.seek(0);
      params.fTIFF_ImageIndex = 1;
    }
    // pageOf(fs[c.append]) picks frame 0 or 1. A ShortWrite outcome still counts the page being
    // written: 1 for a first page, 2 for an appended one.
    EXPECT_EQ(WriteTiffPage(s, c.append, pageOf(fs[c.append]), params, &chain),
              (TiffPageOutcome{TiffPageOutcome::Status::ShortWrite, c.append ? 2 : 1}));
    EXPECT_EQ(s.writesAfterFailure, 0);
    // A short write leaves the chain empty.
    EXPECT_TRUE(chain.links.empty());
  }
}

TEST(TiffWriterTest, PageThatWouldPass4GiBFailsBeforeWritingAnything) {
  const std::vector<Frame> fs = frames(2);
  struct Case {
    std::int64_t end;  // file length before the new page
    bool fits;
  };
  // kBlock and 2^32 are both even, so the first and third ends are even and the second is odd; an
  // odd end gets a pad byte before the page. With a limit of 2^32 - 1 bytes, a page ending at 2^32
  // is refused and one ending at 2^32 - 2 fits.
  const Case cases[] = {
      {(std::int64_t(1) << 32) - std::int64_t(kBlock), false},      // would end at 2^32
      {(std::int64_t(1) << 32) - std::int64_t(kBlock) - 1, false},  // odd: a pad byte, then 2^32
      {(std::int64_t(1) << 32) - std::int64_t(kBlock) - 2, true},   // ends at 2^32 - 2
  };
  for (const Case& c : cases) {
    SparseStream s;
    TIOParamsVals params;
    EXPECT_EQ(WriteTiffPage(s, false, pageOf(fs[0]), params), written(1));
    // Grows the file without writing, so the appended block starts at c.end.
    s.setSize(c.end);
    s.seek(0);
    params.fTIFF_ImageIndex = 1;
    if (!c.fits) {
      try {
        WriteTiffPage(s, true, pageOf(fs[1]), params);
        ADD_FAILURE();
      } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(),
                     "TIFF file would exceed 4 GiB (4294967295 bytes), the limit of its 32-bit "
                     "offsets.");
      }
      EXPECT_EQ(s.size(), c.end);
      // 614,582 is page 0's link (614,424 + 158). A refused page leaves that link 0 and the length
      // unchanged.
      EXPECT_EQ(s.load32(614582), 0u);  // page 0 still ends the chain
      continue;
    }
    EXPECT_EQ(WriteTiffPage(s, true, pageOf(fs[1]), params), written(2));
    EXPECT_EQ(s.size(), (std::int64_t(1) << 32) - 2);
    // The new IFD follows the appended block's 16 resolution bytes and 614,400 pixel bytes.
    const std::uint32_t ifd = static_cast<std::uint32_t>(c.end + 614416);
    EXPECT_EQ(s.load32(614582), ifd);
    EXPECT_EQ(s.load32(std::int64_t(ifd) + 2 + 6 * 12 + 8), static_cast<std::uint32_t>(c.end + 16));
    EXPECT_EQ(s.load32(std::int64_t(ifd) + 158), 0u);
  }
}

TEST(TiffWriterTest, SaveToFileWritesTheGoldenFile) {
  test::TempDir dir;
  const std::string path = dir.file("four.tif");
  // A larger existing file shows the save truncates it instead of writing over its start.
  test::writeFileBytes(path, std::vector<std::uint8_t>(5000000, 0xAB));  // replaced
  const std::vector<Frame> fs = frames(4);
  TiffPageList list = listOf(fs);
  bool aborting = true;
  SaveToFileTIFF(list, path, false, aborting);
  EXPECT_FALSE(aborting);
  EXPECT_EQ(test::readFileBytes(path), goldenFile(fs));
#ifdef ZDL_HAVE_LIBTIFF
  expectConverterPages(readWithLibtiff(path), fs);
  EXPECT_EQ(libtiffMessages, "");
#endif
}

TEST(TiffWriterTest, EmptyListLeavesAnEmptyFile) {
  test::TempDir dir;
  const std::string path = dir.file("empty.tif");
  test::writeFileBytes(path, {1, 2, 3});
  TiffPageList list;
  bool aborting = true;
  SaveToFileTIFF(list, path, false, aborting);
  EXPECT_FALSE(aborting);
  EXPECT_TRUE(fileExists(path));
  // An empty list still creates the file and truncates it to nothing.
  EXPECT_TRUE(test::readFileBytes(path).empty());
}

TEST(TiffWriterTest, UncreatableFileRaisesEFCreateError) {
  test::TempDir dir;
  // The parent folder does not exist, so creation fails with ENOENT, which the expected message
  // names through strerror.
  const std::string path = dir.file("missing/out.tif");
  TiffPageList list = listOf(frames(1));
  bool aborting = false;
  try {
    SaveToFileTIFF(list, path, false, aborting);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Datei \"" + path + "\" kann nicht erstellt werden. " + std::strerror(ENOENT));
  }
  EXPECT_FALSE(fileExists(path));
}

TEST(TiffWriterTest, FullDeviceSetsTheAbortFlag) {
  // /dev/full rejects every write as a full device; the test is skipped where it is absent or not
  // writable.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP();
  TiffPageList list = listOf(frames(2));
  bool aborting = false;
  SaveToFileTIFF(list, "/dev/full", false, aborting);
  // A failed write to the file shows up as the abort flag; an exception here would fail the test.
  EXPECT_TRUE(aborting);
}

#ifdef ZDL_HAVE_LIBTIFF
TEST(TiffWriterTest, OptionalTagsAndSeveralStripsReadBack) {
  // 1000 x 1000: four strips (333, 333, 333, 1 rows); odd-length texts force
  // padding before the values that follow them.
  const std::int32_t w = 1000, h = 1000;
  // 1000 x 1000 samples make 2,000-byte rows, for which the strip rule gives 333 rows per strip.
  std::shared_ptr<std::uint16_t[]> samples(new std::uint16_t[std::size_t(w) * h]);
  for (std::size_t i = 0; i < std::size_t(w) * h; ++i)
    samples[i] = static_cast<std::uint16_t>(i * 31 + 7);
  TiffPageList list;
  list.appendPage(TiffPage(w, h, samples, std::size_t(w) * h));
  // A second page with no samples and no optional fields, to check those tags appear only where
  // set.
  list.appendPage(TiffPage(3, 5));
  TIOParamsVals& p = list.params(0);
  p.fTIFF_ImageDescription = "leaf 1";
  p.fTIFF_DocumentName = "ab";
  p.fTIFF_PageName = "Fm' of record 12";
  p.fTIFF_PageNumber = 3;
  // The read-back below expects a page count of 0 for this -1 and a y position of 0 for the -2.
  p.fTIFF_PageCount = -1;
  p.fTIFF_XPos = 5;
  p.fTIFF_YPos = -2;
  p.fDpiX = 300;
  // These become the XResolution and YResolution read back as floats.
  p.fDpiY = 150;
  test::TempDir dir;
  const std::string path = dir.file("tags.tif");
  bool aborting = false;
  SaveToFileTIFF(list, path, false, aborting);
  EXPECT_FALSE(aborting);

  const std::vector<ReadPage> pages = readWithLibtiff(path);
  EXPECT_EQ(libtiffMessages, "");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].strips, 4u);
  EXPECT_EQ(pages[0].rowsPerStrip, 333u);
  EXPECT_EQ(pages[0].xres, 300.0f);
  EXPECT_EQ(pages[0].yres, 150.0f);
  EXPECT_TRUE(std::equal(pages[0].samples.begin(), pages[0].samples.end(), samples.get()));
  EXPECT_EQ(pages[1].width, 3u);
  EXPECT_EQ(pages[1].height, 5u);
  EXPECT_EQ(pages[1].samples, std::vector<std::uint16_t>(15, 0));

  // Opened again because ReadPage keeps neither the text tags nor the position tags.
  TIFF* tif = TIFFOpen(path.c_str(), "rc");
  ASSERT_NE(tif, nullptr);
  char* text = nullptr;
  ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_IMAGEDESCRIPTION, &text));
  EXPECT_STREQ(text, "leaf 1");
  ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_DOCUMENTNAME, &text));
  EXPECT_STREQ(text, "ab");
  ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_PAGENAME, &text));
  EXPECT_STREQ(text, "Fm' of record 12");
  std::uint16_t number = 0, count = 9;
  // PageNumber yields two values, the page number and the page count; count starts at 9 so the
  // check proves it is overwritten.
  ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_PAGENUMBER, &number, &count));
  EXPECT_EQ(number, 3);
  EXPECT_EQ(count, 0);
  float x = -1, y = -1;
  ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_XPOSITION, &x));
  ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_YPOSITION, &y));
  EXPECT_EQ(x, 5.0f);
  EXPECT_EQ(y, 0.0f);
  // The second page's directory carries neither a PageNumber nor an XPosition tag.
  ASSERT_TRUE(TIFFReadDirectory(tif));
  EXPECT_FALSE(TIFFGetField(tif, TIFFTAG_PAGENUMBER, &number, &count));
  EXPECT_FALSE(TIFFGetField(tif, TIFFTAG_XPOSITION, &x));
  TIFFClose(tif);
}
#endif

}  // namespace
}  // namespace zdl
