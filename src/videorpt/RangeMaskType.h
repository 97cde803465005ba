// Where the sample masks of the AOIs come from, and the process-wide choice.
#pragma once

#include <cstdint>

namespace zdl {

enum class RangeMaskType : std::uint8_t {
  fromYield = 0,           // the yield image of a record
  fromFo = 1,              // a record's F frame
  fromPlantdetection = 2,  // the plant-detection library
};

// Source of the sample masks; fromYield, and nothing in the library changes it.
extern RangeMaskType RangeMaskMode;

}  // namespace zdl
