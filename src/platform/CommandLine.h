// The program's command-line arguments as the rest of the system takes them.
#pragma once

#include <string>
#include <vector>

namespace zdl {

// The arguments after the program name, in UTF-8. On POSIX they are taken as
// given; on Windows main receives them in the ANSI code page and they are
// converted.
std::vector<std::string> programArguments(int argc, char** argv);

// The path of the program file for the failure text, in UTF-8: argv[0] on
// POSIX; on Windows the module's own file name, since argv[0] there is the
// command as typed (often without directory and ".exe"). Empty when unknown.
std::string programPath(int argc, char** argv);

}  // namespace zdl
