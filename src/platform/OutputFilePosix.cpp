// POSIX side of the output file: open(O_EXCL), write, fsync, rename.
#include "platform/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace zdl {

// Calls close first, so reusing the object for a new path drops its previous descriptor before
// opening another.
bool OutputFile::create(const std::string& path) {
  close();
  // O_EXCL makes the open fail with EEXIST when the name is taken, the umask trims mode 0666, and
  // O_CLOEXEC keeps the descriptor out of child processes.
  handle_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (handle_ >= 0) return true;
  existed_ = errno == EEXIST;
  error_ = std::strerror(errno);
  return false;
}

OutputFile::~OutputFile() { close(); }

// Loops until all n bytes are stored, since one write call may store only part; it stops at the
// first real error, and the caller sees the shortfall in the returned count.
std::size_t OutputFile::write(const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::write(static_cast<int>(handle_), p + done, n - done);
    // A signal that arrives before anything is written gives EINTR; the same write is tried again.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      // A write that stores nothing without an error is a full device too.
      error_ = std::strerror(r < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<std::size_t>(r);
  }
  return done;
}

// The position counts from the start of the file, not from the current position.
bool OutputFile::seek(std::int64_t position) {
  if (::lseek(static_cast<int>(handle_), static_cast<off_t>(position), SEEK_SET) >= 0) return true;
  error_ = std::strerror(errno);
  return false;
}

// On Linux, sync_file_range with SYNC_FILE_RANGE_WRITE starts writeback of the range's dirty pages
// and returns without waiting; its result is ignored because the call is only a hint.
void OutputFile::startWriteback(std::int64_t offset, std::int64_t length) {
#ifdef __linux__
  ::sync_file_range(static_cast<int>(handle_), static_cast<off_t>(offset),
                    static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
#else
  (void)offset;
  (void)length;
#endif
}

bool OutputFile::sync() {
  // fsync is retried when a signal interrupts it.
  while (::fsync(static_cast<int>(handle_)) != 0) {
    if (errno == EINTR) continue;
    error_ = std::strerror(errno);
    return false;
  }
  return true;
}

bool OutputFile::close() {
  if (handle_ < 0) return true;
  const int fd = static_cast<int>(handle_);
  // The handle is cleared before the system call, so a later close or the destructor returns true
  // without touching the descriptor again.
  handle_ = -1;
  // After close() failed with EINTR the descriptor is gone on Linux: no retry.
  if (::close(fd) == 0) return true;
  error_ = std::strerror(errno);
  return false;
}

std::string replaceFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  return std::strerror(errno);
}

void syncDirectory(const std::string& dir) {
  // An empty dir means the current directory; O_DIRECTORY makes the open fail for anything else.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::uint64_t processId() { return static_cast<std::uint64_t>(::getpid()); }

}  // namespace zdl
