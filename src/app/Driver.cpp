// The converter's driver.
#include "app/Driver.h"

#include "filer/LoadMeasurement.h"
#include "platform/Console.h"
#include "platform/Directory.h"
#include "tiffout/ConvertToTiff.h"

namespace zdl {

void runDriver(DriverState& state, const std::vector<std::string>& args) {
  writeLine("");
  writeLine("zdl2tiff v2.0");
  if (args.empty()) {
    ShowUsage();
  } else if (args.size() == 1) {
    // When the single argument is a visible directory, every matching file in it is converted;
    // anything else is tried as one file.
    if (isVisibleDirectory(args[0]))
      ConvertDirectory(state, args[0]);
    else
      ConvertFile(state, args[0]);
  }
}

void ShowUsage() {
  writeLine("");
  writeLine("usage:");
  writeLine("");
  writeLine(" zdl2tiff [zdlfilename] --> convert [zdlfilename]");
  writeLine(" zdl2tiff [directory]   --> convert all files in [directory]");
  writeLine(" zdl2tiff               --> this help");
  writeLine("");
  readLine();
}

void ConvertFile(DriverState& state, const std::string& path) {
  if (LoadMeasurement(path, state.VideoHeader, state.VideoRptSet))
    ConvertToTiff(path, state.VideoHeader, state.VideoRptSet, state.ConvertedCount);
  // The line is written even when the load fails, and shows the total count for the whole run so
  // far.
  writeLine(std::to_string(state.ConvertedCount) + " files converted.");
}

void ConvertDirectory(DriverState& state, const std::string& dir) {
  // All files share one state, so the count grows across the directory and each file's line shows
  // the running total.
  for (const std::string& path : listMeasurementFiles(dir)) ConvertFile(state, path);
}

}  // namespace zdl
