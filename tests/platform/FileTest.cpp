// Files of the operating system: open failures and non-regular files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "runtime/Exception.h"
#include "platform/File.h"
#include "support/TestSupport.h"

namespace zdl {
namespace {

// The message is the German open text followed by the system's error text for the failed open.
TEST(File, MissingFileFailsWithTheOpenText) {
  test::TempDir dir;
  try {
    File f(dir.file("none.zdl"), File::Mode::Read);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Datei " + dir.file("none.zdl") + " kann nicht geöffnet werden. No such file or directory");
  }
}

// A FIFO exists as a path, but opening it to read would wait for a writer. File is expected to
// refuse it with its own reason text.
TEST(File, FifoIsRefusedInsteadOfBlocking) {
  test::TempDir dir;
  const std::string fifo = dir.file("pipe.zdl");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(fileExists(fifo));
  try {
    File f(fifo, File::Mode::Read);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Datei " + fifo + " kann nicht geöffnet werden. Keine reguläre Datei");
  }
}

TEST(File, CreateReplacesAndReadsBack) {
  test::TempDir dir;
  const std::string path = dir.file("a.bin");
  test::writeFileBytes(path, {1, 2, 3, 4, 5});
  {
    File f(path, File::Mode::Create);
    // Create empties the existing 5-byte file.
    EXPECT_EQ(f.size(), 0);
    EXPECT_EQ(f.write("xy", 2), 2u);
    f.seek(0);
    char buf[4] = {};
    // Four bytes are asked for after seek(0), but only the 2 written ones come back.
    EXPECT_EQ(f.read(buf, 4), 2u);
    EXPECT_EQ(std::string(buf, 2), "xy");
  }
  // Create in a directory that does not exist throws EFCreateError.
  EXPECT_THROW(File(dir.file("no/such/dir.tif"), File::Mode::Create), EFCreateError);
}

}  // namespace
}  // namespace zdl
