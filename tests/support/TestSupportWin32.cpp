// Test helpers on Windows: temporary directories and running programs.
#include "support/TestSupport.h"

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace zdl::test {

namespace {

// One argument quoted so that the C runtime's command-line parser gives it
// back unchanged: backslashes double only before a quote.
std::string quoteArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') out.append(backslashes * 2 + 1, '\\');
    else out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::wstring absolute(const std::wstring& path) {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 4, buffer, nullptr);
  return n > 0 && n < MAX_PATH * 4 ? std::wstring(buffer, n) : path;
}

// Both ends of an anonymous pipe; the child's end is inheritable.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

Pipe makePipe(bool childReads) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  Pipe p;
  if (!CreatePipe(&p.read, &p.write, &sa, 0)) throw std::runtime_error("CreatePipe failed");
  SetHandleInformation(childReads ? p.write : p.read, HANDLE_FLAG_INHERIT, 0);
  return p;
}

void drain(HANDLE h, std::string& into) {
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0) into.append(buffer, n);
}

}  // namespace

std::filesystem::path nativePath(const std::string& utf8) { return std::filesystem::path(wide(utf8)); }

TempDir::TempDir() {
  char base[MAX_PATH + 1];
  const DWORD n = GetTempPathA(sizeof base, base);
  if (n == 0 || n > MAX_PATH) throw std::runtime_error("GetTempPathA failed");
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string candidate = std::string(base) + "zdltest-" +
                                  std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(counter++) + "-" + std::to_string(GetTickCount());
    if (CreateDirectoryA(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("CreateDirectoryA failed");
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input, const std::string& workDir) {
  // The program's own argv[0] is the path as given, as from a command prompt;
  // the file started is that path made absolute, with ".exe" when it has no
  // extension.
  // Started through the wide call, so that arguments outside the ANSI code
  // page reach the program unchanged.
  std::wstring exe = absolute(wide(program));
  const std::size_t name = exe.find_last_of(L"\\/:");
  if (exe.find(L'.', name == std::wstring::npos ? 0 : name + 1) == std::wstring::npos) exe += L".exe";
  std::string commandLine = quoteArgument(program);
  for (const auto& a : args) commandLine += " " + quoteArgument(a);
  std::wstring wideCommandLine = wide(commandLine);
  const std::wstring wideWorkDir = wide(workDir);

  Pipe in = makePipe(true), out = makePipe(false), err = makePipe(false);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in.read;
  si.hStdOutput = out.write;
  si.hStdError = err.write;
  PROCESS_INFORMATION pi{};
  const BOOL started =
      CreateProcessW(exe.c_str(), wideCommandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                     nullptr, workDir.empty() ? nullptr : wideWorkDir.c_str(), &si, &pi);
  // The child holds its own copies of its ends now.
  CloseHandle(in.read);
  CloseHandle(out.write);
  CloseHandle(err.write);
  RunResult r;
  if (!started) {
    CloseHandle(in.write);
    CloseHandle(out.read);
    CloseHandle(err.read);
    r.err = "CreateProcessW failed for " + program;
    return r;
  }
  std::thread outReader(drain, out.read, std::ref(r.out));
  std::thread errReader(drain, err.read, std::ref(r.err));
  std::size_t written = 0;
  while (written < input.size()) {
    DWORD n = 0;
    if (!WriteFile(in.write, input.data() + written, static_cast<DWORD>(input.size() - written),
                   &n, nullptr) ||
        n == 0)
      break;
    written += n;
  }
  CloseHandle(in.write);
  outReader.join();
  errReader.join();
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  if (GetExitCodeProcess(pi.hProcess, &code)) r.status = static_cast<int>(code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(out.read);
  CloseHandle(err.read);
  return r;
}

}  // namespace zdl::test
