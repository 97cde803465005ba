// The converter's driver: command line, usage text, one file, one directory.
#pragma once

#include <string>
#include <vector>

#include "app/DriverState.h"

namespace zdl {

// Writes the banner, then by the number of arguments (the program name not
// among them): none shows the usage text; one converts that directory when it
// passes the directory test, else that file; two or more do nothing further.
// Failures of loading or conversion are raised to the caller.
void runDriver(DriverState& state, const std::vector<std::string>& args);

// Writes the usage text and waits for one line of standard input.
void ShowUsage();

// Loads the file at path, converts it when the load succeeded, and writes the
// count line "<ConvertedCount> files converted.". Failures are raised.
void ConvertFile(DriverState& state, const std::string& path);

// Runs ConvertFile on every entry of dir that matches "*.*zdl", in the order
// of the listing. The first failure ends the loop and is raised.
void ConvertDirectory(DriverState& state, const std::string& dir);

}  // namespace zdl
