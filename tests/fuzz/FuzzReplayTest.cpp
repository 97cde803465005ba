// Every seed corpus file and every crasher runs through its fuzz target's
// entry: only the system's own failures may come out, and the sanitizer build
// sees any over-read, leak or undefined behaviour.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzEntries.h"
#include "support/TestSupport.h"

namespace zdl {
namespace {

namespace fs = std::filesystem;

// Lists the regular files in a directory, sorted so that every run replays them in the same order
// and traces name files predictably; a missing directory gives an empty list instead of letting
// directory_iterator throw.
std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(e.path());
  // directory_iterator yields entries in no specified order, so the sort is what makes the order
  // reproducible.
  std::sort(out.begin(), out.end());
  return out;
}

// Crashers are named <target>-<what>; the target's name decides the entry.
std::vector<fs::path> crashersOf(const std::string& target) {
  // Crashers for one target, picked by file-name prefix from the shared crashers directory.
  std::vector<fs::path> out;
  for (const auto& p : filesIn(fs::path(ZDL_TEST_DATA_DIR) / "crashers")) {
    const std::string name = p.filename().string();
    // rfind(prefix, 0) == 0 is a starts-with test, and the trailing "-" keeps "measurement" from
    // taking "measurement_raw-x", because that name does not start with "measurement-".
    if (name.rfind(target + "-", 0) == 0) out.push_back(p);
  }
  return out;
}

// The parameter is a target name, looked up with fuzz::findTarget in every test.
class FuzzReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzReplay, SeedCorpusIsPresentAndRunsClean) {
  const fuzz::Target* target = fuzz::findTarget(GetParam());
  ASSERT_NE(target, nullptr);
  const auto files = filesIn(fs::path(ZDL_FUZZ_CORPUS_DIR) / GetParam());
  // EXPECT rather than ASSERT: an empty corpus is reported, and the loop below then runs zero
  // times.
  EXPECT_FALSE(files.empty()) << "no seed corpus for " << GetParam();
  for (const auto& f : files) {
    SCOPED_TRACE(f.string());
    const auto bytes = test::readFileBytes(f.string());
    // Any exception escaping run fails here, and the scoped trace names the file that caused it.
    EXPECT_NO_THROW(target->run(bytes.data(), bytes.size()));
  }
}

TEST_P(FuzzReplay, CrashersRunClean) {
  const fuzz::Target* target = fuzz::findTarget(GetParam());
  ASSERT_NE(target, nullptr);
  // A target with no crashers passes, since the loop simply runs zero times.
  for (const auto& f : crashersOf(GetParam())) {
    SCOPED_TRACE(f.string());
    const auto bytes = test::readFileBytes(f.string());
    EXPECT_NO_THROW(target->run(bytes.data(), bytes.size()));
  }
}

TEST_P(FuzzReplay, EmptyAndOneByteInputsRunClean) {
  const fuzz::Target* target = fuzz::findTarget(GetParam());
  ASSERT_NE(target, nullptr);
  // The empty input, passed as a null pointer with size 0.
  EXPECT_NO_THROW(target->run(nullptr, 0));
  // Every possible one-byte input, 0 through 255.
  for (int b = 0; b < 256; ++b) {
    const std::uint8_t byte = static_cast<std::uint8_t>(b);
    EXPECT_NO_THROW(target->run(&byte, 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::Values("items", "header", "record", "measurement",
                                           "measurement_raw", "outline", "inflate_diff"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           // The target name becomes the test name suffix, so these names may use
                           // only letters, digits and underscores.
                           return std::string(p.param);
                         });

// Without this check, a crasher whose prefix matches no registered target would be skipped
// silently by CrashersRunClean, because no instance would ever select it.
TEST(FuzzTargets, EveryCrasherNamesAKnownTarget) {
  for (const auto& p : filesIn(fs::path(ZDL_TEST_DATA_DIR) / "crashers")) {
    const std::string name = p.filename().string();
    if (name == "README.md") continue;
    bool known = false;
    for (const auto& t : fuzz::targets())
      known = known || name.rfind(std::string(t.name) + "-", 0) == 0;
    EXPECT_TRUE(known) << name;
  }
}

}  // namespace
}  // namespace zdl
