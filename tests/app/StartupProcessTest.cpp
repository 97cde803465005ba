// Start-up of the converter process: the stale camera log beside the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace zdl {
namespace {

namespace fs = std::filesystem;

struct ExeDirCase {
  const char* subdirectory;  // where the copy of the converter lies, UTF-8
  bool logDeleted;
};

TEST(StartupProcess, CameraLogBesideTheExecutableGoesBeforeTheUsageText) {
  const ExeDirCase cases[] = {
      {"bin", true},
      // Capital omega has no 8-bit form, so the log path reaches no file.
      {"\xCE\xA9mega", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subdirectory);
    test::TempDir exeDir;
    test::TempDir workDir;
    const std::string dir = exeDir.file(c.subdirectory);
    fs::create_directory(dir);
    const std::string exe = dir + "/zdl2tiff";
    fs::copy_file(ZDL2TIFF_PATH, exe);
    fs::permissions(exe, fs::perms::owner_all, fs::perm_options::add);
    test::writeFileBytes(dir + "/Vimba.log", {'x'});
    test::writeFileBytes(workDir.file("Vimba.log"), {'x'});

    const test::RunResult r = test::runProgram(exe, {}, "", workDir.path());

    EXPECT_NE(r.out.find("usage:"), std::string::npos) << r.out;
    EXPECT_EQ(fs::exists(dir + "/Vimba.log"), !c.logDeleted);
    EXPECT_TRUE(fs::exists(workDir.file("Vimba.log")));
  }
}

}  // namespace
}  // namespace zdl
