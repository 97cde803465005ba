// Command-line arguments on Windows: from the ANSI code page to UTF-8.
#include "platform/CommandLine.h"
#include "platform/CodePage.h"

#include "platform/ExePath.h"
#include "runtime/UString.h"

namespace zdl {

std::vector<std::string> programArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc && argv; ++i) args.push_back(toUtf8(fromAnsi(argv[i] ? argv[i] : "")));
  return args;
}

std::string programPath(int argc, char** argv) {
  const UString path = executablePath();
  if (!path.empty()) return toUtf8(path);
  return argc > 0 && argv && argv[0] ? toUtf8(fromAnsi(argv[0])) : "";
}

}  // namespace zdl
