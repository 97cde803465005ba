// End to end: `zdl convert` on files made by zdlgen: folders, names,
// --update, collisions, bad files, the plain format against zdl2tiff, the
// ImageJ stack read back by tifffile and by ImageJ itself, deflate, an
// interruption and a full disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "tools/ZdlProcess.h"

namespace zdl {
namespace {

#if defined(ZDL_PATH) && defined(ZDLGEN_PATH)

namespace fs = std::filesystem;
using test::RunResult;
using test::runProgram;
using test::TempDir;
using test::haveReader;
using test::splitLines;
using test::generate;

// Runs the built zdl binary with the convert subcommand put before the given arguments.
RunResult zdl(std::vector<std::string> args) {
  args.insert(args.begin(), "convert");
  return runProgram(ZDL_PATH, args);
}

// Collects the path of every regular file below dir, relative to dir and sorted, so a whole output
// tree compares as one vector.
std::vector<std::string> filesBelow(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::uint8_t> bytesOf(const std::string& path) { return test::readFileBytes(path); }

TEST(ConvertProcessTest, NestedFolderRecursiveIntoOutDir) {
  TempDir tmp;
  const std::string in = tmp.file("day");
  // generate makes input files with zdlgen; a file with n records converts to 4 + 2 x n pages, as
  // the page counts checked here show.
  generate(in + "/leaf.xzdl", {"--records", "2"});
  generate(in + "/A.ZDL", {"--records", "1"});
  generate(in + "/plot1/old.zdl", {"--version", "2.52", "--records", "1"});
  // A file with no records still yields an output.
  generate(in + "/plot1/deep/x.xzdl", {"--records", "0"});
  // Not taken as a measurement because of its extension, so no output is made for it.
  std::ofstream(in + "/notes.txt") << "not a measurement";
  const std::string out = tmp.file("tiff");
  const RunResult r = zdl({"-r", "-o", out, in, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // -o mirrors the input's subfolders, and the upper-case extension is recognized too.
  EXPECT_EQ(filesBelow(out), (std::vector<std::string>{"A.tif", "leaf.tif", "plot1/deep/x.tif",
                                                      "plot1/old.tif"}));
  // The summary goes to stderr even with --json, leaving stdout to the JSON.
  EXPECT_EQ(r.err, "4 converted, 0 skipped, 0 failed\n");
  const auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["files"].size(), 4u);
  // Byte order of the relative paths.
  EXPECT_EQ(j["files"][0]["input"], in + "/A.ZDL");
  EXPECT_EQ(j["files"][1]["output"], out + "/leaf.tif");
  // Two records: 4 + 2 x 2 = 8 pages.
  EXPECT_EQ(j["files"][1]["pages"], 8);
  // "bytes" is the size of the output on disk.
  EXPECT_EQ(j["files"][1]["bytes"], fs::file_size(out + "/leaf.tif"));
  EXPECT_EQ(j["files"][2]["input"], in + "/plot1/deep/x.xzdl");
  EXPECT_EQ(j["files"][3]["status"], "converted");
  EXPECT_TRUE(j["files"][3]["error"].is_null());
  EXPECT_EQ(j["converted"], 4);

  // Without -r only the top level; beside the inputs without -o.
  const RunResult flat = zdl({in});
  ASSERT_EQ(flat.status, 0) << flat.err;
  // Without --json, stdout stays empty.
  EXPECT_EQ(flat.out, "");
  EXPECT_TRUE(fs::exists(in + "/leaf.tif"));
  EXPECT_TRUE(fs::exists(in + "/A.tif"));
  EXPECT_FALSE(fs::exists(in + "/plot1/old.tif"));
}

TEST(ConvertProcessTest, UpdateConvertsOnlyWhatIsNew) {
  TempDir tmp;
  generate(tmp.file("a.xzdl"), {"--records", "1"});
  generate(tmp.file("b.xzdl"), {"--records", "1"});
  ASSERT_EQ(zdl({tmp.path()}).status, 0);
  // a.tif's time before the update run, used to show that --update leaves it alone.
  const auto before = fs::last_write_time(tmp.file("a.tif"));
  // b is measured again after its conversion.
  fs::last_write_time(tmp.file("b.xzdl"), fs::last_write_time(tmp.file("b.tif")) + std::chrono::seconds(5));
  const RunResult r = zdl({"--update", "--json", tmp.path()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "1 converted, 1 skipped, 0 failed\n");
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["files"][0]["status"], "skipped");
  EXPECT_EQ(j["files"][1]["status"], "converted");
  // A skipped file's output is not rewritten.
  EXPECT_EQ(fs::last_write_time(tmp.file("a.tif")), before);
}

TEST(ConvertProcessTest, CollidingOutputFailsTheLaterFileAndOverwritesNothing) {
  TempDir tmp;
  // Both inputs map to a.tif; the seeds make their contents differ.
  generate(tmp.file("a.zdl"), {"--records", "1", "--seed", "1"});
  generate(tmp.file("a.xzdl"), {"--records", "2", "--seed", "2"});
  const RunResult r = zdl({tmp.path()});
  // Any failed file makes the exit status 1.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(splitLines(r.err), (std::vector<std::string>{
                              "zdl: " + tmp.file("a.zdl") + ": EOutputCollision: output " +
                                  tmp.file("a.tif") + " is also the output of " + tmp.file("a.xzdl") +
                                  "; it is not overwritten",
                              "1 converted, 0 skipped, 1 failed"}));
  // The earlier file ("a.xzdl" < "a.zdl") has the output: 4 + 2 x 2 pages.
  const RunResult again = zdl({"--json", tmp.file("a.xzdl")});
  EXPECT_EQ(nlohmann::json::parse(again.out)["files"][0]["pages"], 8);
}

TEST(ConvertProcessTest, BadFileAmongGoodOnesFailsAloneWithoutOutput) {
  TempDir tmp;
  generate(tmp.file("good1.xzdl"), {"--records", "1"});
  generate(tmp.file("good2.zdl"), {"--records", "1"});
  // Cut inside the data: the first frames arrive, then the stream ends.
  auto bytes = bytesOf(tmp.file("good1.xzdl"));
  // Half the bytes, so the cut falls inside the data.
  bytes.resize(bytes.size() / 2);
  test::writeFileBytes(tmp.file("cut.xzdl"), bytes);
  // Text under a .zdl name gets as far as decompression and fails there.
  std::ofstream(tmp.file("text.zdl")) << "hello";
  // Two jobs run in parallel, so the failure lines may come in any order and are sorted below. The
  // missing path given on the command line fails the same way a bad file does.
  const RunResult r = zdl({"-j", "2", tmp.path(), tmp.file("missing.zdl")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  const auto err = splitLines(r.err);
  // Three failure lines and the summary.
  ASSERT_EQ(err.size(), 4u) << r.err;
  std::vector<std::string> failures(err.begin(), err.end() - 1);
  std::sort(failures.begin(), failures.end());
  EXPECT_EQ(failures, (std::vector<std::string>{
                          "zdl: " + tmp.file("cut.xzdl") + ": EReadError: Stream-Lesefehler",
                          "zdl: " + tmp.file("missing.zdl") + ": EFOpenError: Datei " +
                              tmp.file("missing.zdl") +
                              " kann nicht geöffnet werden. No such file or directory",
                          "zdl: " + tmp.file("text.zdl") + ": EZDecompressionError: data error"}));
  EXPECT_EQ(err.back(), "2 converted, 0 skipped, 3 failed");
  // Only the good inputs got outputs; no partial file is left for any failed one.
  EXPECT_EQ(filesBelow(tmp.path()),
            (std::vector<std::string>{"cut.xzdl", "good1.tif", "good1.xzdl", "good2.tif",
                                      "good2.zdl", "text.zdl"}));
}

TEST(ConvertProcessTest, PlainFormatIsWhatZdl2tiffWrites) {
  TempDir tmp;
  struct Case {
    const char* name;
    std::vector<std::string> options;
  };
  // Four inputs, among them an older version and one without records, each converted by both
  // programs.
  const Case cases[] = {{"new16.xzdl", {"--records", "3"}},
                        {"new8.zdl", {"--records", "2"}},
                        {"old.xzdl", {"--version", "2.52", "--records", "2"}},
                        {"none.zdl", {"--records", "0"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each input is generated in ref/ and copied to ours/, and zdl2tiff converts the ref/ copy
    // beside it, so both tools work from identical bytes.
    generate(tmp.file(std::string("ref/") + c.name), c.options);
    fs::create_directories(tmp.file("ours"));
    fs::copy_file(tmp.file(std::string("ref/") + c.name), tmp.file(std::string("ours/") + c.name));
    ASSERT_EQ(runProgram(ZDL2TIFF_PATH, {tmp.file(std::string("ref/") + c.name)}).status, 0);
  }
  // Converts all of ours/ in one parallel run; every output must match zdl2tiff's byte for byte.
  const RunResult r = zdl({"--format", "plain", "-j", "2", tmp.file("ours")});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"new16.tif", "new8.tif", "old.tif", "none.tif"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bytesOf(tmp.file(std::string("ours/") + name)), bytesOf(tmp.file(std::string("ref/") + name)));
  }
}

// The ImageJ stack of a file, its plain twin, and what two independent
// readers make of them.
class ConvertImageJ : public ::testing::Test {
 protected:
  // Converts folder m three times: the default ImageJ format into ij, deflate-compressed into
  // deflate, and plain into plain. The plain files serve as the pixel reference.
  void SetUp() override {
    generate(tmp_.file("m/leaf.xzdl"), {"--records", "3", "--comment", "Blatt ä"});
    generate(tmp_.file("m/old.zdl"), {"--version", "2.52", "--records", "1"});
    for (const char* dir : {"ij", "deflate", "plain"}) {
      std::vector<std::string> args = {"-o", tmp_.file(dir), tmp_.file("m")};
      // The extra options are put ahead of -o and the paths.
      if (std::string(dir) == "deflate") args.insert(args.begin(), {"--compress", "deflate"});
      if (std::string(dir) == "plain") args.insert(args.begin(), {"--format", "plain"});
      const RunResult r = zdl(args);
      ASSERT_EQ(r.status, 0) << r.err;
    }
  }
  TempDir tmp_;
};

TEST_F(ConvertImageJ, TifffileSeesAnImageJStackWithLabelsInfoAndTheSamePixels) {
  // Returns early when python3 cannot import tifffile.
  if (!haveReader("/usr/bin/python3 -c 'import tifffile'", "tifffile (python3-tifffile)")) return;
  // The script takes the ImageJ file, its plain twin, a file holding zdl info's output, the page
  // count and the expected display maximum, and prints ok only if every assertion holds. Labels
  // are Fo, Fm, NIR and Red, then "F i" and "Fm' i" for each record. Uncompressed pages must lie
  // back to back 614,400 bytes apart; compressed ones must use deflate (8) with no predictor.
  const std::string script = R"PY(
import sys, tifffile, numpy
ij, plain, info, pages, top = sys.argv[1:6]
with tifffile.TiffFile(ij) as t, tifffile.TiffFile(plain) as p:
    assert t.is_imagej, 'not an ImageJ file'
    md = t.imagej_metadata
    labels = ['Fo', 'Fm', 'NIR', 'Red'] + [x for i in range(1, (int(pages) - 4) // 2 + 1) for x in ('F %d' % i, "Fm' %d" % i)]
    assert md['Labels'] == labels, md['Labels']
    assert md['Info'] == open(info, encoding='utf-8').read(), md['Info']
    assert (md['min'], md['max']) == (0, int(top)), (md['min'], md['max'])
    assert md['images'] == int(pages) and md['slices'] == int(pages)
    assert len(t.pages) == int(pages)
    assert all(282 not in pg.tags and 283 not in pg.tags for pg in t.pages), 'resolution tags'
    a, b = t.asarray(), p.asarray()
    assert a.dtype == numpy.uint16 and a.shape == (int(pages), 480, 640), a.shape
    assert numpy.array_equal(a, b), 'pixels differ'
    if t.pages[0].compression == 1:
        offsets = [pg.dataoffsets[0] for pg in t.pages]
        assert offsets == [offsets[0] + k * 614400 for k in range(len(offsets))], 'not contiguous'
    else:
        assert t.pages[0].compression == 8 and t.pages[0].predictor == 1
print('ok')
)PY";
  struct Case {
    const char* file;
    const char* input;
    const char* pages;
    const char* top;
  };
  // Three records give 4 + 2 x 3 = 10 pages and one record gives 6; the last field is the display
  // maximum the file must record.
  const Case cases[] = {{"leaf.tif", "leaf.xzdl", "10", "1023"}, {"old.tif", "old.zdl", "6", "255"}};
  for (const char* dir : {"ij", "deflate"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(dir) + "/" + c.file);
      // zdl info's output for the input is the text expected as the stack's Info.
      const RunResult info = runProgram(ZDL_PATH, {"info", tmp_.file(std::string("m/") + c.input)});
      ASSERT_EQ(info.status, 0);
      // Written in binary mode so the script reads exactly the bytes zdl info printed.
      std::ofstream(tmp_.file("info.txt"), std::ios::binary) << info.out;
      const RunResult r = runProgram(
          "/usr/bin/python3", {"-c", script, tmp_.file(std::string(dir) + "/" + c.file),
                               tmp_.file(std::string("plain/") + c.file), tmp_.file("info.txt"),
                               c.pages, c.top});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, "ok\n");
    }
  }
}

TEST_F(ConvertImageJ, ImageJOpensTheStackWithLabelsInfoPixelsAndDisplayRange) {
  // Needs ImageJ, run under a virtual X server, and tifffile to compute the expected values.
  if (!haveReader("command -v xvfb-run && command -v imagej", "ImageJ (imagej, xvfb)")) return;
  if (!haveReader("/usr/bin/python3 -c 'import tifffile'", "tifffile (python3-tifffile)")) return;
  // The macro gets "image|result" as its one argument. It saves the slice count, each slice's
  // label with four pixel values, the display range, the pixel unit and the Info text into the
  // result file.
  const std::string macro = tmp_.file("probe.ijm");
  std::ofstream(macro) << R"IJM(
args = split(getArgument(), "|");
open(args[0]);
s = "slices=" + nSlices + "\n";
for (k = 1; k <= nSlices; k++) {
  setSlice(k);
  s = s + getInfo("slice.label") + "|" + getPixel(0, 0) + "|" + getPixel(639, 479) + "|" + getPixel(320, 240) + "|" + getPixel(17, 301) + "\n";
}
getMinAndMax(lo, hi);
getPixelSize(unit, w, h);
s = s + "range=" + lo + "," + hi + " unit=" + unit + "\n";
s = s + getMetadata("Info");
File.saveString(s, args[1]);
)IJM";
  // What ImageJ should show, from the plain twin read by tifffile.
  const std::string expect = R"PY(
import sys, tifffile
plain, labels, info = sys.argv[1], sys.argv[2], sys.argv[3]
a = tifffile.imread(plain)
out = 'slices=%d\n' % len(a)
names = ['Fo', 'Fm', 'NIR', 'Red'] + [x for i in range(1, (len(a) - 4) // 2 + 1) for x in ('F %d' % i, "Fm' %d" % i)]
for k in range(len(a)):
    label = names[k] if labels == 'yes' else ''
    out += '%s|%d|%d|%d|%d\n' % (label, a[k, 0, 0], a[k, 479, 639], a[k, 240, 320], a[k, 301, 17])
out += 'range=0,1023 unit=pixels\n' + open(info, encoding='utf-8').read()
sys.stdout.write(out)
)PY";
  // The Info that ImageJ must show is zdl info's output for the same input.
  const RunResult info = runProgram(ZDL_PATH, {"info", tmp_.file("m/leaf.xzdl")});
  std::ofstream(tmp_.file("info.txt"), std::ios::binary) << info.out;
  // ImageJ 1.53t shows no slice labels for compressed stacks (see README).
  for (const char* dir : {"ij", "deflate"}) {
    SCOPED_TRACE(dir);
    const std::string result = tmp_.file(std::string(dir) + "-imagej.txt");
    // xvfb-run -a picks a free display; the macro and its "|"-joined argument go on ImageJ's
    // command line.
    runProgram("/usr/bin/xvfb-run",
               {"-a", "imagej", "-b", macro, tmp_.file(std::string(dir) + "/leaf.tif") + "|" + result});
    // The result file exists only if the macro ran to its end.
    ASSERT_TRUE(fs::exists(result)) << "ImageJ wrote nothing";
    const RunResult want = runProgram(
        "/usr/bin/python3", {"-c", expect, tmp_.file("plain/leaf.tif"),
                             std::string(dir) == "ij" ? "yes" : "no", tmp_.file("info.txt")});
    ASSERT_EQ(want.status, 0) << want.err;
    const auto got = bytesOf(result);
    EXPECT_EQ(std::string(got.begin(), got.end()), want.out);
  }
}

TEST(ConvertProcessTest, SignalMidFileLeavesNoPartialOrTemporaryFile) {
  TempDir tmp;
  // 150 records keep the conversion running long enough for the signal to arrive mid-file.
  generate(tmp.file("in/big.xzdl"), {"--records", "150", "--level", "1"});
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    const std::string out = tmp.file("out" + std::to_string(sig));
    fs::create_directories(out);
    // An earlier conversion of the same name must survive.
    std::ofstream(out + "/big.tif") << "earlier";
    const pid_t pid =
        test::spawnZdl({"convert", "-o", out, tmp.file("in/big.xzdl")}, tmp.file("err.txt"));
    // The run has created its temporary output in out, so the signal lands while the file is being
    // written.
    ASSERT_TRUE(test::waitForTemporaryFile(out)) << "the conversion never started";
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // zdl must end by that signal, not with a normal exit.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    // Neither the temporary file nor a partial big.tif is left, and the earlier file is untouched.
    EXPECT_EQ(filesBelow(out), std::vector<std::string>{"big.tif"});
    EXPECT_EQ(bytesOf(out + "/big.tif"), (std::vector<std::uint8_t>{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    const auto err = bytesOf(tmp.file("err.txt"));
    EXPECT_NE(std::string(err.begin(), err.end()).find(": EInterrupted: interrupted; no output written"),
              std::string::npos);
  }
}

TEST(ConvertProcessTest, FullDiskFailsThatFileCleanly) {
  TempDir tmp;
  generate(tmp.file("in/small.xzdl"), {"--records", "0"});
  generate(tmp.file("in/large.xzdl"), {"--records", "6"});
  std::ofstream(tmp.file("in/large.tif")) << "earlier";
  RunResult r;
  {
    // A file size limit of 4 MB: the 2.4 MB stack fits, the 9.8 MB one does not.
    const test::FileSizeLimit limit(4000000);
    // Run inside the block, so the file size limit ends with it.
    r = zdl({tmp.file("in")});
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(splitLines(r.err), (std::vector<std::string>{
                              "zdl: " + tmp.file("in/large.xzdl") + ": EWriteError: Stream-Schreibfehler",
                              "1 converted, 0 skipped, 1 failed"}));
  // No temporary file is left in the folder, and large.tif still holds its earlier bytes.
  EXPECT_EQ(filesBelow(tmp.file("in")),
            (std::vector<std::string>{"large.tif", "large.xzdl", "small.tif", "small.xzdl"}));
  EXPECT_EQ(bytesOf(tmp.file("in/large.tif")), (std::vector<std::uint8_t>{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
}

TEST(ConvertProcessTest, OptionErrorsProgressAndQuiet) {
  TempDir tmp;
  generate(tmp.file("a.xzdl"), {"--records", "1"});
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Usage errors exit with 2: plain format combined with deflate, zero jobs, the format name
  // "tiff" and no input at all.
  const Case errors[] = {{{"--format", "plain", "--compress", "deflate", tmp.path()}, 2},
                         {{"--jobs", "0", tmp.path()}, 2},
                         {{"--format", "tiff", tmp.path()}, 2},
                         {{}, 2}};
  for (const Case& c : errors) {
    const RunResult r = zdl(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Each error message starts with "zdl: ".
    EXPECT_EQ(r.err.rfind("zdl: ", 0), 0u) << r.err;
    // A usage error produces no output.
    EXPECT_FALSE(fs::exists(tmp.file("a.tif")));
  }
  const RunResult progress = zdl({"--progress", "always", tmp.path()});
  ASSERT_EQ(progress.status, 0);
  // The progress bar is redrawn after each \r, so the text after the last line's final \r must be
  // the summary.
  EXPECT_NE(progress.err.find("\r[########################]  1/1 files"), std::string::npos) << progress.err;
  EXPECT_EQ(splitLines(progress.err).back().substr(splitLines(progress.err).back().rfind('\r') + 1),
            "1 converted, 0 skipped, 0 failed");
  // -q silences stderr even with --progress always.
  const RunResult quiet = zdl({"-q", "--progress", "always", tmp.path()});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  // A path that passes through a missing folder fails with status 1.
  const RunResult never = zdl({tmp.file("empty-dir-that-is-missing/..")});
  EXPECT_EQ(never.status, 1);
  fs::create_directories(tmp.file("empty"));
  // An empty folder is no error; the summary reports zeros.
  const RunResult nothing = zdl({tmp.file("empty")});
  EXPECT_EQ(nothing.status, 0);
  EXPECT_EQ(nothing.err, "0 converted, 0 skipped, 0 failed\n");
}

#endif

}  // namespace
}  // namespace zdl
