// End to end: measurement files made by zdlgen converted by the built
// zdl2tiff, each TIFF read back through libtiff against the frames the
// library loads from the same file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "filer/LoadMeasurement.h"
#include "support/TestSupport.h"
#include "tiffout/ConvertToTiff.h"

#ifdef ZDL_HAVE_LIBTIFF
#include <tiffio.h>
#endif

namespace zdl {
namespace {

#ifdef ZDLGEN_PATH

using Bytes = std::vector<std::uint8_t>;

// Runs the built generator and converter as separate processes and checks their exit status,
// standard output, error text and the TIFF files they leave. generate makes a measurement file,
// and convert runs the converter on a file or a directory. framesOf loads the same file through
// LoadMeasurement, and expectTiffOf compares every TIFF page with those frames sample for sample.
// The failure tests either damage an input by inflating, truncating and recompressing it, or cap
// the output size with a file-size limit in a forked child, and then check which TIFFs remain and
// what they hold.
const std::string kBanner = "\nzdl2tiff v2.0\n";
// Each page adds this many bytes, so a file of n pages is expected to be 8 + kPageBytes * n bytes
// long.
constexpr std::uint64_t kPageBytes = 614578;

// The path comes first, then the options. A failing ASSERT returns from generate only, so the
// calling test carries on and fails later.
void generate(const std::string& path, const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = {path};
  args.insert(args.end(), options.begin(), options.end());
  const auto r = test::runProgram(ZDLGEN_PATH, args);
  ASSERT_EQ(r.status, 0) << r.err;
}

test::RunResult convert(const std::string& arg) { return test::runProgram(ZDL2TIFF_PATH, {arg}); }

void expectFailureText(const test::RunResult& r, const std::string& className,
                       const std::string& messageLine) {
  EXPECT_EQ(r.status, 1);
  // regex_match requires the whole error text to match: the class name, eight upper-case hex
  // digits, the message line and an empty line. messageLine is part of the pattern, so callers
  // escape its dots.
  const std::regex text("Exception " + className + " in Modul zdl2tiff bei [0-9A-F]{8}\\.\n" +
                        messageLine + "\n\n");
  EXPECT_TRUE(std::regex_match(r.err, text)) << r.err;
}

// The frames of the measurement at path in page order, as the library loads them.
std::vector<pbildfeld> framesOf(const std::string& path) {
  TVideoHeader h;
  TVideoRptSet set;
  // EXPECT rather than ASSERT, so a failed load is reported but the frames are still returned.
  EXPECT_TRUE(LoadMeasurement(path, h, set));
  // Page order: header Fo, Fm, near-infrared and red, then F and Fm' of each record from record 1
  // on.
  std::vector<pbildfeld> frames = {h.FoFrame, h.FmFrame, h.IRFrame, h.RedFrame};
  for (std::int32_t i = 1; i <= set.Anzahl(); ++i) {
    frames.push_back(set.record(i)->data.FoStrFrame);
    frames.push_back(set.record(i)->data.FmStrFrame);
  }
  return frames;
}

// Checks that the TIFF at tif holds exactly the given frames, sample for sample.
void expectTiffOf(const std::string& tif, const std::vector<pbildfeld>& frames) {
#ifdef ZDL_HAVE_LIBTIFF
  TIFF* t = TIFFOpen(tif.c_str(), "r");
  ASSERT_NE(t, nullptr) << tif;
  std::size_t page = 0;
  std::vector<std::uint16_t> row(640);
  do {
    // Each directory is one page; more directories than frames fails at once.
    ASSERT_LT(page, frames.size()) << "more pages than frames";
    std::uint32_t w = 0, h = 0;
    std::uint16_t bits = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    // The defaulted getter yields the standard default when the tag is absent, so such a file
    // still reaches the 16-bit check.
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    ASSERT_EQ(w, 640u);
    ASSERT_EQ(h, 480u);
    ASSERT_EQ(bits, 16);
    std::size_t diffs = 0;
    for (std::uint32_t y = 0; y < 480; ++y) {
      ASSERT_EQ(TIFFReadScanline(t, row.data(), y, 0), 1);
      // Differences are counted over the whole page and reported once per page.
      for (std::size_t x = 0; x < 640; ++x) diffs += row[x] != frames[page][y * 640 + x];
    }
    EXPECT_EQ(diffs, 0u) << "page " << page + 1;
    ++page;
  } while (TIFFReadDirectory(t));
  TIFFClose(t);
  // The page count must equal the frame count, so missing pages fail too.
  EXPECT_EQ(page, frames.size());
#else
  (void)frames;
  // Without libtiff, only the file's existence is checked.
  EXPECT_TRUE(std::filesystem::exists(tif));
#endif
}

// Inflates a whole zlib stream in 64 KiB chunks; the loop stops at the first result other than
// Z_OK, which must be the end of the stream.
Bytes inflateAll(const Bytes& in) {
  Bytes out;
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  std::vector<std::uint8_t> chunk(1 << 16);
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = chunk.data();
    z.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
  }
  EXPECT_EQ(rc, Z_STREAM_END);
  inflateEnd(&z);
  return out;
}

// Runs zdl2tiff with arg under a file-size limit, as on a disk that fills up
// after limit bytes; the signal of the limit is ignored so writes fail instead.
test::RunResult convertWithFileLimit(const std::string& arg, rlim_t limit, const std::string& dir) {
  const std::string outPath = dir + "/stdout.txt";
  const std::string errPath = dir + "/stderr.txt";
  // The child redirects its output to files and ignores SIGXFSZ, so writing past the limit fails
  // with an error instead of ending the process. It then sets the limit and replaces itself with
  // the converter; exit code 127 marks a failed exec.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit rl{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    ::execl(ZDL2TIFF_PATH, ZDL2TIFF_PATH, arg.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  test::RunResult r;
  // A child that was ended by a signal reports -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const Bytes out = test::readFileBytes(outPath);
  const Bytes err = test::readFileBytes(errPath);
  r.out.assign(out.begin(), out.end());
  r.err.assign(err.begin(), err.end());
  return r;
}

TEST(ConversionProcessTest, EveryVariantConvertsToItsFramesInPageOrder) {
  struct Case {
    const char* name;
    const char* version;
    int records;
  };
  // The cases cover both extensions, several format versions and a file with no records, with a
  // different seed for each.
  const Case cases[] = {
      {"leaf.zdl", "2.56", 2},  {"leaf.xzdl", "2.56", 3}, {"mid.zdl", "2.53", 1},
      {"old.zdl", "2.52", 2},   {"old.xzdl", "2.52", 1},  {"none.xzdl", "2.56", 0},
  };
  test::TempDir tmp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp.file(c.name);
    generate(path, {"--version", c.version, "--records", std::to_string(c.records), "--seed",
                    std::to_string(c.records + 5)});
    const auto r = convert(path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kBanner + "1 files converted.\n");
    EXPECT_EQ(r.err, "");
    const std::string tif = TiffOutputName(path);
    // Four header pages plus F and Fm' for each record: 0 records give 4 pages, and 3 give 10.
    const std::uint64_t pages = 4 + 2 * static_cast<std::uint64_t>(c.records);
    ASSERT_TRUE(std::filesystem::exists(tif));
    EXPECT_EQ(std::filesystem::file_size(tif), 8 + kPageBytes * pages);
    const auto frames = framesOf(path);
    ASSERT_EQ(frames.size(), pages);
    expectTiffOf(tif, frames);
  }
}

TEST(ConversionProcessTest, OutputNamesBesideTheInput) {
  struct Case {
    const char* input;
    const char* output;
  };
  // Lower-case .zdl and .xzdl are replaced by .tif, while other or upper-case extensions get .tif
  // appended. For the file inside run.zdl.old, the test expects run.tif beside that directory and
  // no TIFF inside it.
  const Case cases[] = {
      {"leaf.zdl", "leaf.tif"},
      {"leaf2.xzdl", "leaf2.tif"},
      {"LEAF.ZDL", "LEAF.ZDL.tif"},
      {"run.zdl.old/a.zdl", "run.tif"},
      {"x.bzdl", "x.bzdl.tif"},
  };
  test::TempDir tmp;
  std::filesystem::create_directory(tmp.file("run.zdl.old"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // One record with uniform frames gives six pages.
    generate(tmp.file(c.input), {"--records", "1", "--uniform", "1,2,3,4,5,6"});
    const auto r = convert(tmp.file(c.input));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kBanner + "1 files converted.\n");
    EXPECT_TRUE(std::filesystem::exists(tmp.file(c.output)));
    EXPECT_EQ(std::filesystem::file_size(tmp.file(c.output)), 8 + kPageBytes * 6);
  }
  EXPECT_FALSE(std::filesystem::exists(tmp.file("run.zdl.old/a.tif")));
}

TEST(ConversionProcessTest, DirectoryModeConvertsEveryMatchingFileWithCountLines) {
  test::TempDir tmp;
  generate(tmp.file("a.zdl"), {"--records", "1", "--seed", "1"});
  generate(tmp.file("b.xzdl"), {"--records", "2", "--seed", "2"});
  generate(tmp.file("c.bzdl"), {"--records", "0", "--seed", "3"});
  generate(tmp.file("d.txt"), {"--records", "1"});
  std::filesystem::create_directory(tmp.file("sub"));
  generate(tmp.file("sub/e.zdl"), {"--records", "1"});
  // Only .zdl, .xzdl and .bzdl files directly in the directory are converted, and each conversion
  // prints the running count.
  const auto r = convert(tmp.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kBanner + "1 files converted.\n2 files converted.\n3 files converted.\n");
  expectTiffOf(tmp.file("a.tif"), framesOf(tmp.file("a.zdl")));
  expectTiffOf(tmp.file("b.tif"), framesOf(tmp.file("b.xzdl")));
  expectTiffOf(tmp.file("c.bzdl.tif"), framesOf(tmp.file("c.bzdl")));
  EXPECT_FALSE(std::filesystem::exists(tmp.file("d.tif")));
  EXPECT_FALSE(std::filesystem::exists(tmp.file("sub/e.tif")));
}

TEST(ConversionProcessTest, SameNameWithBothExtensionsWritesOneTiffTwice) {
  test::TempDir tmp;
  // a.zdl and a.xzdl both map to the output name a.tif.
  generate(tmp.file("a.zdl"), {"--records", "1", "--seed", "11"});
  generate(tmp.file("a.xzdl"), {"--records", "2", "--seed", "12"});
  const auto r = convert(tmp.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kBanner + "1 files converted.\n2 files converted.\n");
  // Listed in byte order, a.xzdl before a.zdl: the last conversion's pages remain.
  expectTiffOf(tmp.file("a.tif"), framesOf(tmp.file("a.zdl")));
}

TEST(ConversionProcessTest, BadSecondFileEndsTheRunAndTheFirstTiffStays) {
  test::TempDir tmp;
  generate(tmp.file("a.xzdl"), {"--records", "1"});
  // b's last record ends one byte short, inside its Fm' frame.
  generate(tmp.file("b.xzdl"), {"--records", "2"});
  // The file is inflated, its last byte dropped and the rest recompressed, so the zlib stream
  // stays valid and only the measurement data is short.
  Bytes inflated = inflateAll(test::readFileBytes(tmp.file("b.xzdl")));
  inflated.pop_back();
  test::writeFileBytes(tmp.file("b.xzdl"), test::zlibCompress(inflated));
  generate(tmp.file("c.xzdl"), {"--records", "1"});

  const auto r = convert(tmp.path());
  // Only a's count line appears: the run stops at b, so c is never converted.
  EXPECT_EQ(r.out, kBanner + "1 files converted.\n");
  expectFailureText(r, "EReadError", "Stream-Lesefehler\\.");
  expectTiffOf(tmp.file("a.tif"), framesOf(tmp.file("a.xzdl")));
  EXPECT_FALSE(std::filesystem::exists(tmp.file("b.tif")));
  EXPECT_FALSE(std::filesystem::exists(tmp.file("c.tif")));
}

TEST(ConversionProcessTest, FullDiskEndsTheRunWithTheCompletedPagesInTheFile) {
  test::TempDir tmp;
  const std::string path = tmp.file("leaf.xzdl");
  generate(path, {"--records", "2"});
  // Room for the header and three pages, not for the fourth.
  const auto r = convertWithFileLimit(path, 8 + kPageBytes * 3 + 100'000, tmp.path());
  // Only the banner appears, since the failing file never reaches its count line.
  EXPECT_EQ(r.out, kBanner);
  expectFailureText(r, "EWriteError", "Stream-Schreibfehler\\.");
  auto frames = framesOf(path);
  // The three completed pages, header Fo, Fm and near-infrared, must be readable and match the
  // frames.
  frames.resize(3);
  expectTiffOf(tmp.file("leaf.tif"), frames);
}

#endif  // ZDLGEN_PATH

}  // namespace
}  // namespace zdl
