// Command-line arguments on POSIX: the bytes as given.
#include "platform/CommandLine.h"

namespace zdl {

std::vector<std::string> programArguments(int argc, char** argv) {
  if (argc <= 1 || !argv) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::string programPath(int argc, char** argv) {
  return argc > 0 && argv && argv[0] ? argv[0] : "";
}

}  // namespace zdl
