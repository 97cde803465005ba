// The top-level failure text of the converter.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace zdl {

// The three lines written to standard error when a failure ends the run:
// "Exception <className> in Modul <module> bei <location as 8 upper-case hex
// digits>.", the message with a full stop appended when it is not empty and
// does not end in one, and an empty line; each ends in LF.
std::string failureText(std::string_view className, std::string_view module,
                        std::uint32_t location, std::string_view message);

// The executable's file name without its directory, from the program path
// the process was started with; "zdl2tiff" when there is none.
std::string moduleName(const char* programPath);

// The class name of a failure that is not one of the system's own, as the
// compiler knows it (for example "std::length_error").
std::string foreignClassName(const std::exception& e);

}  // namespace zdl
