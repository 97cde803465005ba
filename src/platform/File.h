// Files of the operating system: open for reading, create or replace for
// writing, existence, deletion. Paths are UTF-8 byte strings (on Windows they
// reach the system's wide file functions as UTF-16).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zdl {

class File {
 public:
  enum class Mode {
    Read,    // an existing file, read only, not shared with other processes
    Create,  // created or replaced (length 0), read and write, not shared
  };

  // Opens path. Read failures raise EFOpenError
  // "Datei <full path> kann nicht geöffnet werden. <reason>", create failures
  // EFCreateError "Datei "<full path>" kann nicht erstellt werden. <reason>".
  File(const std::string& path, Mode mode);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Reads up to n bytes; returns how many arrived (0 at the end).
  std::size_t read(void* buffer, std::size_t n);
  // Writes up to n bytes; returns how many were written (fewer on a full disk).
  std::size_t write(const void* buffer, std::size_t n);
  void seek(std::int64_t position);
  std::int64_t size() const;

 private:
  std::intptr_t fd_ = -1;  // descriptor on POSIX, HANDLE value on Windows
};

// The path made absolute against the working directory (no links resolved).
std::string fullPath(const std::string& path);
// True when path names an existing file that is not a directory.
bool fileExists(const std::string& path);
// Deletes a file; returns false when it could not be deleted.
bool deleteFile(const std::string& path);

}  // namespace zdl
