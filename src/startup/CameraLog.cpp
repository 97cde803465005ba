// Removal of the camera interface's stale log file.
#include "startup/CameraLog.h"

#include "platform/File.h"
#include "platform/CodePage.h"
#include "runtime/UString.h"

namespace zdl {

void removeStaleCameraLog(std::u16string_view directory) {
  // An unknown directory must not turn into a relative path: the log in the
  // working directory is not ours to delete.
  if (directory.empty()) return;
  const UString log = UString(directory) + u"Vimba.log";
  // The path goes through the 8-bit code page, as an 8-bit file call would
  // take it: a path with characters outside that code page names no existing
  // file, and no look-alike stands in for them.
  if (!representableInAnsi(log)) return;
  const std::string path = toUtf8(fromAnsi(toAnsi(log)));
  if (fileExists(path)) deleteFile(path);
}

}  // namespace zdl
