// The per-pixel parameter maps of a measurement as NumPy arrays.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "AnalysisArgs.h"
#include "analysis/Measurement.h"

namespace zdl::python {

// computeMaps over the measurement's model with these options: a dict keyed
// by the parameters' names (as `zdl analyze` prints them) of float32 arrays
// (pages, 480, 640), one page per selected record or one for a parameter of
// the header. The arrays own the library's result buffers (nothing is
// copied) and are writable: they belong to the caller alone. params empty:
// the library's default list; records empty: every record. The GIL is
// released while the maps are computed.
pybind11::dict mapsOf(const analysis::Measurement& m, const std::vector<std::string>& params,
                      const std::vector<std::int32_t>& records, int smooth,
                      const std::optional<double>& maskThreshold,
                      const analysis::AnalysisOptions& analysisOptions);

}  // namespace zdl::python
