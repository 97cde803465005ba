// The converter's process-wide state, owned by the driver and passed down.
#pragma once

#include <cstdint>

#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"

namespace zdl {

// Created once at program start and kept until the process ends; passed to
// LoadMeasurement and ConvertToTiff from here, so nothing below the driver
// keeps state of its own. Every load refills the header and the set.
struct DriverState {
  // The header of the file being converted (created first, with no frames).
  TVideoHeader VideoHeader;
  // The record set of the file being converted; the converter gives it no AOIs.
  TVideoRptSet VideoRptSet;
  // Number of TIFF files written so far in this run; grows only.
  std::int32_t ConvertedCount = 0;
};

}  // namespace zdl
