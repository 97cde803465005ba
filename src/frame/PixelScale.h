// The process-wide pixel scale of the frames.
#pragma once

#include <cstdint>

namespace zdl {

// Full-scale value of a frame pixel; 1023 from the start (initPixelScale keeps it).
extern std::int32_t MaxPixelValue;
// Right shifts that bring MaxPixelValue + 1 down to 256 or less; 0 until
// initPixelScale makes it 2.
extern std::int32_t ValueShift;
// Pixels processed by addFramesSaturated and copyFrame; 0 (so both fail)
// until setFramePixelCount makes it 307,200.
extern std::uint32_t PixelCount;

// The full-scale value the system runs with.
inline constexpr std::int32_t kSystemMaxPixelValue = 1023;

// MaxPixelValue := v and ValueShift derived from it; v + 1 beyond the 32-bit
// range raises EIntOverflow. Only tests of other scales call this directly.
void setMaxPixelValue(std::int32_t v);

// The imaging module's start-up step for the scale: setMaxPixelValue(1023),
// so MaxPixelValue 1023 and ValueShift 2, the scale the parameter formulas,
// the signal conversion and the AOI means are defined on. Start-up calls it;
// every other program, test or binding that loads or analyses measurements
// calls it (with setFramePixelCount) before it starts any work, once, before
// any thread reads the scale. Leaves PixelCount alone.
void initPixelScale();

// PixelCount := 307,200, the pixels of a 640 x 480 frame, which the record
// set's intensity factors and plant mask need (through copyFrame and
// addFramesSaturated). Start-up calls it after initPixelScale; so does every
// other caller of initPixelScale. Leaves the scale alone.
void setFramePixelCount();

}  // namespace zdl
