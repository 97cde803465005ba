// Win32 side of the file-system functions, on the wide (UTF-16) calls.
#include "platform/FileSystem.h"

#include <windows.h>

#include "platform/WideText.h"

namespace zdl {

namespace {

// The directory bit is tested before the device bit. Every other set of attributes counts as a
// File.
EntryKind kindOfAttributes(DWORD a) {
  if (a == INVALID_FILE_ATTRIBUTES) return EntryKind::Missing;
  if (a & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Directory;
  if (a & FILE_ATTRIBUTE_DEVICE) return EntryKind::Other;
  return EntryKind::File;
}

// When the buffer is too small, n is the size needed including the terminator. The loop grows the
// buffer to that size and tries again. If the call fails, the input comes back unchanged.
std::wstring fullPathOf(const std::wstring& path) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                                     buffer.data(), nullptr);
    if (n == 0) return path;
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(n);
  }
}

// An empty result means failure, usually because the path does not exist. entryIdentity relies on
// this to walk upward.
std::wstring longPathOf(const std::wstring& path) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetLongPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::wstring();
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(n);
  }
}

}  // namespace

EntryKind entryKind(const std::string& path) {
  return kindOfAttributes(GetFileAttributesW(toWide(path).c_str()));
}

std::vector<DirectoryEntry> listDirectory(const std::string& dir, std::string* error) {
  std::vector<DirectoryEntry> entries;
  if (error) error->clear();
  std::wstring pattern = toWide(dir);
  // The separator is added only when one is missing. An empty dir gives the bare pattern "*",
  // which lists the current directory.
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data;
  const HANDLE h = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                    FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) {
    // Even an empty directory lists "." and "..": no entry at all is a failure.
    if (error) *error = systemErrorText(GetLastError());
    return entries;
  }
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    DirectoryEntry e;
    e.name = fromWide(name);
    e.kind = kindOfAttributes(data.dwFileAttributes);
    // The reparse-point bit marks a symbolic link or junction. kind comes from the same find data,
    // not from a second query.
    e.link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entries.push_back(std::move(e));
  } while (FindNextFileW(h, &data));
  FindClose(h);
  return entries;
}

std::string createDirectories(const std::string& dir) {
  if (dir.empty()) return {};
  const std::wstring full = fullPathOf(toWide(dir));
  // Skip the root ("C:\" or "\\server\share\"): it cannot be created.
  std::size_t start = 0;
  // For "\\server\share\a" start lands on the backslash after "share". If the share part is
  // missing, start is npos and nothing is created.
  if (full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\') {
    start = full.find(L'\\', 2);
    if (start != std::wstring::npos) start = full.find(L'\\', start + 1);
  } else {
    // For "C:\a\b" start is 2, the backslash after the drive.
    start = full.find(L'\\');
  }
  for (std::size_t i = start; i != std::wstring::npos && i < full.size();) {
    // Each pass extends the prefix to the next backslash. "C:\a\b" tries "C:\a" and then "C:\a\b".
    // A trailing backslash makes one more attempt, which ends in "already exists".
    i = full.find(L'\\', i + 1);
    const std::wstring part = full.substr(0, i);
    if (CreateDirectoryW(part.c_str(), nullptr)) continue;
    const DWORD code = GetLastError();
    // An existing directory can report access denied instead of "already exists", so the
    // attributes decide whether the prefix is acceptable.
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_ACCESS_DENIED) {
      if (kindOfAttributes(GetFileAttributesW(part.c_str())) == EntryKind::Directory) continue;
    }
    return systemErrorText(code);
  }
  return {};
}

std::optional<std::int64_t> modifiedTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(toWide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  // FILETIME counts 100-nanosecond ticks. Multiplying by 100 gives nanoseconds, so 3 ticks become
  // 300.
  const std::int64_t ticks =
      (std::int64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  return ticks * 100;
}

std::string entryIdentity(const std::string& path) {
  // GetFullPathNameW has already applied "." and ".." to the text, before any directory is looked
  // up.
  std::wstring full = fullPathOf(toWide(path));
  const std::size_t slash = full.find_last_of(L"\\/");
  std::wstring dir = slash == std::wstring::npos ? std::wstring() : full.substr(0, slash);
  const std::wstring name = slash == std::wstring::npos ? full : full.substr(slash + 1);
  // Short 8.3 names and letter case of the existing directories resolved.
  std::wstring rest;
  std::wstring resolved;
  for (;;) {
    // An empty dir stands for the root of the current drive. The loop stops there even if the
    // lookup fails.
    resolved = longPathOf(dir.empty() ? L"\\" : dir);
    if (!resolved.empty() || dir.empty()) break;
    const std::size_t cut = dir.find_last_of(L'\\');
    // When no backslash is left, for example with a bare "C:", dir is kept exactly as written.
    if (cut == std::wstring::npos) {
      resolved = dir;
      break;
    }
    rest = dir.substr(cut) + rest;
    dir.erase(cut);
  }
  std::wstring key = resolved + rest + L"\\" + name;
  // The whole key is upper-cased, so paths that differ only in letter case give equal keys.
  CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
  return fromWide(key);
}

char pathSeparator() { return '\\'; }

}  // namespace zdl
