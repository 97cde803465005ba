// Tests of the output plan: names, places under --out-dir, collisions and
// --update.
#include "batch/OutputPlan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/TestSupport.h"

namespace zdl::batch {
namespace {

// Makes the parent directories, then writes a one-byte file so that the path exists on disk for
// the planning tests below.
void touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << "x";
}

// Only the last extension of the file name is replaced, in any letter case. A dot in a directory
// part is not taken: "d/run.zdl.old/x.zdl" gives "x.tif". A name without a dot gets ".tif"
// appended.
TEST(OutputPlanTest, TiffNameReplacesTheExtension) {
  struct Case {
    const char* input;
    const char* name;
  };
  const Case cases[] = {{"leaf.xzdl", "leaf.tif"},       {"A.ZDL", "A.tif"},
                        {"d/run.zdl.old/x.zdl", "x.tif"}, {"noext", "noext.tif"},
                        {"two.dots.zdl", "two.dots.tif"}};
  for (const Case& c : cases) EXPECT_EQ(tiffName(c.input), c.name) << c.input;
}

// The second FoundInput field is the input's subdirectory. With no out directory the output sits
// beside the input. With one, the path is out directory, subdirectory and TIFF name, and a
// trailing slash on "out/" is not doubled.
TEST(OutputPlanTest, BesideTheInputOrUnderTheOutputDirectory) {
  FoundInput direct{"data/leaf.xzdl", "", "", ""};
  FoundInput nested{"day/sub/a.zdl", "sub/", "", ""};
  EXPECT_EQ(outputPath(direct, ""), "data/leaf.tif");
  EXPECT_EQ(outputPath(nested, ""), "day/sub/a.tif");
  EXPECT_EQ(outputPath(direct, "out"), "out/leaf.tif");
  EXPECT_EQ(outputPath(nested, "out/"), "out/sub/a.tif");
}

// All five outputs go under one out directory, so a.zdl and a.xzdl both map to out/a.tif, and
// b.zdl and x/b.zdl both map to out/b.tif. The first to claim a name keeps it. Each later one
// fails, and its message names the earlier input.
TEST(OutputPlanTest, LaterCollidingFileFailsNamingBoth) {
  test::TempDir tmp;
  for (const char* n : {"a.zdl", "a.xzdl", "b.zdl", "x/b.zdl"}) touch(tmp.file(n));
  const std::vector<FoundInput> found = {{tmp.file("a.zdl"), "", "", ""},
                                         {tmp.file("a.xzdl"), "", "", ""},
                                         {tmp.file("b.zdl"), "", "", ""},
                                         {tmp.file("x/b.zdl"), "", "", ""},
                                         {tmp.path() + "/x/../a.zdl", "", "", ""}};
  // false turns --update off, so no entry is skipped for being up to date.
  const auto plan = planOutputs(found, tmp.file("out"), false);
  ASSERT_EQ(plan.size(), 5u);
  EXPECT_EQ(plan[0].errorClass, "");
  EXPECT_EQ(plan[1].errorClass, "EOutputCollision");
  EXPECT_EQ(plan[1].errorMessage, "output " + tmp.file("out/a.tif") + " is also the output of " +
                                      tmp.file("a.zdl") + "; it is not overwritten");
  EXPECT_EQ(plan[2].errorClass, "");
  EXPECT_EQ(plan[3].errorClass, "EOutputCollision");
  // The same file under another spelling.
  EXPECT_EQ(plan[4].errorClass, "EOutputCollision");
}

// Without an out directory, m.zdl's output m.tif is itself one of the inputs. m.tif maps onto its
// own path, so both entries fail.
TEST(OutputPlanTest, OutputThatIsAnInputFails) {
  test::TempDir tmp;
  touch(tmp.file("m.tif"));
  touch(tmp.file("m.zdl"));
  const auto plan = planOutputs({{tmp.file("m.zdl"), "", "", ""}, {tmp.file("m.tif"), "", "", ""}},
                                "", false);
  EXPECT_EQ(plan[0].errorClass, "EOutputCollision");
  EXPECT_EQ(plan[0].errorMessage, "output " + tmp.file("m.tif") + " is the input " +
                                      tmp.file("m.tif") + "; it is not overwritten");
  EXPECT_EQ(plan[1].errorClass, "EOutputCollision");
}

// old.tif is an hour newer than old.zdl and is skipped. new.tif is an hour older than new.zdl and
// none.zdl has no TIFF, so both are converted. With update off, nothing is skipped.
TEST(OutputPlanTest, UpdateSkipsOnlyOutputsNewerThanTheirInput) {
  test::TempDir tmp;
  for (const char* n : {"old.zdl", "old.tif", "new.zdl", "new.tif", "none.zdl"}) touch(tmp.file(n));
  const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(tmp.file("old.zdl"), now - std::chrono::hours(2));
  std::filesystem::last_write_time(tmp.file("old.tif"), now - std::chrono::hours(1));
  std::filesystem::last_write_time(tmp.file("new.tif"), now - std::chrono::hours(2));
  std::filesystem::last_write_time(tmp.file("new.zdl"), now - std::chrono::hours(1));
  const std::vector<FoundInput> found = {{tmp.file("old.zdl"), "", "", ""},
                                         {tmp.file("new.zdl"), "", "", ""},
                                         {tmp.file("none.zdl"), "", "", ""}};
  const auto plan = planOutputs(found, "", true);
  EXPECT_TRUE(plan[0].skip);
  EXPECT_FALSE(plan[1].skip);
  EXPECT_FALSE(plan[2].skip);
  EXPECT_FALSE(planOutputs(found, "", false)[0].skip);
}

}  // namespace
}  // namespace zdl::batch
