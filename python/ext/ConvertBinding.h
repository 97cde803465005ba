// zdl._zdl.convert, find_inputs and plan_outputs: the batch module's
// conversion, the inputs it finds and the outputs it decides.
#pragma once

#include <pybind11/pybind11.h>

namespace zdl::python {

void bindConvert(pybind11::module_& m);

}  // namespace zdl::python
