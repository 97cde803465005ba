// The analysis options of the Python calls.
#include "AnalysisArgs.h"

#include <pybind11/stl.h>

#include "analysis/ParameterMaps.h"

namespace zdl::python {

// Each AoiArg's points are copied unchanged; nothing here checks how many points a shape has.
analysis::AnalysisOptions analysisOptions(const std::vector<AoiArg>& aois,
                                          const std::optional<std::pair<int, int>>& grid,
                                          bool masked, bool spCorrection, double etrFactor,
                                          int ref) {
  analysis::AnalysisOptions o;
  for (const auto& [kind, points] : aois) {
    analysis::Aoi a;
    // Kinds match exactly and case-sensitively. Any other string throws OptionError, which the
    // registered translator turns into ValueError, and the partly built options are discarded.
    if (kind == "rect") a.shape = analysis::AoiShape::Rectangle;
    else if (kind == "ellipse") a.shape = analysis::AoiShape::Ellipse;
    else if (kind == "poly") a.shape = analysis::AoiShape::Polygon;
    else throw analysis::OptionError("AOI kind '" + kind + "': rect, ellipse or poly");
    for (const auto& [x, y] : points) a.points.push_back({x, y});
    o.aois.push_back(std::move(a));
  }
  // Without a grid, o.grid keeps the default that AnalysisOptions gives it.
  if (grid) o.grid = analysis::GridSize{grid->first, grid->second};
  o.masked = masked;
  o.spCorrection = spCorrection;
  o.etrFactor = etrFactor;
  o.ref = ref;
  return o;
}

void bindAnalysisArgs(pybind11::module_& m) {
  // Maps the parsed shape back to the same three kind strings analysisOptions accepts. For
  // 'rect:0,0,99,99' this yields ("rect", [(0, 0), (99, 99)]) when the parser produces two points.
  m.def("parse_aoi", [](const std::string& text) {
    const analysis::Aoi a = analysis::parseAoi(text);
    AoiArg out;
    switch (a.shape) {
      case analysis::AoiShape::Rectangle: out.first = "rect"; break;
      case analysis::AoiShape::Ellipse: out.first = "ellipse"; break;
      case analysis::AoiShape::Polygon: out.first = "poly"; break;
    }
    for (const analysis::AoiPoint& p : a.points) out.second.emplace_back(p.x, p.y);
    return out;
  }, pybind11::arg("text"), "(kind, points) of an AOI text such as 'rect:0,0,99,99'.");
  // Whatever parseRecordList throws goes through the translator. For '1,5-8' the docstring's form
  // suggests [1, 5, 6, 7, 8].
  m.def("parse_records", [](const std::string& text) { return analysis::parseRecordList(text); },
        pybind11::arg("text"), "Record numbers of a list such as '1,5-8'.");
  m.def("parse_grid", [](const std::string& text) {
    const analysis::GridSize g = analysis::parseGrid(text);
    return std::make_pair(g.columns, g.rows);
  }, pybind11::arg("text"), "(columns, rows) of a grid text such as '4x3'.");
}

}  // namespace zdl::python
