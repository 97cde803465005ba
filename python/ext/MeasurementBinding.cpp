// The native measurement object: the library's measurement value, shared,
// with its frames handed out as NumPy views.
#include "MeasurementBinding.h"

#include <memory>
#include <string>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "AnalysisArgs.h"
#include "FrameArray.h"
#include "JsonValue.h"
#include "MapsArrays.h"
#include "analysis/Analysis.h"
#include "analysis/Measurement.h"

namespace py = pybind11;

namespace zdl::python {

namespace {

using analysis::Measurement;
using analysis::SharedFrame;

// A loaded measurement. The value is immutable and shared, so the arrays and
// the analyses of several threads can use it at once.
class NativeMeasurement {
 public:
  // The shared pointer lets load hand the measurement in without copying its frames.
  explicit NativeMeasurement(std::shared_ptr<const Measurement> m) : m_(std::move(m)) {}

  // The reference stays valid as long as this object holds m_.
  const Measurement& value() const { return *m_; }

  // Record n's F (fmPrime false) or Fm' frame; IndexError unless 1 <= n <= records.
  const SharedFrame& recordFrame(std::int64_t n, bool fmPrime) const {
    // n stays 64-bit until checked, so 0, negative numbers and values past the count all give
    // IndexError before any index conversion; with 5 records, n = 3 reads records[2] and n = 6
    // fails.
    const auto count = static_cast<std::int64_t>(m_->records.size());
    if (n < 1 || n > count)
      throw py::index_error("record " + std::to_string(n) + ": the measurement has " +
                            std::to_string(count) + " records, numbered from 1");
    const auto& r = m_->records[static_cast<std::size_t>(n - 1)];
    // The reference points into the shared measurement, so frameArray can take its own hold on the
    // frame from it.
    return fmPrime ? r.fmPrime : r.f;
  }

 private:
  // Const because no shown member writes to the measurement; concurrent readers therefore share it
  // without a lock.
  std::shared_ptr<const Measurement> m_;
};

// The rows of an analysis as columns keyed by the CSV's column names: the
// integer columns and the numbers as NumPy arrays, the texts as lists.
py::dict analysisColumns(const std::vector<analysis::AnalysisRow>& rows) {
  // Each array is allocated uninitialized with n entries and every entry is written in the loop;
  // for no rows every column is an empty array or list.
  const auto n = static_cast<py::ssize_t>(rows.size());
  py::array_t<std::int32_t> record(n), par(n), aoi(n);
  py::list date, time;
  // The unchecked views skip bounds checks; i always stays below n.
  auto rec = record.mutable_unchecked<1>();
  auto pr = par.mutable_unchecked<1>();
  auto ao = aoi.mutable_unchecked<1>();
  for (py::ssize_t i = 0; i < n; ++i) {
    const auto& r = rows[static_cast<std::size_t>(i)];
    rec(i) = r.record;
    pr(i) = r.par;
    ao(i) = r.aoi;
    // Dates and times decode with replacement, so malformed bytes cannot make the call fail.
    date.append(utf8Text(r.date));
    time.append(utf8Text(r.time));
  }
  py::dict out;
  out["record"] = record;
  out["date"] = date;
  out["time"] = time;
  out["PAR"] = par;
  out["aoi"] = aoi;
  // Each column reads its field through the member pointer; the dict's keys thus follow the CSV
  // header's order after "aoi".
  for (const analysis::NumericColumn& c : analysis::kNumericColumns) {
    py::array_t<double> values(n);
    auto v = values.mutable_unchecked<1>();
    for (py::ssize_t i = 0; i < n; ++i) v(i) = rows[static_cast<std::size_t>(i)].*c.field;
    out[c.name] = values;
  }
  return out;
}

}  // namespace

void bindMeasurement(py::module_& m) {
  // The shared_ptr holder matches load, which returns std::shared_ptr<NativeMeasurement>.
  py::class_<NativeMeasurement, std::shared_ptr<NativeMeasurement>>(
      m, "Measurement", "A loaded measurement (native part; use zdl.load).")
      .def_property_readonly("version", [](const NativeMeasurement& self) { return self.value().info.version; })
      .def_property_readonly("header_frame_bits",
                             [](const NativeMeasurement& self) { return self.value().info.headerFrameBits; })
      .def_property_readonly("record_frame_bits",
                             [](const NativeMeasurement& self) { return self.value().info.recordFrameBits; })
      .def_property_readonly("record_count",
                             [](const NativeMeasurement& self) { return self.value().records.size(); })
      .def("info", [](const NativeMeasurement& self) {
        return jsonToPython(analysis::infoJson(self.value().info));
      }, "The fields of `zdl info --json`.")
      .def("header_frame", [](const NativeMeasurement& self, int which) {
        const Measurement& v = self.value();
        // Index 0 is fo, 1 fm, 2 nir, 3 red; only addresses are taken, so building the table
        // before the range check reads nothing.
        const SharedFrame* frames[] = {&v.fo, &v.fm, &v.nir, &v.red};
        // 4 or -1 gives IndexError here, before the table is indexed.
        if (which < 0 || which > 3) throw py::index_error("header frame 0 to 3");
        return frameArray(*frames[which]);
      }, py::arg("which"))
      .def("record_frame", [](const NativeMeasurement& self, std::int64_t n, bool fmPrime) {
        return frameArray(self.recordFrame(n, fmPrime));
      }, py::arg("n"), py::arg("fm_prime"))
      .def("pages", [](const NativeMeasurement& self) {
        // Unlike header_frame and record_frame this copies: for 10 frames of 640 x 480 uint16
        // pixels the array holds 6144000 bytes.
        return stackedFrames(analysis::pageFrames(self.value()));
      }, "Every frame in page order, copied into one array.")
      .def("labels", [](const NativeMeasurement& self) { return analysis::pageLabels(self.value()); })
      .def("analyze",
           [](const NativeMeasurement& self, const std::vector<AoiArg>& aois,
              const std::optional<std::pair<int, int>>& grid, bool masked, bool spCorrection,
              double etrFactor, int ref) {
             // The options are built while the GIL is held; only runAnalysis runs without it.
             const analysis::AnalysisOptions o =
                 analysisOptions(aois, grid, masked, spCorrection, etrFactor, ref);
             std::vector<analysis::AnalysisRow> rows;
             {
               py::gil_scoped_release release;
               // Errors such as OptionError from resolveAois leave the block after the GIL is
               // retaken, so pybind11 can translate them.
               rows = analysis::runAnalysis(self.value(), o);
             }
             // The columns are Python objects, so they are built only after the GIL is back.
             return analysisColumns(rows);
           },
           py::arg("aois"), py::arg("grid"), py::arg("masked"), py::arg("sp_correction"),
           py::arg("etr_factor"), py::arg("ref"))
      .def("maps",
           [](const NativeMeasurement& self, const std::vector<std::string>& params,
              const std::vector<std::int32_t>& records, int smooth,
              const std::optional<double>& maskThreshold, const std::vector<AoiArg>& aois,
              const std::optional<std::pair<int, int>>& grid, bool masked, bool spCorrection,
              double etrFactor, int ref) {
             // No GIL release here: mapsOf releases it itself around the computation.
             return mapsOf(self.value(), params, records, smooth, maskThreshold,
                           analysisOptions(aois, grid, masked, spCorrection, etrFactor, ref));
           },
           py::arg("params"), py::arg("records"), py::arg("smooth"), py::arg("mask_threshold"),
           py::arg("aois"), py::arg("grid"), py::arg("masked"), py::arg("sp_correction"),
           py::arg("etr_factor"), py::arg("ref"));

  // The file is read without the GIL, so other Python threads run during the read.
  m.def("load", [](const std::string& path) {
    std::shared_ptr<const Measurement> value;
    {
      py::gil_scoped_release release;
      // The read value is moved into a shared const measurement, which the object and its frame
      // arrays then share.
      value = std::make_shared<const Measurement>(analysis::readMeasurement(path));
    }
    // The Python object is made after the GIL is retaken at the end of the block.
    return std::make_shared<NativeMeasurement>(std::move(value));
  }, py::arg("path"), "Loads the measurement file at path (bytes or str).");
}

}  // namespace zdl::python
