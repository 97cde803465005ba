// Loading of one measurement file.
#pragma once

#include <string>

namespace zdl {

// Loads the measurement file at path. When path names no existing file (a
// missing file or a directory) writes the line "Sorry, this file cannot be
// found." and returns false. Otherwise opens the file, inflates it and reads
// the preamble, and returns true; every failure on the way (open, inflate,
// preamble) is raised to the caller. Reads the preamble only so far; the
// header and the records follow with the full loader.
bool LoadMeasurement(const std::string& path);

}  // namespace zdl
