// POSIX side of the wildcard expansion: the shell has done it.
#include "platform/Wildcards.h"

namespace zdl {

std::vector<std::string> expandFileArguments(const std::vector<std::string>& args) { return args; }

}  // namespace zdl
