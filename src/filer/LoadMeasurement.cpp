// Opening, inflating and checking one measurement file.
#include "filer/LoadMeasurement.h"

#include "filer/Preamble.h"
#include "platform/Console.h"
#include "platform/File.h"
#include "stream/FileStream.h"
#include "stream/InflateStream.h"

namespace zdl {

bool LoadMeasurement(const std::string& path) {
  if (!fileExists(path)) {
    writeLine("Sorry, this file cannot be found.");
    return false;
  }
  FileStream file(path, File::Mode::Read);
  InflateStream inflated(file);
  ReadPreamble(inflated);
  return true;
}

}  // namespace zdl
