// Page assembly: a loaded measurement as one multi-page 16-bit TIFF file.
#pragma once

#include <cstdint>
#include <string>

#include "frame/Bildfeld.h"
#include "tiffout/TiffPageList.h"
#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"

namespace zdl {

// The output name: path cut at its first ".zdl" (case-sensitive, anywhere in
// the path), what is left cut at its first ".xzdl", then ".tif" appended.
std::string TiffOutputName(const std::string& path);

// Appends one 640 x 480 16-bit greyscale page made from frame (its first
// 307,200 values in row order; an absent frame gives a page of zeros) with
// width 640, height 480, 16 bits per sample and 1 sample per pixel set in
// its parameters. The page shares the frame's buffer instead of copying it.
void AppendFramePage(const pbildfeld& frame, TiffPageList& list);

// Writes the header's four frames and the F and Fm' frames of each of its
// Anz records, in that order, as the pages of TiffOutputName(path), then adds
// 1 to ConvertedCount. When the page assembly fails part-way, the pages so
// far are still saved and counted before the failure goes on. A file that
// cannot be created raises EFCreateError (not counted). A short write (a full
// disk) raises EWriteError "Stream-Schreibfehler" and is not counted; the
// file keeps the pages completed before it as a valid TIFF.
void ConvertToTiff(const std::string& path, const TVideoHeader& header, const TVideoRptSet& set,
                   std::int32_t& ConvertedCount);

}  // namespace zdl
