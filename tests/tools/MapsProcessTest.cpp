// End to end: `zdl maps` on files made by zdlgen: a uniform measurement's
// maps against `zdl analyze` (read back with libtiff), NaN exactly outside
// the plant of the synthetic leaf, the stacks read by tifffile, the pictures
// decoded by libspng and Pillow with the colour bar and the AOI outline where
// they belong, exit statuses, a full disk and an interruption.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/PngDecode.h"
#include "support/TestSupport.h"
#include "tools/ZdlProcess.h"

#ifdef ZDL_HAVE_LIBTIFF
#include <tiffio.h>
#endif

namespace zdl {
namespace {

#if defined(ZDL_PATH) && defined(ZDLGEN_PATH) && defined(ZDL_HAVE_LIBTIFF)

namespace fs = std::filesystem;
using test::RunResult;
using test::runProgram;
using test::TempDir;
using test::haveReader;
using test::splitLines;
using test::generate;

// The frame size that every map and frame in these tests has; the readers size each page with it
// and place scanline y at offset y * 640.
constexpr std::size_t kPixels = 640 * 480;
// Passed to --param. Its order matches kFileNames and kColumns entry for entry, so index p names
// the parameter, its output file suffix and its column in analyze's CSV.
const char* const kAllParams = "Fo,Fm,Fv/Fm,F,Fm',Y(II),NPQ,qN,qP,qL,Y(NO),Y(NPQ),Abs,PS,ETR,Inh";
// File suffixes as maps writes them, with the '/', '\'', '(' and ')' of the parameter names
// dropped: "Fv/Fm" gives u_FvFm.tif and "Y(II)" gives u_YII.tif.
const char* const kFileNames[] = {"Fo", "Fm", "FvFm", "F", "Fmp", "YII", "NPQ", "qN",
                                  "qP", "qL", "YNO", "YNPQ", "Abs", "PS", "ETR", "Inh"};
// Column names in analyze's CSV header, used to look up the value that page p of each stack must
// equal.
const char* const kColumns[] = {"Fo", "Fm", "Fv/Fm", "F", "Fm'", "Y(II)", "NPQ", "qN",
                                "qP", "qL", "Y(NO)", "Y(NPQ)", "Abs", "PS", "ETR", "Inh"};

RunResult zdl(const std::vector<std::string>& args) { return runProgram(ZDL_PATH, args); }

// Takes args by value so that "maps" can be put in front without changing the caller's vector.
RunResult maps(std::vector<std::string> args) {
  args.insert(args.begin(), "maps");
  return zdl(args);
}

// A plain split on commas, with no quoting; getline yields no empty field after a trailing comma.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, ',');) out.push_back(f);
  return out;
}

// analyze's CSV as maps from column name to number, one per row.
std::vector<std::map<std::string, double>> analyzeRows(const std::string& csv) {
  const std::vector<std::string> all = splitLines(csv);
  std::vector<std::map<std::string, double>> rows;
  if (all.empty()) return rows;
  // The first line is the header, and its names become the keys of every row.
  const std::vector<std::string> names = fields(all[0]);
  for (std::size_t i = 1; i < all.size(); ++i) {
    const std::vector<std::string> f = fields(all[i]);
    std::map<std::string, double> row;
    // date and time are left out because they are not numbers and std::stod would throw on them. A
    // row shorter than the header only fills the columns it has.
    for (std::size_t k = 0; k < names.size() && k < f.size(); ++k)
      if (names[k] != "date" && names[k] != "time") row[names[k]] = std::stod(f[k]);
    rows.push_back(row);
  }
  return rows;
}

// pages holds only the leading pages that passed the size and depth check; bitsPerSample and
// sampleFormat come from the last directory examined.
struct TiffPages {
  std::vector<std::vector<float>> pages;  // 640 x 480 each
  std::string description;
  int bitsPerSample = 0;
  int sampleFormat = 0;
};

// A float stack through libtiff, page by page.
TiffPages readFloatTiff(const std::string& path) {
  TiffPages out;
  TIFFSetWarningHandler(nullptr);  // ImageJ's private tags are unknown to libtiff
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return out;
  char* desc = nullptr;
  // The description is read from the first directory only, which is where the ImageJ header is
  // expected.
  if (TIFFGetField(t, TIFFTAG_IMAGEDESCRIPTION, &desc) && desc) out.description = desc;
  do {
    std::uint32_t w = 0, h = 0;
    std::uint16_t bits = 0, format = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bits);
    // Defaulted, so a file without a SampleFormat tag reports libtiff's default, unsigned integer,
    // instead of leaving 0.
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
    out.bitsPerSample = bits;
    out.sampleFormat = format;
    // Reading stops at the first page that is not 640 x 480 at 32 bits. The fields above still
    // hold that page's values, so the test's bitsPerSample assertion shows why pages came back
    // short.
    if (w != 640 || h != 480 || bits != 32) break;
    std::vector<float> page(kPixels);
    // Assumes one sample per pixel laid out in scanlines; the returned status of TIFFReadScanline
    // is not checked.
    for (std::uint32_t y = 0; y < h; ++y) TIFFReadScanline(t, page.data() + y * 640, y, 0);
    out.pages.push_back(std::move(page));
  } while (TIFFReadDirectory(t));
  TIFFClose(t);
  return out;
}

// The 16-bit frames of zdl2tiff's TIFF (Fo, Fm, NIR, Red, F 1, Fm' 1, ...).
std::vector<std::vector<std::uint16_t>> readFrames(const std::string& path) {
  // Unlike readFloatTiff, the page size and depth are not checked; every page is read as 640 x 480
  // 16-bit.
  std::vector<std::vector<std::uint16_t>> out;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return out;
  do {
    std::vector<std::uint16_t> page(kPixels);
    for (std::uint32_t y = 0; y < 480; ++y) TIFFReadScanline(t, page.data() + y * 640, y, 0);
    out.push_back(std::move(page));
  } while (TIFFReadDirectory(t));
  TIFFClose(t);
  return out;
}

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  // Sorted, so the comparisons against literal lists do not depend on the order the directory is
  // listed in.
  std::sort(out.begin(), out.end());
  return out;
}

// Every parameter of a uniform measurement equals the analysis of the whole
// frame, with and without the SP correction, an ETR factor and Fm' correction.
TEST(MapsProcessTest, UniformMeasurementEqualsAnalyze) {
  TempDir tmp;
  const std::string file = tmp.file("u.xzdl");
  generate(file, {"--records", "3", "--par", "100,600,1200", "--uniform", "200,1000,100,10,300,500",
                  "--fmcorr", "0.05"});
  // Only the third variant has more than two entries. Its --grid 2x1 makes two AOIs, which is why
  // aois below is 2 for it alone.
  const std::vector<std::vector<std::string>> variants = {
      {}, {"--sp-correction"}, {"--etr-factor", "0.3", "--ref", "2", "--grid", "2x1"}};
  for (const auto& options : variants) {
    SCOPED_TRACE(options.empty() ? "plain" : options[0]);
    std::vector<std::string> a = {"analyze", file};
    a.insert(a.end(), options.begin(), options.end());
    const RunResult analyzed = zdl(a);
    ASSERT_EQ(analyzed.status, 0) << analyzed.err;
    const auto rows = analyzeRows(analyzed.out);
    // analyze writes one row per record and AOI. Indexing rows[r * aois] assumes a record's AOIs
    // are consecutive, so record 2 with two AOIs is rows[2].
    const std::size_t aois = options.size() > 2 ? 2 : 1;
    ASSERT_EQ(rows.size(), 3 * aois);

    // Every variant writes into the same out directory, so each run replaces the maps of the one
    // before.
    std::vector<std::string> m = {file, "-o", tmp.file("out"), "--param", kAllParams};
    m.insert(m.end(), options.begin(), options.end());
    const RunResult mapped = maps(m);
    ASSERT_EQ(mapped.status, 0) << mapped.err;
    EXPECT_EQ(mapped.err, "");
    // maps prints one line per written file, here one for each of the 16 parameters.
    EXPECT_EQ(splitLines(mapped.out).size(), 16u);
    for (std::size_t p = 0; p < 16; ++p) {
      const TiffPages t = readFloatTiff(tmp.file("out/u_") + kFileNames[p] + ".tif");
      ASSERT_EQ(t.bitsPerSample, 32) << kFileNames[p];
      ASSERT_EQ(t.sampleFormat, SAMPLEFORMAT_IEEEFP);
      // Fo, Fm and Fv/Fm come from the header frames and give a single page; the other 13 give one
      // page per record.
      const bool header = p < 3;
      ASSERT_EQ(t.pages.size(), header ? 1u : 3u) << kFileNames[p];
      for (std::size_t r = 0; r < t.pages.size(); ++r) {
        const double want = rows[r * aois].at(kColumns[p]);
        // A uniform measurement must give a constant map, so the first pixel, one in the middle
        // and the last one stand for the whole page.
        for (std::size_t i : {std::size_t(0), std::size_t(123456), kPixels - 1}) {
          const double got = t.pages[r][i];
          // The tolerance is relative with a floor: for want 0.4 it is 5e-6, and for want 300 it
          // is 1.5e-3, about what float32 can hold.
          EXPECT_NEAR(got, want, 5e-6 * std::max(1.0, std::abs(want)))
              << kColumns[p] << " record " << r + 1;
        }
      }
    }
  }
}

// On the synthetic leaf: NaN exactly where the header's Fm frame is outside
// 48 < Fm < 1016, a value everywhere else; the stacks as tifffile reads them.
TEST(MapsProcessTest, NanOutsideThePlantAndTifffileReadsTheStacks) {
  TempDir tmp;
  const std::string file = tmp.file("leaf.xzdl");
  generate(file, {"--records", "2", "--par", "150,600", "--seed", "7"});
  // zdl2tiff writes Fo, Fm, NIR and Red, then F and Fm' for each record: 4 + 2 * 2 = 8 pages, with
  // Fm at index 1.
  ASSERT_EQ(runProgram(ZDL2TIFF_PATH, {file}).status, 0);
  const auto frames = readFrames(tmp.file("leaf.tif"));
  ASSERT_EQ(frames.size(), 8u);
  // Without -o the maps go next to the input. Selecting only record 2 makes Y(II) a single page,
  // and Fm is a single page anyway.
  const RunResult r = maps({file, "--records", "2", "--param", "Fm,Y(II),NPQ", "--jobs", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{tmp.file("leaf_Fm.tif"), tmp.file("leaf_YII.tif"),
                                                     tmp.file("leaf_NPQ.tif")}));
  const TiffPages fm = readFloatTiff(tmp.file("leaf_Fm.tif"));
  const TiffPages y = readFloatTiff(tmp.file("leaf_YII.tif"));
  ASSERT_EQ(fm.pages.size(), 1u);
  ASSERT_EQ(y.pages.size(), 1u);
  std::size_t plant = 0;
  for (std::size_t i = 0; i < kPixels; ++i) {
    const std::uint16_t v = frames[1][i];
    // Both bounds are exclusive: a raw Fm of exactly 48 or 1016 must come out as NaN.
    const bool inPlant = v > 48 && v < 1016;
    plant += inPlant;
    ASSERT_EQ(std::isnan(y.pages[0][i]), !inPlant) << i;
    ASSERT_EQ(std::isnan(fm.pages[0][i]), !inPlant) << i;
    if (inPlant) {
      // The expected value is computed in double and then narrowed to float, so the check is exact
      // equality: v = 512 gives 2 * 512 * 10 / 4096 = 2.5.
      ASSERT_EQ(fm.pages[0][i], static_cast<float>(2.0 * v * 10.0 / 4096.0));
    }
  }
  // These bounds keep a mask that covers nothing or everything from passing the NaN checks
  // trivially.
  EXPECT_GT(plant, 10000u);
  EXPECT_LT(plant, kPixels / 2);
  EXPECT_EQ(y.description, "ImageJ=1.11a\nimages=1\nslices=1\nloop=false\nmin=0\nmax=1\n");

  // Without tifffile the Python cross-check is skipped and the test ends here.
  if (!haveReader("/usr/bin/python3 -c 'import tifffile'", "tifffile (python3-tifffile)")) return;
  // The script checks the ImageJ label of record 2, NPQ's display range of 0 to 4 and the Info
  // text, then prints the NaN count and the largest value for comparison with libtiff's reading.
  const char* check = R"(
import sys, math, tifffile, numpy
with tifffile.TiffFile(sys.argv[1]) as t:
    assert t.is_imagej, "not an ImageJ file"
    meta = t.imagej_metadata
    a = t.asarray()
    assert a.dtype == numpy.float32, a.dtype
    assert a.shape == (480, 640), a.shape
    labels = meta["Labels"]
    labels = [labels] if isinstance(labels, str) else labels  # a single label comes alone
    assert labels == ["record 2, PAR 600, 10:02:00"], labels
    assert meta["min"] == 0 and meta["max"] == 4, meta
    assert "parameter: NPQ" in meta["Info"], meta["Info"]
    print(int(numpy.isnan(a).sum()), float(numpy.nanmax(a)))
)";
  const RunResult py = runProgram("/usr/bin/python3", {"-c", check, tmp.file("leaf_NPQ.tif")});
  ASSERT_EQ(py.status, 0) << py.err;
  const TiffPages npq = readFloatTiff(tmp.file("leaf_NPQ.tif"));
  float top = 0;
  std::size_t nans = 0;
  for (float v : npq.pages[0]) {
    if (std::isnan(v)) ++nans;
    else top = std::max(top, v);
  }
  std::istringstream got(py.out);
  std::size_t pyNans = 0;
  double pyTop = 0;
  got >> pyNans >> pyTop;
  EXPECT_EQ(pyNans, nans);
  // Exact equality holds because Python prints the float32 maximum, widened to a double, in a form
  // that reads back to the same double.
  EXPECT_EQ(pyTop, static_cast<double>(top));
}

// A picture of a uniform map: the map's colour, the colour bar from its top
// colour down to its bottom one, and the AOI's outline on its border pixels;
// libspng and Pillow decode the same pixels.
TEST(MapsProcessTest, PicturesDecodeWithBarAndOutline) {
  if (!test::havePngReader()) GTEST_SKIP();
  TempDir tmp;
  const std::string file = tmp.file("u.xzdl");
  generate(file, {"--records", "1", "--par", "100", "--uniform", "200,1000,100,10,300,500"});
  // The rect corners are inclusive: x 100 to 199 and y 100 to 149 of the map. The grey map makes
  // every pixel's channels equal.
  const RunResult r = maps({file, "--param", "Y(II)", "--png", "--sheet", "--hist",
                            "--aoi", "rect:100,100,199,149", "--colormap", "grey"});
  ASSERT_EQ(r.status, 0) << r.err;
  // One PNG and one histogram per selected record (suffix _1), plus the sheet, the histogram CSV
  // and the float stack.
  EXPECT_EQ(filesIn(tmp.path()),
            (std::vector<std::string>{"u.xzdl", "u_YII.tif", "u_YII_1.png", "u_YII_1_hist.png",
                                      "u_YII_sheet.png", "u_hist.csv"}));
  const test::DecodedPng d = test::decodePng(test::readFileBytes(tmp.file("u_YII_1.png")));
  ASSERT_TRUE(d.ok) << d.error;
  ASSERT_EQ(d.width, 750u);
  ASSERT_EQ(d.height, 510u);
  // Checks that the pixel is grey and returns its red channel as the grey level.
  auto grey = [&](std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = d.at(x, y);
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
    return static_cast<int>(p[0]);
  };
  // The map (top left at 0, 30): Y(II) 0.4 on the grey scale is step 102.
  EXPECT_EQ(grey(400, 30 + 300), 102);
  // The AOI rect:100,100,199,149: black border, white ring inside it.
  for (std::uint32_t x : {100u, 150u, 199u}) {
    // The top and bottom border rows, y 100 and 149, are black along their whole width.
    EXPECT_EQ(grey(x, 30 + 100), 0) << x;
    EXPECT_EQ(grey(x, 30 + 149), 0) << x;
  }
  for (std::uint32_t y : {120u, 140u}) {
    EXPECT_EQ(grey(100, 30 + y), 0);
    EXPECT_EQ(grey(199, 30 + y), 0);
    // The ring one pixel inside the border is white, while the pixels just outside it and in the
    // middle keep the map's 102, so the outline touches no other pixels.
    EXPECT_EQ(grey(101, 30 + y), 255);
    EXPECT_EQ(grey(198, 30 + y), 255);
    EXPECT_EQ(grey(99, 30 + y), 102);
    EXPECT_EQ(grey(200, 30 + y), 102);
    EXPECT_EQ(grey(150, 30 + y), 102);
  }
  // The colour bar (x 654..673, y 50..489): white at the top, black at the
  // bottom, framed in black.
  EXPECT_EQ(grey(660, 50), 255);
  EXPECT_EQ(grey(660, 489), 0);
  EXPECT_EQ(grey(653, 200), 0);
  EXPECT_EQ(grey(674, 200), 0);
  // The middle of the bar: (270 - 50) / (489 - 50) is about 0.501 of the way down, and 255 * (1 -
  // 0.501) rounds to 127.
  EXPECT_EQ(grey(664, 270), 127);

  if (!haveReader("/usr/bin/python3 -c 'import PIL'", "Pillow (python3-pil)")) return;
  const char* check = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
assert im.format == "PNG" and im.mode == "RGB" and im.size == (750, 510), (im.format, im.mode, im.size)
sys.stdout.buffer.write(im.tobytes())
)";
  const RunResult py = runProgram("/usr/bin/python3", {"-c", check, tmp.file("u_YII_1.png")});
  ASSERT_EQ(py.status, 0) << py.err;
  // tobytes gives the RGB rows without padding, the same layout as d.rgb, so the two decodes are
  // compared byte for byte.
  EXPECT_TRUE(py.out == std::string(d.rgb.begin(), d.rgb.end())) << "Pillow decodes other pixels";
}

TEST(MapsProcessTest, ExitStatusesAndMessages) {
  TempDir tmp;
  const std::string file = tmp.file("leaf.xzdl");
  generate(file, {"--records", "2"});
  test::writeFileBytes(tmp.file("bad.zdl"), {'n', 'o', 't'});
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // File and read failures end with status 1, bad options with status 2. An empty err only
  // requires the "zdl: " prefix.
  const Case cases[] = {
      {{tmp.file("missing.zdl")}, 1, "zdl: " + tmp.file("missing.zdl") + ": file not found\n"},
      {{tmp.file("bad.zdl")}, 1, "zdl: " + tmp.file("bad.zdl") + ": EZDecompressionError: data error\n"},
      {{file, "--param", "Yield"}, 2,
       "zdl: --param Yield: unknown parameter (Fo, Fm, Fv/Fm, F, Fm', Y(II), NPQ, qN, qP, qL, "
       "Y(NO), Y(NPQ), Abs, PS, ETR, Inh)\n"},
      {{file, "--records", "3"}, 2, "zdl: --records: no record 3 (the file has 2)\n"},
      {{file, "--records", "2-1"}, 2, "zdl: --records 2-1: range 2-1 ends before it starts\n"},
      {{file, "--smooth", "21"}, 2, "zdl: --smooth 21: radius 0 to 20\n"},
      {{file, "--colormap", "jet"}, 2, "zdl: --colormap jet: unknown colour map (fluor, viridis, grey)\n"},
      {{file, "--range", "NPQ=3:1"}, 2, "zdl: --range NPQ=3:1: MIN must lie below MAX\n"},
      {{file, "--ref", "2"}, 2, "zdl: --ref 2: no such AOI (1 to 1)\n"},
      {{file, "--aoi", "rect:1,2,3"}, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const RunResult r = maps(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (!c.err.empty()) EXPECT_EQ(r.err, c.err);
    else EXPECT_EQ(r.err.rfind("zdl: ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
    // A failing run must create no file, whether output or temporary.
    EXPECT_EQ(filesIn(tmp.path()), (std::vector<std::string>{"bad.zdl", "leaf.xzdl"}));
  }
  const RunResult help = maps({"--help"});
  EXPECT_EQ(help.status, 0);
  // Each listed option must be named somewhere in the help text.
  for (const char* option : {"--out-dir", "--param", "--records", "--aoi", "--grid", "--masked",
                             "--sp-correction", "--etr-factor", "--ref", "--smooth",
                             "--mask-threshold", "--png", "--sheet", "--hist", "--colormap",
                             "--range", "--jobs"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(MapsProcessTest, FullDiskLeavesTheOldMapsAndNoTemporaryFile) {
  TempDir tmp;
  const std::string file = tmp.file("leaf.xzdl");
  generate(file, {"--records", "6"});
  // A map already present must survive the failed write unchanged.
  std::ofstream(tmp.file("leaf_YII.tif")) << "earlier";
  RunResult r;
  {
    // 4 MB per file: the stack of six Y(II) pages (7.4 MB) does not fit.
    const test::FileSizeLimit limit(4000000);
    // The limit lives only in this block, so it is lifted again before the checks below write
    // anything.
    r = maps({file, "--png"});
  }
  EXPECT_EQ(r.status, 1);
  // The message is compared verbatim, including its German text.
  EXPECT_EQ(r.err, "zdl: " + file + ": EWriteError: Stream-Schreibfehler\n");
  EXPECT_EQ(r.out, "");
  // No temporary file and no PNG remain after the failure.
  EXPECT_EQ(filesIn(tmp.path()), (std::vector<std::string>{"leaf.xzdl", "leaf_YII.tif"}));
  const auto bytes = test::readFileBytes(tmp.file("leaf_YII.tif"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "earlier");
}

TEST(MapsProcessTest, InterruptionLeavesNothingBehind) {
  TempDir tmp;
  const std::string file = tmp.file("big.xzdl");
  // Forty records give a run long enough for SIGINT to arrive while it is still writing.
  generate(file, {"--records", "40", "--level", "1"});
  const std::string out = tmp.file("out");
  fs::create_directories(out);
  std::ofstream(out + "/big_YII.tif") << "earlier";
  const pid_t pid = test::spawnZdl({"maps", file, "-o", out, "--png", "--jobs", "1"}, tmp.file("err.txt"));
  // A temporary file in out shows that writing has started, so the signal does not come before any
  // output exists.
  ASSERT_TRUE(test::waitForTemporaryFile(out)) << "the maps never started";
  ::kill(pid, SIGINT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // zdl must die by SIGINT itself, not exit with a status.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  // The temporary file is gone and the earlier big_YII.tif is kept.
  EXPECT_EQ(filesIn(out), std::vector<std::string>{"big_YII.tif"});
  const auto err = test::readFileBytes(tmp.file("err.txt"));
  EXPECT_NE(std::string(err.begin(), err.end()).find(": EInterrupted: interrupted; no output written"),
            std::string::npos);
}

#endif

}  // namespace
}  // namespace zdl
