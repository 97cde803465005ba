// Loading of one measurement file into the converter's header and record set.
#pragma once

#include <string>

#include "stream/Stream.h"
#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"

namespace zdl {

// True when the file's name has the extension ".xzdl" (in any letter case):
// its header frames, and the record frames of versions 253 and above, are
// 16-bit; every other measurement file has 8-bit frames.
bool isSixteenBitFile(const std::string& path);

// Reads the measurement file at path into header and set. When path names no
// existing file (a missing file or a directory) writes the line "Sorry, this
// file cannot be found." and returns false, changing nothing. Otherwise opens
// the file (EFOpenError when it cannot), inflates it, reads the preamble, the
// header (16-bit frames for the extension ".xzdl" in any letter case, 8-bit
// frames otherwise) and the header's Anz records, appending each to set; then
// returns true. Whether it succeeds or fails after the open, the header gets
// the file's directory and bare name (set_Fname) and the set is marked
// stored; failures are then raised. Records appended before a failure stay.
bool LoadMeasurement(const std::string& path, TVideoHeader& header, TVideoRptSet& set);

// The body of LoadMeasurement on an inflated stream standing on its first
// byte: the preamble, the header (16-bit frames when sixteenBit, else 8-bit)
// and the header's Anz records, each appended to set as soon as it is read.
// Raises the item, preamble and stream failures; records appended before a
// failure stay. Sets no file name and does not mark the set stored.
void loadMeasurementStream(Stream& inflated, bool sixteenBit, TVideoHeader& header,
                           TVideoRptSet& set);

}  // namespace zdl
