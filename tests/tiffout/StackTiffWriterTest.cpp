// Tests of the streaming stack writer: the plain format against the
// converter's writer byte for byte, the ImageJ layout read back with libtiff
// (uncompressed and deflate), the 4 GiB limit and short writes.
#include "tiffout/StackTiffWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frame/Bildfeld.h"
#include "runtime/Bytes.h"
#include "runtime/Exception.h"
#include "stream/MemoryStream.h"
#include "support/Failure.h"
#include "support/TestSupport.h"
#include "tiffout/TiffWriter.h"

#ifdef ZDL_HAVE_LIBTIFF
#include <tiffio.h>
#endif

namespace zdl {
namespace {

using Pixels = std::vector<std::uint16_t>;

// Samples that differ per page and pixel, with 0 and 65535 among them.
Pixels makePixels(int k) {
  // Each sample is i × 7 + k × 4099 + i / 640, cut to 16 bits, so page k shifts every value and
  // the row term keeps rows apart. The first and last samples are then forced to 0 and 65535.
  Pixels p(kFramePixels);
  for (std::size_t i = 0; i < kFramePixels; ++i)
    p[i] = static_cast<std::uint16_t>(i * 7 + static_cast<std::size_t>(k) * 4099 + i / 640);
  p[0] = 0;
  p[kFramePixels - 1] = 65535;
  return p;
}

// Builds the reference bytes through the page list and SaveToStreamTIFF. Each page gets its own
// copy of the samples and is set to 16 bits with one sample; every other parameter keeps the
// list's defaults. aborting goes in false and must come out false.
std::vector<std::uint8_t> converterBytes(const std::vector<Pixels>& pages) {
  TiffPageList list;
  for (const Pixels& p : pages) {
    std::shared_ptr<std::uint16_t[]> copy(new std::uint16_t[kFramePixels]);
    std::copy(p.begin(), p.end(), copy.get());
    TIOParamsVals& params = list.params(list.appendPage(TiffPage(640, 480, copy, kFramePixels)));
    params.fBitsPerSample = 16;
    params.fSamplesPerPixel = 1;
  }
  MemoryStream s;
  bool aborting = false;
  SaveToStreamTIFF(list, s, false, aborting);
  EXPECT_FALSE(aborting);
  return s.bytes();
}

// Streams the pages in order and then finishes with the metadata. The writer's size() must match
// the byte count in the stream, so its running total agrees with what was really written.
std::vector<std::uint8_t> stackBytes(const std::vector<Pixels>& pages, StackFormat format,
                                     StackCompression compression, const StackMetadata& meta = {}) {
  MemoryStream s;
  StackTiffWriter w(s, format, compression, static_cast<std::int64_t>(pages.size()));
  for (const Pixels& p : pages) w.addPage(p.data());
  w.finish(meta);
  EXPECT_EQ(w.size(), static_cast<std::int64_t>(s.bytes().size()));
  return s.bytes();
}

// With the plain format and no compression, the streamed output must equal the converter's output
// byte for byte, for 1, 4 and 6 pages.
TEST(StackTiffWriterTest, PlainFormatIsTheConvertersBytes) {
  for (int n : {1, 4, 6}) {
    SCOPED_TRACE(n);
    std::vector<Pixels> pages;
    for (int k = 0; k < n; ++k) pages.push_back(makePixels(k));
    EXPECT_EQ(stackBytes(pages, StackFormat::Plain, StackCompression::None), converterBytes(pages));
  }
}

TEST(StackTiffWriterTest, PlainFormatHoldsItsPlannedPageCount) {
  MemoryStream s;
  // With a planned count of 2, finishing after one page throws ERangeError. The writer still takes
  // the second page, and a third page then throws as well.
  StackTiffWriter w(s, StackFormat::Plain, StackCompression::None, 2);
  const Pixels p = makePixels(0);
  w.addPage(p.data());
  EXPECT_EQ(test::failureOf([&] { w.finish({}); }), "ERangeError: Fehler bei Bereichsprüfung");
  w.addPage(p.data());
  EXPECT_EQ(test::failureOf([&] { w.addPage(p.data()); }),
            "ERangeError: Fehler bei Bereichsprüfung");
  // The plain format accepts no compression other than None, and this is refused at construction.
  EXPECT_THROW(StackTiffWriter(s, StackFormat::Plain, StackCompression::Deflate, 1),
               std::invalid_argument);
}

TEST(StackTiffWriterTest, ImageJPixelDataIsContiguousAndTheHeaderLinkComesLast) {
  MemoryStream s;
  // With a planned count of 0, the ImageJ writer takes three pages without complaint.
  StackTiffWriter w(s, StackFormat::ImageJ, StackCompression::None, 0);
  for (int k = 0; k < 3; ++k) w.addPage(makePixels(k).data());
  // Unfinished: a header that names no IFD.
  EXPECT_EQ(loadLE32(s.bytes().data() + 4), 0u);
  // Each page's 640 × 480 × 2 = 614,400 bytes follow the 8-byte header with no gap, so page k
  // starts at byte 8 + 614,400 k.
  EXPECT_EQ(s.bytes().size(), 8u + 3 * 614400);
  w.finish({{"Fo", "Fm", "NIR"}, "info", 0, 255});
  const auto& b = s.bytes();
  // finish writes the directories after all pixel data and then patches the first-directory offset
  // at byte 4. That offset lies past the data and is even.
  const std::uint32_t first = loadLE32(b.data() + 4);
  EXPECT_GT(first, 8u + 3 * 614400);
  EXPECT_EQ(first % 2, 0u);
  const Pixels p1 = makePixels(1);
  EXPECT_EQ(loadLE16(b.data() + 8 + 614400), p1[0]);
  // Sample 641 is row 1, column 1, and sits 2 × 641 bytes into page 1. This shows row-major
  // little-endian samples with no row padding.
  EXPECT_EQ(loadLE16(b.data() + 8 + 614400 + 2 * 641), p1[641]);
}

#ifdef ZDL_HAVE_LIBTIFF
// Returns an empty string when the tag is absent or has no text.
std::string tagText(TIFF* tif, ttag_t tag) {
  char* text = nullptr;
  if (!TIFFGetField(tif, tag, &text) || !text) return "";
  return text;
}

TEST(StackTiffWriterTest, ImageJStackReadsBackWithLibtiff) {
  struct Case {
    const char* name;
    StackCompression compression;
    std::uint16_t value;
  };
  const Case cases[] = {{"uncompressed", StackCompression::None, COMPRESSION_NONE},
                        {"deflate", StackCompression::Deflate, COMPRESSION_ADOBE_DEFLATE}};
  test::TempDir tmp;
  // ImageJ's private tags are unknown to libtiff: no warning about them.
  const TIFFErrorHandler warnings = TIFFSetWarningHandler(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Pixels> pages;
    for (int k = 0; k < 4; ++k) pages.push_back(makePixels(k));
    StackMetadata meta{{"Fo", "Fm", "NIR", "Red"}, "file: x\n", 0, 1023};
    const std::string path = tmp.file(std::string(c.name) + ".tif");
    test::writeFileBytes(path, stackBytes(pages, StackFormat::ImageJ, c.compression, meta));
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    // The file holds one directory per page, four in all.
    EXPECT_EQ(TIFFNumberOfDirectories(tif), 4);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      ASSERT_TRUE(TIFFSetDirectory(tif, static_cast<tdir_t>(k)));
      std::uint32_t width = 0, height = 0;
      std::uint16_t bits = 0, compression = 0, photometric = 9;
      TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
      TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
      TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
      TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
      TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
      EXPECT_EQ(width, 640u);
      EXPECT_EQ(height, 480u);
      EXPECT_EQ(bits, 16);
      EXPECT_EQ(compression, c.value);
      EXPECT_EQ(photometric, PHOTOMETRIC_MINISBLACK);
      float resolution = 0;
      // ImageJ pages carry no resolution tag.
      EXPECT_FALSE(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &resolution));
      if (c.compression == StackCompression::Deflate) {
        std::uint16_t predictor = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &predictor);
        // The deflate case stores no predictor, so the compressed samples are the plain 16-bit
        // values.
        EXPECT_EQ(predictor, PREDICTOR_NONE);
      }
      Pixels read(kFramePixels);
      for (std::uint32_t y = 0; y < 480; ++y)
        ASSERT_EQ(TIFFReadScanline(tif, read.data() + 640 * y, y, 0), 1);
      EXPECT_EQ(read, pages[static_cast<std::size_t>(k)]);
      // Only the first directory holds the description. It gives images=4 and the display range 0
      // to 1023 taken from meta.
      EXPECT_EQ(tagText(tif, TIFFTAG_IMAGEDESCRIPTION),
                k == 0 ? "ImageJ=1.11a\nimages=4\nslices=4\nloop=false\nmin=0\nmax=1023\n" : "");
    }
    TIFFClose(tif);
  }
  // The old warning handler is restored so later tests still get libtiff warnings.
  TIFFSetWarningHandler(warnings);
}

// Float pages (the parameter maps): 32-bit IEEE samples, NaN included,
// read back exactly; a display range that is not whole.
TEST(StackTiffWriterTest, FloatStackReadsBackWithLibtiff) {
  // Every seventh sample is NaN, and the rest are i × 10⁻⁶ − k, so each page and each pixel
  // differ.
  std::vector<std::vector<float>> pages(3, std::vector<float>(kFramePixels));
  for (std::size_t k = 0; k < pages.size(); ++k)
    for (std::size_t i = 0; i < kFramePixels; ++i)
      pages[k][i] = i % 7 == 0 ? std::nanf("") : static_cast<float>(i) * 1e-6f - static_cast<float>(k);
  MemoryStream s;
  StackTiffWriter w(s, StackFormat::ImageJ, StackCompression::None, 0, StackSamples::Float32);
  for (const auto& p : pages) w.addPage(p.data());
  // A writer made for Float32 refuses a 16-bit page with invalid_argument.
  EXPECT_THROW(w.addPage(makePixels(0).data()), std::invalid_argument);
  w.finish({{"record 1, PAR 100, 10:01:00", "record 2", "record 3"}, "zdl maps\n", 0, 0.5});
  // The pixel data stays contiguous: 4 bytes per sample from offset 8.
  EXPECT_EQ(s.bytes().size() > 8 + 3 * 4 * kFramePixels, true);
  test::TempDir tmp;
  const std::string path = tmp.file("f.tif");
  test::writeFileBytes(path, s.bytes());
  const TIFFErrorHandler warnings = TIFFSetWarningHandler(nullptr);
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tif, nullptr);
  EXPECT_EQ(TIFFNumberOfDirectories(tif), 3);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(TIFFSetDirectory(tif, static_cast<tdir_t>(k)));
    std::uint16_t bits = 0, format = 0;
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_SAMPLEFORMAT, &format);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(format, SAMPLEFORMAT_IEEEFP);
    std::vector<float> read(kFramePixels);
    for (std::uint32_t y = 0; y < 480; ++y)
      ASSERT_EQ(TIFFReadScanline(tif, read.data() + 640 * y, y, 0), 1);
    // memcmp compares the bits, because an element-wise == would never match the NaN samples.
    EXPECT_EQ(std::memcmp(read.data(), pages[static_cast<std::size_t>(k)].data(), 4 * kFramePixels), 0);
    if (k == 0) {
      EXPECT_EQ(tagText(tif, TIFFTAG_IMAGEDESCRIPTION),
                "ImageJ=1.11a\nimages=3\nslices=3\nloop=false\nmin=0\nmax=0.5\n");
    }
  }
  TIFFClose(tif);
  TIFFSetWarningHandler(warnings);
  MemoryStream plain;
  // The plain format cannot hold float samples and is refused at construction.
  EXPECT_THROW(StackTiffWriter(plain, StackFormat::Plain, StackCompression::None, 1, StackSamples::Float32),
               std::invalid_argument);
}
#endif

// Counts bytes without keeping them, and accepts only so many of them.
class CountingStream : public Stream {
 public:
  // With the default capacity every write is accepted in full. A smaller capacity makes writes
  // past it come back short.
  explicit CountingStream(std::int64_t capacity = INT64_MAX) : capacity_(capacity) {}
  std::size_t read(void*, std::size_t) override { return 0; }
  std::size_t write(const void*, std::size_t n) override {
    // room is clamped at 0, because a seek may have moved the position past the capacity.
    const std::int64_t room = std::max<std::int64_t>(capacity_ - pos_, 0);
    const std::size_t done = static_cast<std::size_t>(std::min<std::int64_t>(room, n));
    pos_ += static_cast<std::int64_t>(done);
    // size_ tracks the highest position reached, so a seek back and a rewrite do not grow it.
    size_ = std::max(size_, pos_);
    return done;
  }
  void seek(std::int64_t p) override { pos_ = p; }
  std::int64_t position() const override { return pos_; }
  std::int64_t size() const override { return size_; }

 private:
  std::int64_t capacity_;
  std::int64_t pos_ = 0;
  std::int64_t size_ = 0;
};

TEST(StackTiffWriterTest, PageBeyondFourGibibytesFailsBeforeAnythingOfItIsWritten) {
  const Pixels p = makePixels(0);
  struct Case {
    const char* name;
    StackFormat format;
    std::int64_t fitting;  // pages that fit below the limit
  };
  // Plain: 8 + 614,578 n bytes; ImageJ: 8 + 614,400 n bytes of data.
  const Case cases[] = {{"plain", StackFormat::Plain, 6988}, {"imagej", StackFormat::ImageJ, 6990}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingStream s;
    // The planned count of 8,000 lies above both fitting counts, so the size limit fails before
    // the page count can.
    StackTiffWriter w(s, c.format, StackCompression::None, 8000);
    // Plain: 6,988 pages end at 8 + 614,578 × 6,988 = 4,294,671,072 bytes. One more page would
    // reach 4,295,285,650, which is past 4,294,967,295. ImageJ: 6,990 pages end at 4,294,656,008,
    // and the next page would pass the limit.
    for (std::int64_t k = 0; k < c.fitting; ++k) w.addPage(p.data());
    const std::int64_t before = s.size();
    EXPECT_EQ(test::failureOf([&] { w.addPage(p.data()); }),
              "EWriteError: TIFF file would exceed 4 GiB (4294967295 bytes), the limit of its "
              "32-bit offsets.");
    // The stream size is unchanged, so the limit is checked before any byte of the refused page
    // goes out.
    EXPECT_EQ(s.size(), before);
  }
}

TEST(StackTiffWriterTest, ShortWriteIsAWriteError) {
  const Pixels p = makePixels(0);
  for (StackFormat format : {StackFormat::Plain, StackFormat::ImageJ}) {
    // A capacity of 1,000,000 holds the header and one page (614,586 bytes for plain, 614,408 for
    // ImageJ) but not two, so the second page's write comes back short.
    CountingStream s(1000000);
    StackTiffWriter w(s, format, StackCompression::None, 2);
    w.addPage(p.data());
    EXPECT_EQ(test::failureOf([&] { w.addPage(p.data()); }), "EWriteError: Stream-Schreibfehler");
  }
}

}  // namespace
}  // namespace zdl
