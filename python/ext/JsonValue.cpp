// Python values of JSON documents.
#include "JsonValue.h"

namespace py = pybind11;

namespace zdl::python {

// PyUnicode_DecodeUTF8 with the "replace" handler turns invalid byte sequences into U+FFFD instead
// of failing, so a null result means another error, already set in Python, which is raised as a
// C++ exception.
pybind11::str utf8Text(const std::string& text) {
  PyObject* str = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
  if (!str) throw py::error_already_set();
  // reinterpret_steal takes over the new reference the decode returned, so the string is released
  // exactly once.
  return py::reinterpret_steal<py::str>(str);
}

pybind11::object jsonToPython(const nlohmann::ordered_json& j) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::null:
      return py::none();
    case nlohmann::ordered_json::value_t::boolean:
      return py::bool_(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
      return py::int_(j.get<std::int64_t>());
    // Unsigned values are read as uint64 so that numbers above the int64 range still convert
    // exactly.
    case nlohmann::ordered_json::value_t::number_unsigned:
      return py::int_(j.get<std::uint64_t>());
    case nlohmann::ordered_json::value_t::number_float:
      return py::float_(j.get<double>());
    case nlohmann::ordered_json::value_t::string:
      return utf8Text(j.get_ref<const std::string&>());
    case nlohmann::ordered_json::value_t::array: {
      py::list out;
      for (const auto& item : j) out.append(jsonToPython(item));
      return out;
    }
    case nlohmann::ordered_json::value_t::object: {
      py::dict out;
      // items() of an ordered_json yields members in insertion order, and the dict keeps that
      // order.
      for (const auto& [key, value] : j.items()) out[py::str(key)] = jsonToPython(value);
      return out;
    }
    // Kinds without a case here, such as binary or discarded values, become None.
    default:
      return py::none();
  }
}

}  // namespace zdl::python
