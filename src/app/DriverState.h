// The converter's process-wide state, owned by the driver and passed down.
#pragma once

#include <cstdint>

namespace zdl {

// Created once at program start and kept until the process ends. The
// measurement objects (`VideoHeader`, `VideoRptSet`) join it with the loader
// and are passed to LoadMeasurement and ConvertToTiff from here.
struct DriverState {
  // Number of TIFF files written so far in this run; grows only.
  std::int32_t ConvertedCount = 0;
};

}  // namespace zdl
