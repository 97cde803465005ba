// Win32 side of the console. Standard output and input stay in the C
// runtime's text mode, so a line written with LF reaches the console as CR LF
// and a line read loses its CR; the failure text on standard error goes out in
// the console's OEM code page.
#include "platform/Console.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "runtime/UString.h"

namespace zdl {

namespace {

// Text mode on the three standard streams, whatever the runtime's default.
void ensureTextMode() {
  static const bool done = [] {
    _setmode(_fileno(stdin), _O_TEXT);
    _setmode(_fileno(stdout), _O_TEXT);
    _setmode(_fileno(stderr), _O_TEXT);
    return true;
  }();
  (void)done;
}

// The code page of the console's output; the system's OEM code page when the
// process has no console.
UINT consoleCodePage() {
  const UINT cp = GetConsoleOutputCP();
  return cp != 0 ? cp : GetOEMCP();
}

std::string toCodePage(const std::string& utf8, UINT cp) {
  if (utf8.empty() || cp == CP_UTF8) return utf8;
  const std::u16string wide = fromUtf8(utf8);
  const auto* w = reinterpret_cast<const wchar_t*>(wide.data());
  const int n = static_cast<int>(wide.size());
  const int len = WideCharToMultiByte(cp, 0, w, n, nullptr, 0, nullptr, nullptr);
  if (len <= 0) return utf8;
  std::string out(static_cast<std::size_t>(len), '\0');
  WideCharToMultiByte(cp, 0, w, n, out.data(), len, nullptr, nullptr);
  return out;
}

}  // namespace

void writeLine(std::string_view text) {
  ensureTextMode();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

void flushOutput() { std::fflush(stdout); }

std::string readLine() {
  ensureTextMode();
  flushOutput();
  std::string line;
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
    line.push_back(static_cast<char>(c));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void writeError(std::string_view text) {
  ensureTextMode();
  const std::string converted = toCodePage(std::string(text), consoleCodePage());
  std::fwrite(converted.data(), 1, converted.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zdl
