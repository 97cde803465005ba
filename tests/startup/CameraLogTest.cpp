// Removal of the stale camera log beside the executable.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/File.h"
#include "runtime/UString.h"
#include "startup/CameraLog.h"
#include "support/TestSupport.h"

namespace zdl {
namespace {

struct LogCase {
  const char16_t* subdirectory;
  bool deleted;
};

TEST(CameraLog, DeletedOnlyWhereThe8BitPathReaches) {
  const LogCase cases[] = {
      {u"plain", true},
      {u"M\u00E4rz", true},       // a-umlaut has an 8-bit form
      {u"\u03A9mega", false},     // capital omega has none
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    const UString sub = fromUtf8(dir.path()) + u"/" + c.subdirectory + u"/";
    std::filesystem::create_directory(toUtf8(sub));
    const std::string log = toUtf8(sub) + "Vimba.log";
    test::writeFileBytes(log, {'x'});
    removeStaleCameraLog(sub);
    EXPECT_EQ(fileExists(log), !c.deleted) << toUtf8(c.subdirectory);
  }
  // No file at all is no failure.
  removeStaleCameraLog(fromUtf8(dir.path()) + u"/plain/");
}

TEST(CameraLog, UnknownDirectoryLeavesTheWorkingDirectoryAlone) {
  test::TempDir dir;
  test::writeFileBytes(dir.file("Vimba.log"), {'x'});
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  removeStaleCameraLog(u"");
  std::filesystem::current_path(previous);
  EXPECT_TRUE(fileExists(dir.file("Vimba.log")));
}

}  // namespace
}  // namespace zdl
