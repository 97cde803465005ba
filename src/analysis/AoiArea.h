// The pixels of an AOI as the analysis averages them: the columns X1..X2 of
// each of its scanlines, both ends included, inside the 640 x 480 frame.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/AoiShape.h"

namespace zdl::analysis {

// 640 x 480 flags, row after row from the top: 1 for the AOI's pixels.
std::vector<std::uint8_t> aoiPixels(const Aoi& aoi);

}  // namespace zdl::analysis
