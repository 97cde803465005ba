// File arguments with wildcards, for systems whose shell does not expand them.
#pragma once

#include <string>
#include <vector>

namespace zdl {

// POSIX: the arguments as given (the shell has expanded them already).
// Windows: an argument whose name part holds "*" or "?" is replaced by the
// paths of the entries it matches (the directory part kept as typed, "." and
// ".." left out), in byte order of their names; an argument that matches
// nothing is kept as it is, so that it is reported as naming nothing.
std::vector<std::string> expandFileArguments(const std::vector<std::string>& args);

}  // namespace zdl
