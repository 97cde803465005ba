// Helpers shared by the tests: temporary directories, running programs,
// building zlib containers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zdl::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct RunResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs program with args (UTF-8), feeding input on stdin; waits for it to end.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input = "", const std::string& workDir = "");

// The file-system path of a UTF-8 path: its bytes on POSIX, its UTF-16 form on
// Windows (where a std::string path would go through the ANSI code page).
std::filesystem::path nativePath(const std::string& utf8);

// Paths are UTF-8.
std::vector<std::uint8_t> readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// zlib-compresses bytes (zlib format, given level).
std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& bytes, int level = 6);

// The lines of a text, without their line ends.
std::vector<std::string> splitLines(const std::string& text);

// POSIX: true when the shell command check succeeds, so the outside reader it
// probes (ImageJ, tifffile, ...) is there. A missing reader skips the test
// with a note, or fails it under CI (CI=true), where make test installs it.
bool haveReader(const std::string& check, const std::string& what);

}  // namespace zdl::test
