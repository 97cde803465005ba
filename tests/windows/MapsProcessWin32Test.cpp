// Runs the built zdl.exe maps: backslashed paths, every kind of output under
// its name, a uniform map's value, failures with CR LF lines, no temporary
// file left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Bytes.h"
#include "support/TestSupport.h"

namespace zdl {
namespace {

#if defined(ZDL_PATH) && defined(ZDLGEN_PATH)

namespace fs = std::filesystem;

// Turns every forward slash into a backslash, so the programs get paths the way they are typed on
// Windows. For example, "C:/t/x" becomes "C:\t\x".
std::string backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Returns the file names directly under dir, sorted, so a comparison does not depend on the order
// the directory lists them in.
std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(MapsProcessWin32, EveryOutputAndAUniformValue) {
  test::TempDir tmp;
  const std::string d = backslashed(tmp.path());
  // Builds a two-record input file whose frames are uniform, taking the values given after
  // --uniform.
  const auto g = test::runProgram(ZDLGEN_PATH, {d + "\\u.xzdl", "--records", "2", "--par", "100",
                                                "--uniform", "200,1000,100,10,300,500"});
  ASSERT_EQ(g.status, 0) << g.err;
  const auto r = test::runProgram(ZDL_PATH, {"maps", d + "\\u.xzdl", "-o", d + "\\out", "--param",
                                             "Fv/Fm,Y(II)", "--png", "--sheet", "--hist", "--aoi",
                                             "rect:10,10,99,99", "--jobs", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Each parameter gets a .tif, and "/" and parentheses drop out of the names. Fv/Fm gets one
  // picture, while Y(II) gets one per record (_1, _2) plus matching histogram charts. The
  // per-record histograms of all parameters share the single CSV.
  EXPECT_EQ(namesIn(tmp.file("out")),
            (std::vector<std::string>{"u_FvFm.png", "u_FvFm.tif", "u_FvFm_hist.png",
                                      "u_FvFm_sheet.png", "u_YII.tif", "u_YII_1.png",
                                      "u_YII_1_hist.png", "u_YII_2.png", "u_YII_2_hist.png",
                                      "u_YII_sheet.png", "u_hist.csv"}));
  // rfind with start 0 only matches at position 0, so this checks that standard output begins with
  // the first output's path and a CR LF.
  EXPECT_EQ(r.out.rfind(d + "\\out\\u_FvFm.tif\r\n", 0), 0u) << r.out;
  // The first page's pixel data starts at offset 8: Y(II) 0.4 as a float.
  const std::vector<std::uint8_t> tif = test::readFileBytes(tmp.file("out/u_YII.tif"));
  // The file must hold the 8-byte header plus a whole 640 x 480 page of 4-byte floats before pixel
  // 1000 is read.
  ASSERT_GT(tif.size(), 8u + 4 * 640 * 480);
  const std::uint32_t bits = loadLE32(tif.data() + 8 + 4 * 1000);
  float value = 0;
  // memcpy reinterprets the loaded bits as a float without breaking type aliasing.
  std::memcpy(&value, &bits, 4);
  EXPECT_EQ(value, 0.4f);

  // A missing input exits with 1, and its CR LF-ended message carries the path exactly as passed.
  const auto missing = test::runProgram(ZDL_PATH, {"maps", d + "\\none.xzdl"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "zdl: " + d + "\\none.xzdl: file not found\r\n");
  // Record 3 of a two-record file is an option error, which exits with 2.
  const auto option = test::runProgram(ZDL_PATH, {"maps", d + "\\u.xzdl", "--records", "3"});
  EXPECT_EQ(option.status, 2);
  EXPECT_EQ(option.err, "zdl: --records: no record 3 (the file has 2)\r\n");
  // After all three runs, the directory holds only the output folder and the input, so no
  // temporary file is left.
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"out", "u.xzdl"}));
}

#endif

}  // namespace
}  // namespace zdl
