// zdl._zdl: the native part of the Python package zdl.
#include <pybind11/pybind11.h>

#include "AnalysisArgs.h"
#include "ConvertBinding.h"
#include "Errors.h"
#include "MeasurementBinding.h"
#include "frame/PixelScale.h"

namespace py = pybind11;

PYBIND11_MODULE(_zdl, m) {
  m.doc() = "Native part of the zdl package: the measurement library bound with pybind11.";
  m.attr("__version__") = ZDL_VERSION;
  // The imaging module's pixel scale, which the parameter formulas read; set
  // once here, before any call can start a thread.
  zdl::initPixelScale();
  zdl::setFramePixelCount();
  zdl::python::registerErrors(m);
  zdl::python::bindAnalysisArgs(m);
  zdl::python::bindMeasurement(m);
  zdl::python::bindConvert(m);
}
