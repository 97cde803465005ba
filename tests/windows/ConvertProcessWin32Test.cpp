// Runs the built zdl.exe convert: wildcard arguments expanded by the program
// itself, names compared without letter case, the plain format against
// zdl2tiff.exe, failures with CR LF lines, no temporary file left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace zdl {
namespace {

#if defined(ZDL_PATH) && defined(ZDLGEN_PATH)

namespace fs = std::filesystem;

// Creates the parent folders, then runs zdlgen with the path and options; a nonzero status stops
// only this helper and prints zdlgen's standard error.
void generate(const std::string& path, const std::vector<std::string>& options = {}) {
  fs::create_directories(fs::path(path).parent_path());
  std::vector<std::string> args = {path};
  args.insert(args.end(), options.begin(), options.end());
  const auto r = test::runProgram(ZDLGEN_PATH, args);
  ASSERT_EQ(r.status, 0) << r.err;
}

// Every run goes through the convert subcommand, placed before the test's own arguments.
test::RunResult zdl(std::vector<std::string> args) {
  args.insert(args.begin(), "convert");
  return test::runProgram(ZDL_PATH, args);
}

std::string backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Walks subfolders too and gives paths relative to dir with forward slashes, sorted, so nested
// outputs compare as plain strings.
std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ConvertProcessWin32, WildcardsAreExpandedByTheProgram) {
  test::TempDir tmp;
  const std::string d = backslashed(tmp.path());
  generate(d + "\\a.xzdl", {"--records", "1"});
  generate(d + "\\b.XZDL", {"--records", "0"});
  generate(d + "\\c.zdl", {"--records", "0"});
  generate(d + "\\sub\\d.xzdl", {"--records", "0"});
  // *.xzdl also matches b.XZDL, since letter case is ignored, and ?.zdl matches c.zdl; sub\d.xzdl
  // is left out because no recursion was asked for, giving 3 converted.
  const auto r = zdl({"-o", d + "\\out", d + "\\*.xzdl", d + "\\?.zdl"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "3 converted, 0 skipped, 0 failed\r\n");
  EXPECT_EQ(namesIn(tmp.file("out")), (std::vector<std::string>{"a.tif", "b.tif", "c.tif"}));
  // A pattern that matches nothing ends with status 1.
  const auto nothing = zdl({d + "\\*.none"});
  EXPECT_EQ(nothing.status, 1);
}

TEST(ConvertProcessWin32, RecursiveFolderPlainFormatIsWhatZdl2tiffWrites) {
  test::TempDir tmp;
  const std::string d = backslashed(tmp.path());
  generate(d + "\\in\\leaf.xzdl", {"--records", "2"});
  generate(d + "\\in\\plot\\old.zdl", {"--version", "2.52", "--records", "1"});
  generate(d + "\\ref\\leaf.xzdl", {"--records", "2"});
  generate(d + "\\ref\\old.zdl", {"--version", "2.52", "--records", "1"});
  // zdl2tiff in folder mode writes the reference TIFFs beside the ref files, for byte comparison.
  ASSERT_EQ(test::runProgram(ZDL2TIFF_PATH, {d + "\\ref"}).status, 0);
  // With -r, the nested plot folder is kept under the output folder.
  const auto r = zdl({"-r", "--format", "plain", "-o", d + "\\out", d + "\\in"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(namesIn(tmp.file("out")), (std::vector<std::string>{"leaf.tif", "plot/old.tif"}));
  EXPECT_EQ(test::readFileBytes(tmp.file("out/leaf.tif")), test::readFileBytes(tmp.file("ref/leaf.tif")));
  EXPECT_EQ(test::readFileBytes(tmp.file("out/plot/old.tif")),
            test::readFileBytes(tmp.file("ref/old.tif")));
}

TEST(ConvertProcessWin32, NamesDifferingInLetterCaseCollideAndBadFilesFailAlone) {
  test::TempDir tmp;
  const std::string d = backslashed(tmp.path());
  generate(d + "\\A.xzdl", {"--records", "1"});
  generate(d + "\\a.zdl", {"--records", "1"});
  // Two bytes that are not compressed data make the decompressor fail for this file only.
  test::writeFileBytes(tmp.file("bad.zdl"), {'n', 'o'});
  // A.xzdl and a.zdl both map to a.tif when case is ignored; A.xzdl is converted, and a.zdl is
  // refused rather than overwriting it.
  const auto r = zdl({d});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zdl: " + d + "\\a.zdl: EOutputCollision: output " + d + "\\a.tif is also the output of " +
                       d + "\\A.xzdl; it is not overwritten\r\n"
                       "zdl: " + d + "\\bad.zdl: EZDecompressionError: data error\r\n"
                       "1 converted, 0 skipped, 2 failed\r\n");
  // Without -o the output goes beside the inputs: only A.tif was added, and no temporary file
  // remains.
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"A.tif", "A.xzdl", "a.zdl", "bad.zdl"}));
}

#endif

}  // namespace
}  // namespace zdl
