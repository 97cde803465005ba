// zdl.Error and its subclasses, and the translation of C++ failures.
#include "Errors.h"

#include <map>
#include <new>
#include <string>

#include "analysis/AoiShape.h"
#include "analysis/MeasurementFile.h"
#include "batch/Convert.h"
#include "runtime/Exception.h"

namespace py = pybind11;

namespace zdl::python {

namespace {

// The system's failure classes. Some are also one of Python's own kinds, so
// that code catching those catches them too.
struct ErrorClass {
  // Used both as the key that classFor looks up by className() and as the attribute name in the
  // module.
  const char* name;
  PyObject* pythonBase;  // a second base among Python's own exceptions, or null
  const char* doc;
};

// The classes are created once, when the module is imported, and live as
// long as the interpreter.
std::map<std::string, PyObject*>& errorClasses() {
  // A function-local static, so the map is constructed on first use.
  static std::map<std::string, PyObject*> classes;
  return classes;
}
// Stays null until registerErrors runs. Because classFor falls back to it, a class name missing
// from the map raises zdl.Error itself.
PyObject* errorBase = nullptr;

PyObject* classFor(const char* className) {
  const auto& classes = errorClasses();
  const auto it = classes.find(className);
  return it != classes.end() ? it->second : errorBase;
}

}  // namespace

void registerErrors(py::module_& m) {
  // The dotted name makes the class's module "zdl" and its name "Error".
  errorBase = PyErr_NewExceptionWithDoc(
      "zdl.Error",
      "A failure of the measurement library. Its subclasses carry the names of the "
      "system's failure classes (EReadError, EwrongFileTyp, ...); str(e) is the message.",
      PyExc_Exception, nullptr);
  if (!errorBase) throw py::error_already_set();
  m.add_object("Error", py::handle(errorBase));

  const ErrorClass kClasses[] = {
      {"EwrongFileTyp", nullptr, "Not a measurement file, or a version this library does not know."},
      {"EReadError", nullptr, "The data ends early, or holds a stored value of the wrong kind."},
      {"EWriteError", nullptr, "An output could not be written completely."},
      {"ERangeError", nullptr, "A value out of range."},
      {"EIntOverflow", nullptr, "A count from the file overflows."},
      {"EConvertError", nullptr, "A text that is not the number or date it should be."},
      {"EListError", nullptr, "A list index out of range."},
      {"EZDecompressionError", nullptr, "The file is not zlib data, or it is corrupt."},
      {"EFOpenError", PyExc_OSError, "A file cannot be opened (also an OSError)."},
      {"EFCreateError", PyExc_OSError, "A file cannot be created (also an OSError)."},
      {"EOutOfMemory", PyExc_MemoryError, "Memory exhausted (also a MemoryError)."},
      {"EAbstractError", nullptr, "An operation the model does not provide."},
      {"EZeroDivide", nullptr, "A division by zero."},
  };
  for (const ErrorClass& c : kClasses) {
    const std::string qualified = std::string("zdl.") + c.name;
    // PyTuple_Pack returns a new reference. The class keeps its own reference to its bases, so
    // bases is released right after creation. A second base, such as OSError for EFOpenError, lets
    // "except OSError" catch the class too.
    PyObject* bases = c.pythonBase ? PyTuple_Pack(2, errorBase, c.pythonBase) : PyTuple_Pack(1, errorBase);
    if (!bases) throw py::error_already_set();
    PyObject* cls = PyErr_NewExceptionWithDoc(qualified.c_str(), c.doc, bases, nullptr);
    Py_DECREF(bases);
    if (!cls) throw py::error_already_set();
    // The references stored in the map are never released, so the classes stay valid for classFor
    // as long as the interpreter runs.
    errorClasses()[c.name] = cls;
    m.add_object(c.name, py::handle(cls));
  }

  // The catch clauses are tried in order. An exception of any other type escapes this lambda, and
  // pybind11 then hands it to its own translators.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const Exception& e) {
      PyErr_SetString(classFor(e.className()), e.what());
    } catch (const analysis::FileError& e) {
      PyErr_SetString(PyExc_FileNotFoundError, e.what());
    } catch (const analysis::OptionError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const batch::OptionError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const std::bad_alloc&) {
      // std::bad_alloc carries no useful text, so the fixed kOutOfMemoryText is used. The class
      // raised is EOutOfMemory, which is also a MemoryError.
      PyErr_SetString(classFor("EOutOfMemory"), kOutOfMemoryText);
    }
  });
}

}  // namespace zdl::python
