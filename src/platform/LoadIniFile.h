// Reading an initialisation file from disk.
#pragma once

#include <string>

#include "runtime/IniFile.h"

namespace zdl {

// Reads path (UTF-8) into an IniFile. The text is UTF-16 with a byte-order
// mark, UTF-8 with a byte-order mark, or otherwise the 8-bit code page. A
// missing file (or a directory) reads as an empty file; an existing file that
// cannot be opened raises EFOpenError.
IniFile loadIniFile(const std::string& path);

}  // namespace zdl
