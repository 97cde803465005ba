// The preamble of a measurement file: magic word and version.
#pragma once

#include <cstdint>

#include "runtime/UString.h"
#include "stream/Stream.h"

namespace zdl {

// From this version on, the preamble holds two further strings and the
// records are stored in the newer layout (Fm' corrections, frames in the
// file's variant).
inline constexpr std::int32_t kFirstESPVersion = 253;

// The version number of a version string: its characters 1, 3 and 4
// (counting from 1) joined and converted with strToInt, so "2.53" gives 253.
// A string shorter than 4 code units raises ERangeError "Fehler bei
// Bereichsprüfung"; characters that do not form an integer raise EConvertError.
std::int32_t VersionNumber(const UString& version);

// Reads the preamble from the inflated stream standing on its first byte and
// returns the version number; leaves the stream on the first byte after the
// preamble. A magic other than "Verdolumen" raises EwrongFileTyp "No
// Verdolumen file.", a version above 256 EwrongFileTyp "File version
// unknown."; item failures as ItemReader's.
std::int32_t ReadPreamble(Stream& stream);

// Writes the preamble that ReadPreamble reads as version: the magic word, the
// version string and, from kFirstESPVersion on, creator and an empty string.
// For the programs and tests that make measurement files; a version string
// that VersionNumber refuses raises its failure.
void WritePreamble(Stream& stream, const UString& version, const UString& creator);

}  // namespace zdl
