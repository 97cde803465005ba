// Helpers of the process tests of zdl: measurement files from zdlgen, a run
// started without waiting, its temporary output files, and a file size limit
// that stands in for a full disk.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

namespace zdl::test {

// A measurement file written by zdlgen, its directory created first.
inline void generate(const std::string& path, const std::vector<std::string>& options = {}) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::vector<std::string> args = {path};
  args.insert(args.end(), options.begin(), options.end());
  const RunResult r = runProgram(ZDLGEN_PATH, args);
  ASSERT_EQ(r.status, 0) << r.err;
}

// Starts zdl with args (the subcommand first) without waiting; its standard
// error goes to errPath.
inline pid_t spawnZdl(const std::vector<std::string>& args, const std::string& errPath) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    std::vector<char*> argv = {const_cast<char*>(ZDL_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ZDL_PATH, argv.data());
    ::_exit(127);
  }
  return pid;
}

inline bool hasTemporaryFile(const std::string& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".tmp") return true;
  return false;
}

// Waits, for a minute at most, until dir holds a temporary file: the run's
// writing is under way. False when none came.
inline bool waitForTemporaryFile(const std::string& dir) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!hasTemporaryFile(dir) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return hasTemporaryFile(dir);
}

// While it lives, files of this process and the programs it starts may grow
// to `bytes` at most, and a write past that fails instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_;
};

}  // namespace zdl::test
