// Tests of the atomic output: nothing under the final name before commit,
// no temporary file after a failure, an existing file untouched.
#include "batch/AtomicOutput.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/Exception.h"
#include "support/TestSupport.h"

namespace zdl::batch {
namespace {

// Counts every entry, so a stray temporary file beside the output raises the count above one.
std::size_t entriesIn(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++n;
  }
  return n;
}

TEST(AtomicOutputTest, AppearsOnlyWhenCommitted) {
  test::TempDir tmp;
  const std::string path = tmp.file("sub/dir/out.tif");
  {
    // The missing directories "sub/dir" are created here, since the commit later succeeds inside
    // them.
    AtomicOutput out(path);
    out.writeBuffer("abc", 3);
    // Writing after seek(1) overwrites a byte inside the data, so the content becomes "aXc" and
    // the size stays 3.
    out.seek(1);
    out.writeBuffer("X", 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The temporary file lies in the target's own directory, not in a separate temporary location.
    EXPECT_EQ(std::filesystem::path(out.temporaryPath()).parent_path(), tmp.file("sub/dir"));
    EXPECT_EQ(out.size(), 3);
    out.commit();
  }
  EXPECT_EQ(test::readFileBytes(path), (std::vector<std::uint8_t>{'a', 'X', 'c'}));
  // After the commit the temporary file is gone and only out.tif remains.
  EXPECT_EQ(entriesIn(tmp.file("sub/dir")), 1u);
}

TEST(AtomicOutputTest, AbandonedOutputLeavesTheOldFileAndNoTemporaryFile) {
  test::TempDir tmp;
  const std::string path = tmp.file("out.tif");
  test::writeFileBytes(path, {1, 2, 3});
  try {
    AtomicOutput out(path);
    out.writeBuffer("new", 3);
    // Leaving the scope by an exception before commit() discards the new bytes.
    throw EReadError(kReadErrorText);
  } catch (const EReadError&) {
  }
  EXPECT_EQ(test::readFileBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(entriesIn(tmp.path()), 1u);
}

TEST(AtomicOutputTest, CommitReplacesAnExistingFile) {
  test::TempDir tmp;
  const std::string path = tmp.file("out.tif");
  test::writeFileBytes(path, {1, 2, 3, 4, 5});
  AtomicOutput out(path);
  out.writeBuffer("ab", 2);
  // Two bytes replace five and no old tail remains, so the file is replaced whole rather than
  // written over.
  out.commit();
  EXPECT_EQ(test::readFileBytes(path), (std::vector<std::uint8_t>{'a', 'b'}));
}

TEST(AtomicOutputTest, UncreatableDirectoryNamesTheOutput) {
  test::TempDir tmp;
  test::writeFileBytes(tmp.file("file"), {1});
  try {
    // A regular file stands where a directory is needed, and the message quotes the full output
    // path.
    AtomicOutput out(tmp.file("file/out.tif"));
    FAIL() << "created";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Datei \"" + tmp.file("file/out.tif") +
                                         "\" kann nicht erstellt werden. Not a directory");
  }
}

}  // namespace
}  // namespace zdl::batch
