// NumPy views over the library's shared frames.
#pragma once

#include <vector>

#include <pybind11/numpy.h>

#include "analysis/Measurement.h"

namespace zdl::python {

// A read-only uint16 array of shape (480, 640) over the frame's pixels. It
// copies nothing: the array holds a reference to the frame (through a
// capsule as its base), so the frame lives as long as the array, whatever
// becomes of the measurement it came from.
pybind11::array frameArray(const analysis::SharedFrame& frame);

// One read-only uint16 array of shape (frames, 480, 640) holding a copy of
// every frame's pixels in order.
pybind11::array stackedFrames(const std::vector<analysis::SharedFrame>& frames);

}  // namespace zdl::python
