// Tests of finding the inputs: direct files, directories, recursion, order,
// extensions and arguments that name nothing.
#include "batch/InputFinder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestSupport.h"

namespace zdl::batch {
namespace {

// Creates the parent directories and a file holding "x".
void touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << "x";
}

// Joins path, relativeDir and errorClass with '|' so one comparison checks all three.
std::vector<std::string> paths(const std::vector<FoundInput>& found) {
  std::vector<std::string> out;
  for (const FoundInput& f : found) out.push_back(f.path + "|" + f.relativeDir + "|" + f.errorClass);
  return out;
}

TEST(InputFinderTest, MeasurementNamesInAnyLetterCase) {
  struct Case {
    const char* name;
    bool measurement;
  };
  // Only a ".zdl" or ".xzdl" suffix in any letter case after a non-empty stem counts. ".zdl"
  // alone, "zdl", "a.zdl.old" and "a.zdlx" do not.
  const Case cases[] = {{"a.zdl", true},   {"A.ZDL", true},  {"b.xzdl", true}, {"b.XzDl", true},
                        {"x.bzdl", false}, {"zdl", false},   {".zdl", false},  {"a.zdl.old", false},
                        {"a.tif", false},  {"a.zdlx", false}};
  for (const Case& c : cases) EXPECT_EQ(isMeasurementName(c.name), c.measurement) << c.name;
}

TEST(InputFinderTest, DirectoriesInByteOrderOfRelativePathsRecursiveOnlyWhenAsked) {
  test::TempDir tmp;
  const std::string d = tmp.file("day");
  for (const char* name : {"b.xzdl", "B.ZDL", "a.zdl", "notes.txt", "x.bzdl", "sub/c.zdl",
                           "sub/deeper/d.xzdl", "a/e.zdl"})
    touch(d + "/" + name);
  // Without recursion the subdirectories "sub" and "a" are skipped. Uppercase letters sort before
  // lowercase, so "B.ZDL" comes first, and top-level entries have an empty relativeDir.
  EXPECT_EQ(paths(findInputs({d}, false)),
            (std::vector<std::string>{d + "/B.ZDL||", d + "/a.zdl||", d + "/b.xzdl||"}));
  // "a.zdl" < "a/e.zdl": '.' sorts before '/'.
  EXPECT_EQ(paths(findInputs({d + "/"}, true)),
            (std::vector<std::string>{d + "/B.ZDL||", d + "/a.zdl||", d + "/a/e.zdl|a/|",
                                      d + "/b.xzdl||", d + "/sub/c.zdl|sub/|",
                                      d + "/sub/deeper/d.xzdl|sub/deeper/|"}));
}

TEST(InputFinderTest, ArgumentsInTheOrderGivenFilesOfAnyName) {
  test::TempDir tmp;
  touch(tmp.file("z.zdl"));
  touch(tmp.file("odd.name"));
  touch(tmp.file("dir/m.zdl"));
  // Arguments keep their given order. A missing name stays as an entry carrying its error, a
  // directory expands in place, and a file named directly is taken whatever its extension.
  const auto found =
      findInputs({tmp.file("z.zdl"), tmp.file("missing.zdl"), tmp.file("dir"), tmp.file("odd.name")},
                 false);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].path, tmp.file("z.zdl"));
  EXPECT_EQ(found[0].errorClass, "");
  EXPECT_EQ(found[1].path, tmp.file("missing.zdl"));
  EXPECT_EQ(found[1].errorClass, "EFOpenError");
  EXPECT_EQ(found[1].errorMessage, "Datei " + tmp.file("missing.zdl") +
                                       " kann nicht geöffnet werden. No such file or directory");
  EXPECT_EQ(found[2].path, tmp.file("dir") + "/m.zdl");
  EXPECT_EQ(found[3].path, tmp.file("odd.name"));
}

TEST(InputFinderTest, EmptyDirectoryContributesNothingAndLinkedDirectoriesAreNotFollowed) {
  test::TempDir tmp;
  std::filesystem::create_directories(tmp.file("empty"));
  EXPECT_TRUE(findInputs({tmp.file("empty")}, true).empty());
  touch(tmp.file("loop/a.zdl"));
  // "self" links back to "loop". Following it would repeat "a.zdl" again and again, so exactly one
  // input proves the link is not followed.
  std::filesystem::create_directory_symlink(tmp.file("loop"), tmp.file("loop/self"));
  EXPECT_EQ(findInputs({tmp.file("loop")}, true).size(), 1u);
}

}  // namespace
}  // namespace zdl::batch
