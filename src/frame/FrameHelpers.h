// Whole-frame helpers: box mean, yield image, saturating sum and frame copy.
#pragma once

#include <cstdint>

#include "frame/Bildfeld.h"

namespace zdl {

// Mean of the values in the box x-radius..x+radius, y-radius..y+radius of a
// frame with rows of `width`, clipped to 0..width-1, 0..height-1, truncated to
// an integer. An empty box (negative radius, centre far outside) gives the
// value at y * width + x. An index outside 0..1,228,800 raises ERangeError, a
// sum beyond the 32-bit range EIntOverflow; an absent frame gives 0.
std::int32_t neighbourhoodMean(const pbildfeld& frame, std::int32_t x, std::int32_t y,
                               std::int32_t radius, std::int32_t width, std::int32_t height);

// The box mean of every pixel of a 640 x 480 frame: dst[y * 640 + x] :=
// neighbourhoodMean(src, x, y, radius, 640, 480), computed with running sums
// so that the cost does not grow with the radius. radius must lie in 0..255
// (ERangeError otherwise). src and dst may be the same frame; an absent src
// gives zeros, an absent dst is left alone. Values past the 640 x 480 pixels
// are not touched.
void boxMeanFrame(const pbildfeld& src, const pbildfeld& dst, std::int32_t radius);

// Writes the effective quantum yield (Fm - F) / Fm of every pixel of a
// 640 x 480 frame, scaled to 0..MaxPixelValue, into dst: 0 where Fm is too
// dark or saturated, where the difference is within 1/256 of full scale and,
// with a mask frame whose centre is not black, where the mask's 3 x 3 mean is
// at most 12/256 of full scale. Pixels whose yield is below one half use the
// box means of `radius` instead. With F or Fm absent the 307,200 pixels of dst
// become 0. A value outside 0..65535 raises ERangeError; MaxPixelValue too
// large for the thresholds raises EIntOverflow. dst may also be one of the
// inputs; an absent dst is left alone.
void calcYieldImage(const pbildfeld& maskFrame, const pbildfeld& F, const pbildfeld& Fm,
                    const pbildfeld& dst, std::int32_t radius);

// b[i] := min(a[i] + b[i], limit) for i = 0..PixelCount-1. PixelCount 0
// raises EIntOverflow, a PixelCount beyond the frame or a stored value outside
// 0..65535 ERangeError (values written before stay). With a or b absent
// nothing is written.
void addFramesSaturated(const pbildfeld& a, const pbildfeld& b, std::int32_t limit);

// Copies values 0..PixelCount-1 of src (zeros when src is absent) into the
// buffer dst designates; nothing when dst is absent. PixelCount 0 raises
// EIntOverflow, a PixelCount beyond the frame ERangeError after the whole
// frame was copied.
void copyFrame(const pbildfeld& src, const pbildfeld& dst);

}  // namespace zdl
