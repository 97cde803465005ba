// POSIX side of the terminal test.
#include "platform/Terminal.h"

#include <unistd.h>

namespace zdl {

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace zdl
