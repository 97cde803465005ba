// Where the running executable lies.
#pragma once

#include "runtime/UString.h"

namespace zdl {

// Full path of the running executable; empty when it cannot be found. On
// POSIX the bytes of the file name are taken as UTF-8.
UString executablePath();

// executablePath up to and including its last path separator; empty when the
// path is unknown or has no separator.
UString executableDirectory();

}  // namespace zdl
