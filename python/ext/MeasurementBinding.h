// The native measurement object of the package (zdl._zdl.Measurement) and
// zdl._zdl.load; the pure-Python zdl.Measurement wraps it.
#pragma once

#include <pybind11/pybind11.h>

namespace zdl::python {

void bindMeasurement(pybind11::module_& m);

}  // namespace zdl::python
