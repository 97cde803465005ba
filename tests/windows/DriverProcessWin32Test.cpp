// Runs the built zdl2tiff.exe: console texts with CR LF line ends, the
// directory mode over upper-case names, the failure text on standard error in
// the console's OEM code page, the camera log beside the executable, and
// files, folders and the executable named outside the ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/File.h"
#include "runtime/UString.h"
#include "support/BadInputs.h"
#include "support/TestSupport.h"

namespace zdl {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string kBanner = "\r\nzdl2tiff v2.0\r\n";
const std::string kUsage =
    "\r\n"
    "usage:\r\n"
    "\r\n"
    " zdl2tiff [zdlfilename] --> convert [zdlfilename]\r\n"
    " zdl2tiff [directory]   --> convert all files in [directory]\r\n"
    " zdl2tiff               --> this help\r\n"
    "\r\n";
const std::string kNotFound = "Sorry, this file cannot be found.\r\n";

std::string backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

test::RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
  return test::runProgram(ZDL2TIFF_PATH, args, input);
}

// A measurement file written by zdlgen.exe.
void generate(const std::string& path, const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = {path};
  args.insert(args.end(), options.begin(), options.end());
  const auto r = test::runProgram(ZDLGEN_PATH, args);
  ASSERT_EQ(r.status, 0) << r.err;
}

// The failure text: three lines with CR LF, the message line given as bytes
// as they reach standard error.
void expectFailure(const test::RunResult& r, const std::string& className,
                   const std::string& messageLine) {
  EXPECT_EQ(r.status, 1);
  const std::string head = "Exception " + className + " in Modul zdl2tiff.exe bei ";
  ASSERT_GE(r.err.size(), head.size() + 8) << r.err;
  EXPECT_EQ(r.err.substr(0, head.size()), head);
  EXPECT_TRUE(std::regex_match(r.err.substr(head.size(), 8), std::regex("[0-9A-F]{8}"))) << r.err;
  EXPECT_EQ(r.err.substr(head.size() + 8), ".\r\n" + messageLine + "\r\n\r\n");
}

TEST(DriverProcessWin32, NoArgumentShowsTheUsageAndWaitsForALine) {
  for (const char* input : {"\r\n", "\n", ""}) {
    SCOPED_TRACE(testing::Message() << "input size " << std::string(input).size());
    const auto r = run({}, input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kBanner + kUsage);
    EXPECT_EQ(r.err, "");
  }
}

TEST(DriverProcessWin32, TwoArgumentsWriteOnlyTheBanner) {
  const auto r = run({"a.zdl", "b.zdl"}, "line\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner);
  EXPECT_EQ(r.err, "");
}

TEST(DriverProcessWin32, PathsThatNameNoFileAreNotFound) {
  test::TempDir tmp;
  const std::string dir = backslashed(tmp.path());
  fs::create_directory(dir + "\\hidden");
  ASSERT_TRUE(SetFileAttributesA((dir + "\\hidden").c_str(),
                                 FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
  fs::create_directory(dir + "\\data");
  // A hidden directory fails the directory test and is then no file either; a
  // trailing backslash makes the search find nothing.
  for (const std::string& path : {dir + "\\missing.zdl", dir + "\\hidden", dir + "\\data\\"}) {
    SCOPED_TRACE(path);
    const auto r = run({path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kBanner + kNotFound + "0 files converted.\r\n");
    EXPECT_EQ(r.err, "");
  }
  EXPECT_FALSE(fs::exists(dir + "\\missing.tif"));
}

TEST(DriverProcessWin32, DirectoryModeConvertsUpperCaseNamesMatchedByTheMask) {
  test::TempDir tmp;
  const std::string dir = backslashed(tmp.path()) + "\\Data";
  fs::create_directory(dir);
  generate(dir + "\\LEAF1.ZDL", {"--records", "1"});
  generate(dir + "\\leaf2.XZDL", {"--records", "1"});
  generate(dir + "\\leaf3.xzdl", {"--records", "1"});
  test::writeFileBytes(dir + "\\notes.txt", {'x'});

  const auto r = run({dir});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + "1 files converted.\r\n2 files converted.\r\n3 files converted.\r\n");
  EXPECT_EQ(r.err, "");
  // The output name is cut only where ".zdl" or ".xzdl" stands in lower case.
  for (const char* tif : {"LEAF1.ZDL.tif", "leaf2.XZDL.tif", "leaf3.tif"})
    EXPECT_TRUE(fs::exists(dir + "\\" + tif)) << tif;
}

// The entries of dir (UTF-8), sorted.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(test::nativePath(dir))) {
    const std::wstring name = e.path().filename().wstring();
    names.push_back(toUtf8(std::u16string(name.begin(), name.end())));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DriverProcessWin32, FilesAndFoldersNamedOutsideTheAnsiCodePageConvert) {
  test::TempDir tmp;
  const std::string root = backslashed(tmp.path());
  generate(root + "\\plain.zdl", {"--records", "1"});
  ASSERT_EQ(run({root + "\\plain.zdl"}).status, 0);
  const Bytes measurement = test::readFileBytes(root + "\\plain.zdl");
  const Bytes tiff = test::readFileBytes(root + "\\plain.tif");
  ASSERT_FALSE(tiff.empty());
  struct Case {
    const char* folder;
    const char* file;
    bool folderMode;  // the folder is the argument, else the file
    const char* tif;
  };
  // One Greek and one CJK name each as the file argument and as the folder
  // argument; the spaces need quoting on the command line.
  const Case cases[] = {
      {"greek file", "Φύλλο ένα.zdl", false, "Φύλλο ένα.tif"},
      {"cjk file", "叶片.zdl", false, "叶片.tif"},
      {"Μετρήσεις 2024", "φύλλο.zdl", true, "φύλλο.tif"},
      {"測定データ", "葉.zdl", true, "葉.tif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string dir = root + "\\" + c.folder;
    fs::create_directory(test::nativePath(dir));
    test::writeFileBytes(dir + "\\" + c.file, measurement);
    const auto r = run({c.folderMode ? dir : dir + "\\" + c.file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kBanner + "1 files converted.\r\n");
    EXPECT_EQ(r.err, "");
    // The TIFF lies beside the file under the name cut from it, and nothing
    // else was written there.
    std::vector<std::string> expected = {c.file, c.tif};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(dir), expected);
    EXPECT_EQ(test::readFileBytes(dir + "\\" + c.tif), tiff);
  }
}

TEST(DriverProcessWin32, BadInputEndsTheRunWithTheFailureTextInTheOemCodePage) {
  const UINT oem = GetOEMCP();
  if (oem != 437 && oem != 850) GTEST_SKIP() << "cases written for OEM code page 437 or 850";
  const std::string foreign = "PK plain bytes";
  struct Case {
    const char* name;
    Bytes file;
    const char* className;
    std::string messageLine;  // as the console gets it
  };
  const Case cases[] = {
      {"zero bytes", {}, "EReadError", "Stream-Lesefehler."},
      {"not zlib", Bytes(foreign.begin(), foreign.end()), "EZDecompressionError", "data error."},
      {"version 2.57", test::zlibCompress(test::stringItems({u"Verdolumen", u"2.57", u"", u""})),
       "EwrongFileTyp", "File version unknown."},
      // u with diaeresis is 0x81 in both OEM code pages.
      {"short version", test::zlibCompress(test::stringItems({u"Verdolumen", u"2.5"})), "ERangeError",
       "Fehler bei Bereichspr\x81" "fung."},
  };
  test::TempDir tmp;
  const std::string path = backslashed(tmp.path()) + "\\bad.zdl";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFileBytes(path, c.file);
    const auto r = run({path});
    EXPECT_EQ(r.out, kBanner);
    expectFailure(r, c.className, c.messageLine);
  }
}

TEST(DriverProcessWin32, FailureTextNamesTheModuleFileWhateverWasTyped) {
  // From a command prompt argv[0] is what the user typed, often without ".exe".
  std::string typed = ZDL2TIFF_PATH;
  typed.resize(typed.size() - 4);
  test::TempDir tmp;
  const std::string path = backslashed(tmp.path()) + "\\bad.zdl";
  test::writeFileBytes(path, {'x'});
  const auto r = test::runProgram(typed, {path});
  EXPECT_EQ(r.out, kBanner);
  expectFailure(r, "EReadError", "Stream-Lesefehler.");
}

TEST(DriverProcessWin32, NamedObjectsHeldElsewhereDoNotStopTheStart) {
  // Another process of the session holds "VimbaMutex" and has taken the name
  // "SioMutex" for an event: the converter's creations open or fail silently.
  const HANDLE owned = CreateMutexA(nullptr, TRUE, "VimbaMutex");
  const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, "SioMutex");
  ASSERT_NE(owned, nullptr);
  ASSERT_NE(event, nullptr);
  const auto r = run({}, "\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + kUsage);
  EXPECT_EQ(r.err, "");
  CloseHandle(event);
  ReleaseMutex(owned);
  CloseHandle(owned);
}

TEST(DriverProcessWin32, DirectoryRunEndsAtAFileThatIsNotAMeasurement) {
  test::TempDir tmp;
  const std::string dir = backslashed(tmp.path());
  const std::string text = "not a measurement";
  test::writeFileBytes(dir + "\\X.ZDL", Bytes(text.begin(), text.end()));
  const auto r = run({dir});
  EXPECT_EQ(r.out, kBanner);
  expectFailure(r, "EZDecompressionError", "data error.");
}

TEST(DriverProcessWin32, FileOpenElsewhereCannotBeOpened) {
  const UINT oem = GetOEMCP();
  if (oem != 437 && oem != 850) GTEST_SKIP() << "written for OEM code page 437 or 850";
  test::TempDir tmp;
  const std::string path = backslashed(tmp.path()) + "\\locked.zdl";
  generate(path, {"--records", "1"});
  const File holder(path, File::Mode::Read);  // no sharing: the converter is refused
  const auto r = run({path});
  EXPECT_EQ(r.out, kBanner);
  EXPECT_EQ(r.status, 1);
  const std::string expected = "Datei " + path + " kann nicht ge\x94" "ffnet werden. ";
  EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
}

// An executable whose directory and name lie outside the ANSI code page: the
// failure text names the module as the wide module path gives it, and the
// camera log, whose path goes through the 8-bit code page, is not reached.
TEST(DriverProcessWin32, ExecutableNamedOutsideTheAnsiCodePage) {
  if (GetOEMCP() != 437) GTEST_SKIP() << "written for OEM code page 437, which has capital omega";
  test::TempDir tmp;
  const std::string bin = backslashed(tmp.path()) + "\\Ωμέγα";
  fs::create_directory(test::nativePath(bin));
  const std::string exe = bin + "\\zdl2tiff-Ω.exe";
  fs::copy_file(backslashed(ZDL2TIFF_PATH), test::nativePath(exe));
  test::writeFileBytes(bin + "\\Vimba.log", {'x'});
  test::writeFileBytes(bin + "\\bad.zdl", {'x'});

  const auto r = test::runProgram(exe, {bin + "\\bad.zdl"});

  EXPECT_EQ(r.out, kBanner);
  EXPECT_EQ(r.status, 1);
  // Capital omega is 0xEA in OEM code page 437.
  const std::string head = "Exception EReadError in Modul zdl2tiff-\xEA.exe bei ";
  EXPECT_EQ(r.err.substr(0, head.size()), head) << r.err;
  EXPECT_TRUE(fs::exists(test::nativePath(bin + "\\Vimba.log")));
}

TEST(DriverProcessWin32, CameraLogBesideTheExecutableGoesBeforeTheUsageText) {
  test::TempDir exeDir;
  test::TempDir workDir;
  const std::string bin = backslashed(exeDir.path()) + "\\bin";
  fs::create_directory(bin);
  fs::copy_file(backslashed(ZDL2TIFF_PATH), bin + "\\zdl2tiff.exe");
  test::writeFileBytes(bin + "\\Vimba.log", {'x'});
  test::writeFileBytes(workDir.path() + "\\Vimba.log", {'x'});

  const auto r = test::runProgram(bin + "\\zdl2tiff.exe", {}, "\r\n", workDir.path());

  EXPECT_EQ(r.out, kBanner + kUsage);
  EXPECT_FALSE(fs::exists(bin + "\\Vimba.log"));
  EXPECT_TRUE(fs::exists(workDir.path() + "\\Vimba.log"));
}

}  // namespace
}  // namespace zdl
