// Win32 side of the interruption flag: a console control handler.
#include "platform/Interrupt.h"

#include <windows.h>

namespace zdl {

namespace {

std::atomic<int> gSignal{0};

BOOL WINAPI onControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  // A second interruption is left to the default handler, which ends the process.
  if (gSignal.exchange(2) != 0) return FALSE;
  return TRUE;
}

}  // namespace

void installInterruptHandler() { SetConsoleCtrlHandler(onControl, TRUE); }

const std::atomic<int>& interruptSignal() { return gSignal; }

void endByInterrupt(int) { ExitProcess(STATUS_CONTROL_C_EXIT); }

}  // namespace zdl
