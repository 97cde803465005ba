// Runs the built converter: usage, argument counts, missing files,
// directories and the failure text for each kind of bad input.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/BadInputs.h"
#include "support/TestSupport.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kBanner = "\nzdl2tiff v2.0\n";
const std::string kUsage =
    "\n"
    "usage:\n"
    "\n"
    " zdl2tiff [zdlfilename] --> convert [zdlfilename]\n"
    " zdl2tiff [directory]   --> convert all files in [directory]\n"
    " zdl2tiff               --> this help\n"
    "\n";
const std::string kNotFound = "Sorry, this file cannot be found.\n";

// Starts the built converter at ZDL2TIFF_PATH with the given arguments and standard input, and
// returns its exit status and both output streams.
test::RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
  return test::runProgram(ZDL2TIFF_PATH, args, input);
}

// The failure text for a failure of class className with the given message line.
void expectFailure(const test::RunResult& r, const std::string& className,
                   const std::string& messageLine) {
  EXPECT_EQ(r.status, 1);
  // regex_match must cover the whole of stderr, so any extra output fails. The 8 uppercase hex
  // digits accept any address. Each regex metacharacter in the message is escaped so it matches
  // literally: "data error." becomes "data error\." and the dots and brackets in a path become
  // literal characters too.
  const std::regex text("Exception " + className + " in Modul zdl2tiff bei [0-9A-F]{8}\\.\n" +
                        std::regex_replace(messageLine, std::regex(R"([.()\[\]$^*+?\\])"), R"(\$&)") +
                        "\n\n");
  EXPECT_TRUE(std::regex_match(r.err, text)) << r.err;
}

TEST(DriverProcessTest, NoArgumentShowsTheUsageAndWaitsForALine) {
  // A single newline and an immediately closed input must both end the run with status 0 and the
  // banner followed by the usage text.
  for (const char* input : {"\n", ""}) {
    SCOPED_TRACE(testing::Message() << "input size " << std::string(input).size());
    const auto r = run({}, input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kBanner + kUsage);
    EXPECT_EQ(r.err, "");
  }
}

TEST(DriverProcessTest, TwoArgumentsWriteOnlyTheBanner) {
  test::TempDir tmp;
  // With two arguments neither name is looked at: stdout holds only the banner, and the line on
  // stdin changes nothing.
  const auto r = run({tmp.file("a.zdl"), tmp.file("b.zdl")}, "line\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner);
  EXPECT_EQ(r.err, "");
}

TEST(DriverProcessTest, PathsThatNameNoFileAreNotFoundAndTheRunGoesOn) {
  test::TempDir tmp;
  std::filesystem::create_directory(tmp.file(".hidden"));
  // A missing name and a dot-named directory both give the not-found line and a count line, and
  // the run still exits with 0.
  for (const std::string& path : {tmp.file("missing.zdl"), tmp.file(".hidden")}) {
    SCOPED_TRACE(path);
    const auto r = run({path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kBanner + kNotFound + "0 files converted.\n");
    EXPECT_EQ(r.err, "");
  }
  // A name that is not found never produces a .tif beside it.
  EXPECT_FALSE(std::filesystem::exists(tmp.file("missing.tif")));
}

TEST(DriverProcessTest, DirectoryWithoutMatchingFilesWritesOnlyTheBanner) {
  test::TempDir tmp;
  // Neither "leaf.tif" nor the bare "zdl" matches, so the run writes no count line at all, unlike
  // the not-found case above.
  test::writeFileBytes(tmp.file("leaf.tif"), {1, 2, 3});
  test::writeFileBytes(tmp.file("zdl"), {1, 2, 3});
  const auto r = run({tmp.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner);
  EXPECT_EQ(r.err, "");
}

TEST(DriverProcessTest, DirectoryRunStopsAtTheFirstFileThatIsNotAMeasurement) {
  test::TempDir tmp;
  // Listed in byte order: a directory that matches the mask, the bad file, then one more.
  std::filesystem::create_directory(tmp.file("a.zdl"));
  const std::string text = "not a measurement";
  test::writeFileBytes(tmp.file("x.zdl"), Bytes(text.begin(), text.end()));
  std::filesystem::create_directory(tmp.file("y.zdl"));
  const auto r = run({tmp.path()});
  // Only the directory "a.zdl" reaches stdout before the failure ends the run, so "y.zdl" adds
  // nothing.
  EXPECT_EQ(r.out, kBanner + kNotFound + "0 files converted.\n");
  // Status 1 is checked inside expectFailure.
  expectFailure(r, "EZDecompressionError", "data error.");
}

TEST(DriverProcessTest, BadInputEndsTheRunWithTheFailureText) {
  test::TempDir tmp;
  for (const auto& c : test::badInputs()) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp.file("bad.zdl");
    // One path serves every case, and each write replaces the previous case's bytes.
    test::writeFileBytes(path, c.file);
    const auto r = run({path});
    EXPECT_EQ(r.out, kBanner);
    const std::string message = c.message;
    // A period is added only when the message lacks one: "x" becomes "x.", while "x." stays as it
    // is.
    expectFailure(r, c.className, message.back() == '.' ? message : message + ".");
  }
}

TEST(DriverProcessTest, TheFailureTextNamesTheExecutableNotTheCommand) {
  // Started through a symlink of another name, and under another argv[0].
  test::TempDir tmp;
  const std::string bad = tmp.file("bad.zdl");
  // An empty file fails as a stream read error.
  test::writeFileBytes(bad, {});
  const std::string link = tmp.file("other-name");
  std::filesystem::create_symlink(ZDL2TIFF_PATH, link);
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"symlink", link, {bad}},
      {"exec -a", "/bin/bash", {"-c", "exec -a fake-name \"$0\" \"$1\"", ZDL2TIFF_PATH, bad}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = test::runProgram(c.program, c.args);
    EXPECT_EQ(r.out, kBanner);
    // The fixed "zdl2tiff" in expectFailure's pattern rejects text that carries "other-name" or
    // "fake-name".
    expectFailure(r, "EReadError", "Stream-Lesefehler.");
  }
}

TEST(DriverProcessTest, FileThatCannotBeOpenedEndsTheRun) {
  // The superuser ignores permission bits, so the open would succeed and the test would prove
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  test::TempDir tmp;
  const std::string path = tmp.file("locked.zdl");
  // The content is a valid compressed item list, so the only failure left is the open itself.
  test::writeFileBytes(path, test::zlibCompress(test::stringItems({u"Verdolumen", u"2.52"})));
  std::filesystem::permissions(path, std::filesystem::perms::none);
  const auto r = run({path});
  EXPECT_EQ(r.out, kBanner);
  // In this text the path is not quoted, and the system's error string follows it.
  expectFailure(r, "EFOpenError", "Datei " + path + " kann nicht geöffnet werden. Permission denied.");
}

TEST(DriverProcessTest, EntryThatExistsButIsNoRegularFileEndsTheRun) {
  // A socket passes the existence test (it is no directory) but cannot be opened.
  test::TempDir tmp;
  const std::string path = tmp.file("s.zdl");
  // Binding a Unix socket to the path leaves a socket entry on disk under a measurement name.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path has a fixed size and must also hold the terminating NUL, so an over-long temporary
  // path stops the test here.
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  // The socket stays bound while the converter runs and is closed only afterwards.
  const auto r = run({path});
  ::close(fd);
  EXPECT_EQ(r.out, kBanner);
  expectFailure(r, "EFOpenError",
                "Datei " + path + " kann nicht geöffnet werden. No such device or address.");
}

}  // namespace
}  // namespace zdl
