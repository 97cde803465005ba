// Win32 side of the terminal test: a console handle has a console mode.
#include "platform/Terminal.h"

#include <windows.h>

namespace zdl {

bool standardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace zdl
