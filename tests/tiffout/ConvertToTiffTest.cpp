// Tests of the page assembly and conversion: output names, page order and
// count, absent frames, file length, failures of assembly, creation and a
// full disk, and a read-back through libtiff.
#include "tiffout/ConvertToTiff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "support/Failure.h"
#include "support/TestSupport.h"

#ifdef ZDL_HAVE_LIBTIFF
#include <tiffio.h>
#endif

namespace zdl {
namespace {

constexpr std::uint64_t kPageBytes = 614578;  // resolution, samples, 13-entry IFD

using test::failureOf;

// A frame whose pixel (x, y) is (x + 3y + seed) mod 1024, so page order and
// row order both show.
pbildfeld patternFrame(unsigned seed) {
  pbildfeld f = newBildfeld();
  for (std::size_t n = 0; n < kFramePixels; ++n)
    f[n] = static_cast<std::uint16_t>((n % 640 + 3 * (n / 640) + seed) % 1024);
  f[kFramePixels] = 0xBEEF;  // not a pixel: never written
  return f;
}

// A loaded measurement with the given number of records; frame k of the
// page order gets patternFrame(100 * k).
struct Measurement {
  TVideoHeader header;
  TVideoRptSet set;
  explicit Measurement(int records) {
    header.FoFrame = patternFrame(0);
    header.FmFrame = patternFrame(100);
    header.IRFrame = patternFrame(200);
    header.RedFrame = patternFrame(300);
    set.newSet(&header, TsetTyp::OfflineSet, false);
    for (int i = 1; i <= records; ++i) {
      auto r = std::make_shared<TVideoFldat_eSP>();
      r->data.FoStrFrame = patternFrame(100 * (2 + 2 * i));
      r->data.FmStrFrame = patternFrame(100 * (3 + 2 * i));
      set.append(r);
    }
  }
  // Frames in page order.
  std::vector<pbildfeld> frames() const {
    std::vector<pbildfeld> out = {header.FoFrame, header.FmFrame, header.IRFrame, header.RedFrame};
    for (std::int32_t i = 1; i <= set.Anzahl(); ++i) {
      out.push_back(set.record(i)->data.FoStrFrame);
      out.push_back(set.record(i)->data.FmStrFrame);
    }
    return out;
  }
};

#ifdef ZDL_HAVE_LIBTIFF
// The pages of a TIFF file as libtiff reads them (16-bit, 640 x 480, one
// sample per pixel asserted on the way).
std::vector<std::vector<std::uint16_t>> readPages(const std::string& path) {
  std::vector<std::vector<std::uint16_t>> pages;
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(tif, nullptr);
  if (!tif) return pages;
  do {
    std::uint32_t w = 0, h = 0;
    std::uint16_t bits = 0, spp = 0, photometric = 9, compression = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(h, 480u);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(spp, 1);
    EXPECT_EQ(photometric, PHOTOMETRIC_MINISBLACK);
    EXPECT_EQ(compression, COMPRESSION_NONE);
    std::vector<std::uint16_t> samples(kFramePixels);
    for (std::uint32_t y = 0; y < 480 && w == 640; ++y)
      EXPECT_EQ(TIFFReadScanline(tif, samples.data() + y * 640, y, 0), 1);
    pages.push_back(std::move(samples));
  } while (TIFFReadDirectory(tif));
  TIFFClose(tif);
  return pages;
}

// Pages of path against frames, sample for sample (an absent frame: zeros).
void expectPages(const std::string& path, const std::vector<pbildfeld>& frames) {
  const auto pages = readPages(path);
  ASSERT_EQ(pages.size(), frames.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::size_t diffs = 0;
    for (std::size_t n = 0; n < kFramePixels; ++n)
      diffs += pages[p][n] != (frames[p] ? frames[p][n] : 0);
    EXPECT_EQ(diffs, 0u) << "page " << p + 1;
  }
}
#endif

TEST(ConvertToTiffTest, OutputNames) {
  struct Case {
    const char* path;
    const char* output;
  };
  const Case cases[] = {
      {"leaf.zdl", "leaf.tif"},
      {"leaf.xzdl", "leaf.tif"},
      {"LEAF.ZDL", "LEAF.ZDL.tif"},
      {"LEAF.XZDL", "LEAF.XZDL.tif"},
      {"C:\\data\\leaf.zdl", "C:\\data\\leaf.tif"},
      {"C:\\run.zdl.old\\a.zdl", "C:\\run.tif"},
      {"run.zdl.old/a.zdl", "run.tif"},
      {"/m/a.xzdl.d/b.zdl", "/m/a.tif"},  // cut at ".zdl", then at the directory's ".xzdl"
      {"/m/a.xzdl.d/b.xzdl", "/m/a.tif"},
      {"x.bzdl", "x.bzdl.tif"},
      {"leaf.zdlx", "leaf.tif"},
      {"noext", "noext.tif"},
      {"", ".tif"},
  };
  for (const auto& c : cases) EXPECT_EQ(TiffOutputName(c.path), c.output) << c.path;
}

TEST(ConvertToTiffTest, PagesInOrderAndFileLength) {
  test::TempDir tmp;
  for (int records : {0, 1, 3}) {
    SCOPED_TRACE(records);
    Measurement m(records);
    std::int32_t count = 7;
    const std::string path = tmp.file("m" + std::to_string(records) + ".xzdl");
    ConvertToTiff(path, m.header, m.set, count);
    EXPECT_EQ(count, 8);
    const std::string out = tmp.file("m" + std::to_string(records) + ".tif");
    const std::uint64_t pages = 4 + 2 * static_cast<std::uint64_t>(records);
    EXPECT_EQ(std::filesystem::file_size(out), 8 + kPageBytes * pages);
    // The measurement is only read.
    EXPECT_EQ(m.header.FoFrame[kFramePixels], 0xBEEF);
    EXPECT_EQ(m.set.Anzahl(), records);
#ifdef ZDL_HAVE_LIBTIFF
    expectPages(out, m.frames());
#endif
  }
  EXPECT_EQ(std::filesystem::file_size(tmp.file("m0.tif")), 2458320u);
}

TEST(ConvertToTiffTest, AbsentFramesGiveZeroPagesAndExtremeValuesStay) {
  test::TempDir tmp;
  Measurement m(1);
  m.header.IRFrame.reset();
  m.set.record(1)->data.FmStrFrame.reset();
  m.header.FoFrame[0] = 65535;
  m.header.FoFrame[kFramePixels - 1] = 65535;
  m.set.record(1)->data.FoStrFrame[640] = 0x8001;
  std::int32_t count = 0;
  ConvertToTiff(tmp.file("a.zdl"), m.header, m.set, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::filesystem::file_size(tmp.file("a.tif")), 8 + kPageBytes * 6);
#ifdef ZDL_HAVE_LIBTIFF
  const auto pages = readPages(tmp.file("a.tif"));
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_EQ(pages[0][0], 65535);
  EXPECT_EQ(pages[0][kFramePixels - 1], 65535);
  EXPECT_EQ(pages[4][640], 0x8001);
  expectPages(tmp.file("a.tif"), m.frames());
#endif
}

TEST(ConvertToTiffTest, ExistingOutputIsReplaced) {
  test::TempDir tmp;
  test::writeFileBytes(tmp.file("a.tif"), std::vector<std::uint8_t>(10'000'000, 1));
  Measurement m(0);
  std::int32_t count = 0;
  ConvertToTiff(tmp.file("a.zdl"), m.header, m.set, count);
  EXPECT_EQ(std::filesystem::file_size(tmp.file("a.tif")), 2458320u);
}

TEST(ConvertToTiffTest, AssemblyFailureSavesThePagesSoFarAndCountsTheFile) {
  test::TempDir tmp;
  Measurement m(1);
  const auto frames = m.frames();
  m.header.Anz = 2;  // the set holds one record fewer than the header counts
  std::int32_t count = 0;
  EXPECT_EQ(failureOf([&] { ConvertToTiff(tmp.file("a.zdl"), m.header, m.set, count); }),
            "ERangeError: Fehler bei Bereichsprüfung");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::filesystem::file_size(tmp.file("a.tif")), 8 + kPageBytes * 6);
#ifdef ZDL_HAVE_LIBTIFF
  expectPages(tmp.file("a.tif"), frames);
#endif
}

TEST(ConvertToTiffTest, OutputThatCannotBeCreatedIsNotCounted) {
  test::TempDir tmp;
  Measurement m(0);
  std::int32_t count = 4;
  const std::string path = tmp.file("missing/a.zdl");
  EXPECT_EQ(failureOf([&] { ConvertToTiff(path, m.header, m.set, count); }),
            "EFCreateError: Datei \"" + tmp.file("missing/a.tif") +
                "\" kann nicht erstellt werden. No such file or directory");
  EXPECT_EQ(count, 4);
  EXPECT_FALSE(std::filesystem::exists(tmp.file("missing")));
}

TEST(ConvertToTiffTest, FullDiskIsAWriteFailureAndNotCounted) {
  // The output name links to a device on which every write fails with "no
  // space left".
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::TempDir tmp;
  std::filesystem::create_symlink("/dev/full", tmp.file("a.tif"));
  Measurement m(1);
  std::int32_t count = 2;
  EXPECT_EQ(failureOf([&] { ConvertToTiff(tmp.file("a.xzdl"), m.header, m.set, count); }),
            "EWriteError: Stream-Schreibfehler");
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace zdl
