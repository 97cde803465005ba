// Opening a measurement file: existence, version number, frame
// variant and the load into a header and a record set.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"

namespace zdl::analysis {

// A file zdl cannot work on for a reason of its own (not found); the failures
// of the system arrive as zdl::Exception instead.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// FileError "<path>: file not found" unless path names an existing file that
// is not a directory.
void requireFile(const std::string& path);

// The version number of the file's preamble (253 for "2.53"); the preamble
// failures of the system are raised.
std::int32_t readVersionNumber(const std::string& path);

// requireFile, then the whole file into header and set (records appended one
// by one, each computed for the AOIs the set holds); the failures of the
// system are raised.
void loadFile(const std::string& path, TVideoHeader& header, TVideoRptSet& set);

}  // namespace zdl::analysis
