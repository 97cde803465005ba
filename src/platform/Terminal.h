// Whether standard error is an interactive terminal (for progress display).
#pragma once

namespace zdl {

// True when standard error goes to a terminal or console window rather than a
// file or a pipe.
bool standardErrorIsTerminal();

}  // namespace zdl
