// Test helpers on POSIX: temporary directories and running programs.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace zdl::test {

// On POSIX the UTF-8 bytes are used unchanged as the path.
std::filesystem::path nativePath(const std::string& utf8) { return std::filesystem::path(utf8); }

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zdltest-XXXXXX").string();
  // mkdtemp replaces the X's in place and creates the directory, so tmpl becomes its real name.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Adds owner permissions back before removing, so directories a test made unreadable can still
  // be emptied. The error code keeps both calls from throwing in the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input, const std::string& workDir) {
  int in[2], out[2], err[2];
  if (::pipe(in) || ::pipe(out) || ::pipe(err)) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // The child closes all six pipe ends after dup2; otherwise a copy of a write end would stay
    // open and the parent would never see end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    // Exit code 127 reports a failed chdir or execv through the normal status.
    if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  ::signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  // With no input, stdin is closed at once, so a child reading it sees end of file right away.
  if (input.empty()) {
    ::close(in[1]);
    in[1] = -1;
  }
  RunResult r;
  bool outOpen = true, errOpen = true;
  // A single poll loop feeds stdin while it drains stdout and stderr. A child that fills an output
  // pipe while the parent blocks on writing cannot deadlock both.
  while (outOpen || errOpen || in[1] >= 0) {
    pollfd fds[3];
    int n = 0;
    if (outOpen) fds[n++] = {out[0], POLLIN, 0};
    if (errOpen) fds[n++] = {err[0], POLLIN, 0};
    if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
    if (::poll(fds, n, -1) < 0) break;
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == in[1]) {
        const ssize_t k = ::write(in[1], input.data() + written, input.size() - written);
        if (k > 0) written += static_cast<std::size_t>(k);
        // A failed or zero write ends the input early; closing the pipe lets the child see end of
        // file either way.
        if (k <= 0 || written == input.size()) {
          ::close(in[1]);
          in[1] = -1;
        }
        continue;
      }
      char buf[65536];
      const ssize_t k = ::read(fds[i].fd, buf, sizeof buf);
      // End of file or a read error closes that stream; the loop ends once both outputs and stdin
      // are done.
      if (k <= 0) {
        if (fds[i].fd == out[0]) outOpen = false; else errOpen = false;
      } else {
        (fds[i].fd == out[0] ? r.out : r.err).append(buf, static_cast<std::size_t>(k));
      }
    }
  }
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and is reported as -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool haveReader(const std::string& check, const std::string& what) {
  // The braces group the whole check, so the redirection silences every command in it.
  if (std::system(("{ " + check + "; } >/dev/null 2>&1").c_str()) == 0) return true;
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") {
    ADD_FAILURE() << what << " is missing (make test installs it)";
  } else {
    std::cerr << what << " is missing; run make test to install it\n";
  }
  return false;
}

}  // namespace zdl::test
