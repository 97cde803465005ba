// The program's command-line arguments as the rest of the system takes them.
#pragma once

#include <string>
#include <vector>

namespace zdl {

// The arguments after the program name, in UTF-8. On POSIX they are taken as
// given; on Windows main receives them in the ANSI code page and they are
// converted.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace zdl
