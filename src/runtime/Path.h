// Splitting paths into their directory and name parts.
#pragma once

#include <string>

namespace zdl {

// Position of the last character that ends a directory part: a path
// separator (and on Windows a drive colon); npos when there is none.
std::size_t lastDirectoryEnd(const std::string& path);

// Everything up to and including the last path separator (empty when none).
std::string directoryPart(const std::string& path);
// The name after the directory part.
std::string namePart(const std::string& path);
// The name's extension: from the name's last "." on, the "." included;
// empty when the name has no ".".
std::string extensionOf(const std::string& path);
// The name without its extension.
std::string bareName(const std::string& path);

}  // namespace zdl
