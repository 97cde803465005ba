// Win32 side of the file layer. Paths arrive as UTF-8 and reach the wide
// file functions as UTF-16, so names outside the ANSI code page reach the file
// system unchanged.
#include "platform/File.h"
#include "platform/WideText.h"

#include <windows.h>

#include <algorithm>

#include "runtime/Exception.h"

namespace zdl {

namespace {

HANDLE handleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

std::string fullPath(const std::string& path) {
  const std::wstring wide = toWide(path);
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()),
                                     buffer.data(), nullptr);
    if (n == 0) return path;
    if (n < buffer.size()) {
      buffer.resize(n);
      return fromWide(buffer);
    }
    buffer.resize(n);  // n counts the terminating zero here
  }
}

File::File(const std::string& path, Mode mode) {
  const std::wstring wide = toWide(path);
  // Share mode 0: no other process may open the file while it is open here.
  const HANDLE h =
      mode == Mode::Read
          ? CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr)
          : CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (mode == Mode::Read)
      throw EFOpenError("Datei " + fullPath(path) + " kann nicht geöffnet werden. " +
                        systemErrorText(code));
    throw EFCreateError("Datei \"" + fullPath(path) + "\" kann nicht erstellt werden. " +
                        systemErrorText(code));
  }
  // Only files on disk are read: a pipe or a device (NUL, CON) would block the
  // run or never end.
  if (mode == Mode::Read && GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    throw EFOpenError("Datei " + fullPath(path) +
                      " kann nicht geöffnet werden. Keine reguläre Datei");
  }
  fd_ = reinterpret_cast<std::intptr_t>(h);
}

File::~File() {
  if (fd_ != -1) CloseHandle(handleOf(fd_));
}

std::size_t File::read(void* buffer, std::size_t n) {
  auto* p = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(handleOf(fd_), p + done, want, &got, nullptr) || got == 0) break;
    done += got;
  }
  return done;
}

std::size_t File::write(const void* buffer, std::size_t n) {
  const auto* p = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(handleOf(fd_), p + done, want, &put, nullptr) || put == 0) break;
    done += put;
  }
  return done;
}

void File::seek(std::int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  if (position < 0 || !SetFilePointerEx(handleOf(fd_), to, nullptr, FILE_BEGIN))
    throw EReadError(kReadErrorText);
}

std::int64_t File::size() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handleOf(fd_), &size)) return 0;
  return size.QuadPart;
}

bool fileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool deleteFile(const std::string& path) { return DeleteFileW(toWide(path).c_str()) != 0; }

}  // namespace zdl
