// The batch module's conversion for Python.
#include "ConvertBinding.h"

#include <pybind11/stl.h>

#include "JsonValue.h"
#include "batch/Convert.h"
#include "batch/InputFinder.h"
#include "batch/OutputPlan.h"

namespace py = pybind11;

namespace zdl::python {

namespace {

// Only the exact names are accepted. Anything else throws OptionError, which becomes ValueError
// before any conversion starts.
batch::Format formatOf(const std::string& name) {
  if (name == "imagej") return batch::Format::ImageJ;
  if (name == "plain") return batch::Format::Plain;
  throw batch::OptionError("format '" + name + "': imagej or plain");
}

batch::Compression compressionOf(const std::string& name) {
  if (name == "none") return batch::Compression::None;
  if (name == "deflate") return batch::Compression::Deflate;
  throw batch::OptionError("compress '" + name + "': none or deflate");
}

// A path as Python names it: the file system's bytes decoded as os.fsdecode
// does, so that every name round-trips.
py::object pathText(const std::string& path) {
  // Decodes with the interpreter's filesystem encoding and its error handler, matching
  // os.fsdecode. The call returns a new reference, hence reinterpret_steal. A null result leaves a
  // Python error pending, which error_already_set picks up.
  PyObject* text = PyUnicode_DecodeFSDefaultAndSize(path.data(), static_cast<Py_ssize_t>(path.size()));
  if (!text) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(text);
}

}  // namespace

void bindConvert(py::module_& m) {
  m.def(
      "convert",
      [](const std::vector<std::string>& inputs, const std::string& outDir, bool recursive,
         const std::string& format, const std::string& compress, int jobs, bool update) {
        batch::ConvertOptions o;
        o.outDir = outDir;
        o.recursive = recursive;
        // The option names are resolved while the GIL is still held, so a bad name raises before
        // the conversion begins.
        o.format = formatOf(format);
        o.compression = compressionOf(compress);
        o.jobs = jobs;
        o.update = update;
        // Ctrl-C reaches Python's handler, which only marks the signal; the
        // conversion asks about it between frames and stops cleanly, then
        // KeyboardInterrupt is raised here.
        bool interrupted = false;
        batch::ConvertHooks hooks;
        // The conversion calls this hook with the GIL released, so it must take the GIL before
        // checking signals. Once a signal has been seen, interrupted stays true and later calls
        // return at once without touching the GIL.
        hooks.cancelled = [&interrupted] {
          if (!interrupted) {
            py::gil_scoped_acquire gil;
            // PyErr_CheckSignals runs Python's signal handlers. When one raises, as the default
            // SIGINT handler does with KeyboardInterrupt, the call returns -1 and leaves that
            // error set.
            interrupted = PyErr_CheckSignals() != 0;
          }
          return interrupted;
        };
        std::vector<batch::ConvertResult> results;
        {
          // The GIL is released so other Python threads run during the conversion; the hook
          // reacquires it only for the signal check.
          py::gil_scoped_release release;
          results = batch::convert(inputs, o, hooks);
        }
        // Rethrows the Python error that PyErr_CheckSignals left pending, so the caller sees
        // KeyboardInterrupt rather than partial results.
        if (interrupted) throw py::error_already_set();
        // The JSON entries are paired by index with results, so both must be in the same order.
        py::list files = jsonToPython(batch::convertJson(results)["files"]);
        for (std::size_t i = 0; i < results.size(); ++i) {
          py::dict file = files[i];
          // The JSON paths are overwritten with fsdecoded strings so that names that are not valid
          // UTF-8 round-trip. An empty output leaves the JSON's own entry in place.
          file["input"] = pathText(results[i].input);
          if (!results[i].output.empty()) file["output"] = pathText(results[i].output);
        }
        return files;
      },
      py::arg("inputs"), py::arg("out_dir"), py::arg("recursive"), py::arg("format"),
      py::arg("compress"), py::arg("jobs"), py::arg("update"));

  m.def(
      "check_convert_options",
      [](const std::string& format, const std::string& compress) {
        batch::ConvertOptions o;
        // An unknown name fails here. Only a combination of two valid names reaches the convert
        // call below, which returns nothing.
        o.format = formatOf(format);
        o.compression = compressionOf(compress);
        // Options that do not go together are refused before any input is
        // looked at, so a run over no inputs checks them.
        batch::convert({}, o);
      },
      py::arg("format"), py::arg("compress"), "ValueError unless the options go together.");

  m.def(
      "find_inputs",
      [](const std::vector<std::string>& inputs, bool recursive) {
        std::vector<batch::FoundInput> found;
        {
          py::gil_scoped_release release;
          // The filesystem walk runs without the GIL.
          found = batch::findInputs(inputs, recursive);
        }
        py::list out;
        for (const batch::FoundInput& f : found)
          out.append(py::make_tuple(pathText(f.path), pathText(f.relativeDir), f.errorClass,
                                    f.errorMessage));
        return out;
      },
      py::arg("inputs"), py::arg("recursive"),
      "(path, relative directory, error class, error message) per file, as zdl convert finds them.");

  m.def(
      "plan_outputs",
      [](const std::vector<std::string>& inputs, const std::string& outDir, bool recursive,
         bool update) {
        std::vector<batch::PlannedFile> plan;
        {
          py::gil_scoped_release release;
          // Chaining findInputs into planOutputs reproduces the decisions convert makes, so the
          // returned skip flags and errors match a real run.
          plan = batch::planOutputs(batch::findInputs(inputs, recursive), outDir, update);
        }
        py::list out;
        for (const batch::PlannedFile& p : plan)
          out.append(py::make_tuple(pathText(p.input), pathText(p.output),
                                    p.skip, p.errorClass, p.errorMessage));
        return out;
      },
      py::arg("inputs"), py::arg("out_dir"), py::arg("recursive"), py::arg("update"),
      "(input, output, skip, error class, error message) per file, as zdl convert decides them.");
}

}  // namespace zdl::python
