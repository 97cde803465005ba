// The Python exceptions of the package: zdl.Error and one subclass per
// failure class of the system, and the translation of C++ failures to them.
#pragma once

#include <pybind11/pybind11.h>

namespace zdl::python {

// Creates zdl.Error and its subclasses in module m (named like the system's
// classes: EReadError, EwrongFileTyp, ...) and registers the translator:
// a failure of the system raises the subclass of its class name with its
// message; a file that is not there FileNotFoundError; a mistake in the
// options ValueError; exhausted memory zdl.EOutOfMemory (also a
// MemoryError). Every other C++ exception becomes a Python exception too, so
// that none ends the interpreter.
void registerErrors(pybind11::module_& m);

}  // namespace zdl::python
