// Interruption by the user or the system (Ctrl-C, SIGINT, SIGTERM): noted in
// a flag that long work checks between steps, so that it can clean up
// through its destructors before the process ends.
#pragma once

#include <atomic>

namespace zdl {

// Routes SIGINT and SIGTERM (Windows: Ctrl-C and Ctrl-Break) to the flag
// below instead of ending the process; a second interruption ends the process
// at once. On POSIX, SIGXFSZ is ignored as well, so that a write beyond the
// file size limit fails as a short write instead of killing the process.
void installInterruptHandler();

// The number of the signal that interrupted the run (2 for SIGINT, 15 for
// SIGTERM; Windows: 2 for Ctrl-C and Ctrl-Break), or 0. Set from the handler.
const std::atomic<int>& interruptSignal();

// Ends the process the way the interruption would have ended it without the
// handler (POSIX: the signal's default action; Windows: the Ctrl-C exit code).
[[noreturn]] void endByInterrupt(int signal);

}  // namespace zdl
