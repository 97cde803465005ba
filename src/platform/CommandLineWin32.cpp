// Command-line arguments on Windows: the process's UTF-16 command line, split
// as the C runtime splits it, in UTF-8. The argv that main receives is in the
// ANSI code page, where a name outside it has already lost its characters.
#include "platform/CommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/CodePage.h"
#include "platform/ExePath.h"
#include "platform/WideText.h"
#include "runtime/UString.h"

namespace zdl {

namespace {

// The process's command line split into arguments, the program name first;
// empty when the system cannot split it.
std::vector<std::string> wideCommandLine() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return {};
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(fromWide(words[i]));
  LocalFree(words);
  return args;
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
  std::vector<std::string> args = wideCommandLine();
  if (!args.empty()) {
    args.erase(args.begin());
    return args;
  }
  for (int i = 1; i < argc && argv; ++i) args.push_back(toUtf8(fromAnsi(argv[i] ? argv[i] : "")));
  return args;
}

std::string programPath(int argc, char** argv) {
  const UString path = executablePath();
  if (!path.empty()) return toUtf8(path);
  const std::vector<std::string> args = wideCommandLine();
  if (!args.empty()) return args[0];
  return argc > 0 && argv && argv[0] ? toUtf8(fromAnsi(argv[0])) : "";
}

}  // namespace zdl
