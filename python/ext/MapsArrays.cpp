// The per-pixel parameter maps of a measurement as NumPy arrays.
#include "MapsArrays.h"

#include <algorithm>
#include <memory>

#include <pybind11/numpy.h>

#include "analysis/ParameterMaps.h"

namespace py = pybind11;

namespace zdl::python {

namespace {

// The values of one stack, handed to an array that owns them from then on.
py::array stackArray(std::vector<float>&& values, std::int32_t pages) {
  // The vector moves to the heap so its buffer outlives this call; the capsule deletes it when the
  // array that holds it as base is freed, so the array owns the floats without a copy.
  auto* owned = new std::vector<float>(std::move(values));
  py::capsule base(owned, [](void* p) { delete static_cast<std::vector<float>*>(p); });
  constexpr auto value = static_cast<py::ssize_t>(sizeof(float));
  constexpr auto width = static_cast<py::ssize_t>(analysis::kMapWidth);
  constexpr auto height = static_cast<py::ssize_t>(analysis::kMapHeight);
  // Strides are in bytes and C-ordered; with 640 x 480 floats of 4 bytes a page is 1228800, a row
  // 2560 and a value 4. values must hold pages x height x width floats.
  return py::array(py::dtype::of<float>(), {static_cast<py::ssize_t>(pages), height, width},
                   {width * height * value, width * value, value}, owned->data(), base);
}

}  // namespace

py::dict mapsOf(const analysis::Measurement& m, const std::vector<std::string>& params,
                const std::vector<std::int32_t>& records, int smooth,
                const std::optional<double>& maskThreshold,
                const analysis::AnalysisOptions& analysisOptions) {
  analysis::MapOptions o;
  o.analysis = analysisOptions;
  // An empty params list keeps MapOptions' own default list; any name given replaces it entirely.
  if (!params.empty()) {
    o.params.clear();
    for (const std::string& name : params) {
      const analysis::MapParameter p = analysis::parseMapParameter(name);
      // Repeated names are kept once, at their first place: a, b, a gives a, b.
      if (std::find(o.params.begin(), o.params.end(), p) == o.params.end()) o.params.push_back(p);
    }
  }
  o.records = records;
  o.smooth = smooth;
  o.maskThreshold = maskThreshold;
  analysis::ParameterMaps maps;
  {
    // The block builds no Python objects, so other Python threads run while the model is loaded
    // and the maps computed. An exception leaving the block retakes the GIL first.
    py::gil_scoped_release release;
    TVideoHeader header;
    TVideoRptSet set;
    analysis::loadMeasurementValue(m, header, set);
    maps = analysis::computeMaps(header, set, m.info.headerFrameBits == 16, o);
  }
  py::dict out;
  // The stacks' values are moved into the arrays; maps is not read again.
  for (analysis::MapStack& stack : maps.maps)
    out[analysis::mapParameterInfo(stack.param).name] =
        stackArray(std::move(stack.values), stack.pages);
  return out;
}

}  // namespace zdl::python
