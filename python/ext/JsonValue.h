// Python values of JSON documents that the library builds.
#pragma once

#include <string>

#include <nlohmann/json.hpp>
#include <pybind11/pybind11.h>

namespace zdl::python {

// The text as a Python str, decoded from UTF-8 with replacement characters.
pybind11::str utf8Text(const std::string& text);

// The value as Python objects: objects become dicts (keys in order), arrays
// lists, null None, and numbers, strings and booleans their Python kinds.
// Strings are decoded from UTF-8 with replacement characters, so no text
// fails.
pybind11::object jsonToPython(const nlohmann::ordered_json& j);

}  // namespace zdl::python
