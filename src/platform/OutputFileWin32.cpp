// Win32 side of the output file: CreateFileW(CREATE_NEW), WriteFile,
// FlushFileBuffers, MoveFileExW. Paths arrive as UTF-8 and reach the wide
// (UTF-16) functions, so every name the file system can hold works.
#include "platform/OutputFile.h"

#include <windows.h>

#include <algorithm>

#include "platform/WideText.h"

namespace zdl {

namespace {

HANDLE handleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

// Closes any handle from an earlier create first, as the POSIX side does.
bool OutputFile::create(const std::string& path) {
  close();
  // Share mode 0 keeps other opens of the file out while it is held, and CREATE_NEW fails when the
  // name exists.
  const HANDLE h = CreateFileW(toWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // Both codes count as a taken name.
    existed_ = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    error_ = systemErrorText(code);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return true;
}

OutputFile::~OutputFile() { close(); }

std::size_t OutputFile::write(const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < n) {
    // WriteFile takes a DWORD length, so the bytes go out in pieces of at most 1 GiB; a 3 GiB
    // buffer takes three calls.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
    DWORD put = 0;
    // A call that reports success but stores nothing counts as a full disk; with no last error
    // set, ERROR_DISK_FULL supplies the text.
    if (!WriteFile(handleOf(handle_), p + done, want, &put, nullptr) || put == 0) {
      const DWORD code = GetLastError();
      error_ = systemErrorText(code ? code : ERROR_DISK_FULL);
      break;
    }
    done += put;
  }
  return done;
}

bool OutputFile::seek(std::int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  // A negative position is refused before the system is asked.
  if (position >= 0 && SetFilePointerEx(handleOf(handle_), to, nullptr, FILE_BEGIN)) return true;
  error_ = systemErrorText(GetLastError());
  return false;
}

// Windows gets no writeback hint, so the whole flush is left to sync.
void OutputFile::startWriteback(std::int64_t, std::int64_t) {}

bool OutputFile::sync() {
  if (FlushFileBuffers(handleOf(handle_))) return true;
  error_ = systemErrorText(GetLastError());
  return false;
}

bool OutputFile::close() {
  // -1 marks a closed file; create never stores INVALID_HANDLE_VALUE, because it returns before
  // that.
  if (handle_ == -1) return true;
  const HANDLE h = handleOf(handle_);
  handle_ = -1;
  if (CloseHandle(h)) return true;
  error_ = systemErrorText(GetLastError());
  return false;
}

std::string replaceFile(const std::string& from, const std::string& to) {
  // MOVEFILE_WRITE_THROUGH returns only after the move is on disk, which is why syncDirectory does
  // nothing here.
  if (MoveFileExW(toWide(from).c_str(), toWide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return systemErrorText(GetLastError());
}

void syncDirectory(const std::string&) {}

bool removeFile(const std::string& path) { return DeleteFileW(toWide(path).c_str()) != 0; }

std::uint64_t processId() { return GetCurrentProcessId(); }

}  // namespace zdl
