// A file written from scratch and put in place only when complete: created
// exclusively, written, flushed to the disk, then renamed over its final name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zdl {

class OutputFile {
 public:
  OutputFile() = default;
  // Closes the file (it stays on disk; see removeFile).
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates path for writing; fails when it exists already (so a temporary
  // name never takes over somebody else's file). False on failure, with
  // errorText() and existed() telling why.
  bool create(const std::string& path);
  // The last create failed because the name was taken.
  bool existed() const { return existed_; }

  // Writes n bytes at the current position; returns how many were written
  // (fewer on a full disk or at a file size limit; errorText() tells why).
  std::size_t write(const void* data, std::size_t n);
  // Moves the write position; false when the system refuses.
  bool seek(std::int64_t position);
  // Asks the system to start writing the given range to the disk now, without
  // waiting for it, so that the final sync finds little left to do. A hint
  // only: where the system has no such call, nothing happens.
  void startWriteback(std::int64_t offset, std::int64_t length);
  // Pushes the file's data to the disk; false when that fails.
  bool sync();
  // Closes the file; false when closing reports a failure. Idempotent.
  bool close();
  // The system's text for the last failed write, seek, sync or close.
  const std::string& errorText() const { return error_; }

 private:
  std::intptr_t handle_ = -1;  // descriptor on POSIX, HANDLE value on Windows
  std::string error_;
  bool existed_ = false;
};

// Renames from over to, replacing an existing file of that name in one step
// (readers see either the old or the new file, never a mix). Returns the
// system's text on failure, empty on success.
std::string replaceFile(const std::string& from, const std::string& to);

// Makes a completed rename inside dir durable (POSIX: syncs the directory;
// Windows: nothing, the rename is written through). Failures are ignored.
void syncDirectory(const std::string& dir);

// Removes a file; false when it could not be removed (or did not exist).
bool removeFile(const std::string& path);

// The id of this process, for names of temporary files.
std::uint64_t processId();

}  // namespace zdl
