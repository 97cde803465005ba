// Tests of the directory test and the measurement-file listing.
#include "platform/Directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestSupport.h"

namespace zdl {
namespace {

// A name matches when it contains a dot and ends in "zdl" in any letter case. Characters may sit
// between the dot and "zdl" ("leaf.xzdl", "x.zdlzdl"). A name with no dot fails, and so does any
// trailing text, even a space.
TEST(DirectoryTest, MaskMatchesNamesEndingInZdlAfterADot) {
  struct Case {
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"leaf.zdl", true},  {"leaf.xzdl", true}, {"LEAF.ZDL", true},  {"x.XzDl", true},
      {"x.bzdl", true},    {".zdl", true},      {"a.b.zdl", true},   {"a.zdl.zdl", true},
      {"x.zdlzdl", true},  {"xzdl", false},     {"zdl", false},      {"leaf.zdl.bak", false},
      {"leaf.zd", false},  {"leaf.tif", false}, {".", false},        {"..", false},
      {"", false},         {"leafzdl", false},  {"x.zdl ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(matchesMeasurementMask(c.name), c.matches) << c.name;
}

// Paths whose last component starts with a dot are refused, even with a trailing slash, while "."
// and ".." components are accepted. Wildcards are not expanded, and files, missing paths and the
// empty string are refused.
TEST(DirectoryTest, DirectoryTestAdmitsOnlyExistingVisibleDirectories) {
  test::TempDir tmp;
  std::filesystem::create_directory(tmp.file("data"));
  std::filesystem::create_directory(tmp.file(".hidden"));
  test::writeFileBytes(tmp.file("file.zdl"), {1});
  struct Case {
    std::string path;
    bool directory;
  };
  const Case cases[] = {
      {tmp.path(), true},
      {tmp.file("data"), true},
      {tmp.file("data") + "/", true},
      {tmp.file("data") + "/.", true},
      {tmp.file("data") + "/..", true},
      {tmp.file(".hidden"), false},
      {tmp.file(".hidden") + "/", false},
      {tmp.file("file.zdl"), false},
      {tmp.file("missing"), false},
      {tmp.file("da*"), false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isVisibleDirectory(c.path), c.directory) << c.path;
}

// Expected is byte order of full paths: '.' sorts first, 'B' (0x42) before 'a' (0x61), and the
// two-byte UTF-8 name last. Hidden files and a directory whose name matches are listed, but
// entries of a subdirectory are not.
TEST(DirectoryTest, ListingHoldsEveryMatchingEntryInByteOrder) {
  test::TempDir tmp;
  for (const char* name : {"b.zdl", "a.xzdl", "B.ZDL", ".hidden.zdl", "\xc3\xa4.zdl", "c.tif",
                           "dzdl", "e.zdl.bak"})
    test::writeFileBytes(tmp.file(name), {});
  std::filesystem::create_directory(tmp.file("sub.zdl"));
  std::filesystem::create_directory(tmp.file("nested"));
  test::writeFileBytes(tmp.file("nested/inner.zdl"), {});
  const std::vector<std::string> expected = {
      tmp.file(".hidden.zdl"), tmp.file("B.ZDL"),   tmp.file("a.xzdl"),
      tmp.file("b.zdl"),       tmp.file("sub.zdl"), tmp.file("\xc3\xa4.zdl"),
  };
  EXPECT_EQ(listMeasurementFiles(tmp.path()), expected);
}

TEST(DirectoryTest, ListingOfAMissingDirectoryIsEmpty) {
  test::TempDir tmp;
  // A directory that does not exist gives an empty list instead of an exception.
  EXPECT_TRUE(listMeasurementFiles(tmp.file("missing")).empty());
}

}  // namespace
}  // namespace zdl
