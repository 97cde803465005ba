// Removal of the camera interface's stale log file.
#pragma once

#include <string_view>

namespace zdl {

// Deletes "Vimba.log" in directory (a path ending in its separator), with the
// path formed in the 8-bit code page: when the path has no form there, or
// directory is empty, nothing is deleted. A missing file or a failed deletion
// is ignored.
void removeStaleCameraLog(std::u16string_view directory);

}  // namespace zdl
