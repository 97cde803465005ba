// The process-wide pixel scale of the frames.
#pragma once

#include <cstdint>

namespace zdl {

// Full-scale value of a frame pixel; 1023 after start-up.
extern std::int32_t MaxPixelValue;
// Right shifts that bring MaxPixelValue + 1 down to 256 or less; 2 after start-up.
extern std::int32_t ValueShift;
// Pixels processed by addFramesSaturated and copyFrame; set to 307,200 by the
// imaging module's start-up (0 until then).
extern std::uint32_t PixelCount;

// MaxPixelValue := v and ValueShift derived from it; v + 1 beyond the 32-bit
// range raises EIntOverflow.
void setMaxPixelValue(std::int32_t v);

}  // namespace zdl
