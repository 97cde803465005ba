// Command-line arguments on POSIX: the bytes as given.
#include "platform/CommandLine.h"

#include "platform/ExePath.h"

namespace zdl {

std::vector<std::string> programArguments(int argc, char** argv) {
  if (argc <= 1 || !argv) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::string programPath(int argc, char** argv) {
  // The executable's own path, not argv[0]: a symlink or `exec -a` changes
  // argv[0] but not the file that runs.
  const UString path = executablePath();
  if (!path.empty()) return toUtf8(path);
  return argc > 0 && argv && argv[0] ? argv[0] : "";
}

}  // namespace zdl
