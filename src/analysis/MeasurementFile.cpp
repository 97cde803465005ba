// Opening a measurement file.
#include "analysis/MeasurementFile.h"

#include "filer/LoadMeasurement.h"
#include "filer/Preamble.h"
#include "platform/File.h"
#include "stream/FileStream.h"
#include "stream/InflateStream.h"

namespace zdl::analysis {

void requireFile(const std::string& path) {
  if (!fileExists(path)) throw FileError(path + ": file not found");
}

// Opens and inflates the file only to read its preamble; loadFile opens it again on its own.
std::int32_t readVersionNumber(const std::string& path) {
  requireFile(path);
  FileStream file(path, File::Mode::Read);
  InflateStream inflated(file);
  return ReadPreamble(inflated);
}

void loadFile(const std::string& path, TVideoHeader& header, TVideoRptSet& set) {
  requireFile(path);
  FileStream file(path, File::Mode::Read);
  InflateStream inflated(file);
  // isSixteenBitFile(path) picks the frame variant that the stream is decoded with.
  loadMeasurementStream(inflated, isSixteenBitFile(path), header, set);
}

}  // namespace zdl::analysis
