// Finding the measurement files of `zdl convert`'s arguments.
#pragma once

#include <string>
#include <vector>

namespace zdl::batch {

struct FoundInput {
  std::string path;         // the file (or the argument, for a failed entry)
  std::string relativeDir;  // directory below the directory argument it was found in,
                            // ending in a separator; empty for files given directly
  std::string errorClass;   // set for an argument that names nothing or a
  std::string errorMessage; // directory that cannot be read
};

// True when name ends in ".zdl" or ".xzdl", in any letter case.
bool isMeasurementName(const std::string& name);

// The files of the arguments, in order: an argument naming a file is taken as
// it is (whatever its extension); one naming a directory contributes its
// measurement files (isMeasurementName), with recursive also those of its
// sub-directories (links to directories are not followed, so no loop), in
// byte order of their paths relative to it, joined to the argument. An
// argument that names nothing gives a failed entry with the EFOpenError of
// opening it; a directory that cannot be read one with EFOpenError
// "Datei <full path> kann nicht geöffnet werden. <reason>".
std::vector<FoundInput> findInputs(const std::vector<std::string>& args, bool recursive);

}  // namespace zdl::batch
