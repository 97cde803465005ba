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

// The path of the program file for the failure text, in UTF-8: the running
// executable's own path (executablePath), not argv[0], which is the command as
// typed, a symlink's name or whatever `exec -a` gave. argv[0] serves only
// when the executable's path cannot be found; empty when neither is known.
std::string programPath(int argc, char** argv);

}  // namespace zdl
