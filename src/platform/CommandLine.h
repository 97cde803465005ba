// The program's command-line arguments as the rest of the system takes them.
#pragma once

#include <string>
#include <vector>

namespace zdl {

// The arguments after the program name, in UTF-8. On POSIX they are argv as
// given; on Windows they come from the process's UTF-16 command line, split as
// the C runtime splits it (argc and argv, which hold the ANSI code page's
// lossy form, serve only when the system cannot split it), so that names
// outside the ANSI code page arrive unchanged.
std::vector<std::string> programArguments(int argc, char** argv);

// The path of the program file for the failure text, in UTF-8: argv[0] on
// POSIX; on Windows the module's own file name from the wide call, since
// argv[0] there is the command as typed (often without directory and ".exe").
// Empty when unknown.
std::string programPath(int argc, char** argv);

}  // namespace zdl
