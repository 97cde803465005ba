// The analysis options of the Python calls, as the library takes them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/pybind11.h>

#include "analysis/Analysis.h"

namespace zdl::python {

// One AOI as the pure-Python layer passes it: its kind ("rect", "ellipse" or
// "poly") and its points.
using AoiArg = std::pair<std::string, std::vector<std::pair<int, int>>>;

// The options of m.analyze / m.maps. ValueError (through OptionError) for an
// AOI kind that does not exist; the library checks everything else when it
// resolves the AOIs.
analysis::AnalysisOptions analysisOptions(const std::vector<AoiArg>& aois,
                                          const std::optional<std::pair<int, int>>& grid,
                                          bool masked, bool spCorrection, double etrFactor,
                                          int ref);

// parse_aoi(text), parse_grid(text) and parse_records(text): the library's
// parsers of the `--aoi`, `--grid` and `--records` texts.
void bindAnalysisArgs(pybind11::module_& m);

}  // namespace zdl::python
