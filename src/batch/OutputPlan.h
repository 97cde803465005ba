// Deciding every output of a run before any job starts: names, places,
// collisions and the files that --update skips.
#pragma once

#include <string>
#include <vector>

#include "batch/InputFinder.h"

namespace zdl::batch {

struct PlannedFile {
  std::string input;
  std::string output;        // empty for a failed entry without an output
  bool skip = false;         // --update: the output is newer than the input
  std::string errorClass;    // set when the file fails before its conversion
  std::string errorMessage;
};

// The output's file name: the input's name with its extension (from the last
// "." of the name) replaced by ".tif"; a name without "." gets ".tif" added.
std::string tiffName(const std::string& inputPath);

// The output path of one input: beside it when outDir is empty, else under
// outDir followed by the input's directory relative to its directory argument.
std::string outputPath(const FoundInput& input, const std::string& outDir);

// One planned file per found input, in the same order. Failed inputs stay
// failed. A file whose output is one of the inputs fails ("EOutputCollision",
// naming that input), and so does a later file whose output is the same file
// as an earlier one's (naming the earlier input); names are compared as the
// file system does. With update, a file whose output exists and is newer than
// the input is marked skip.
std::vector<PlannedFile> planOutputs(const std::vector<FoundInput>& found,
                                     const std::string& outDir, bool update);

}  // namespace zdl::batch
