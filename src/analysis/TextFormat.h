// Locale-independent texts of numbers, dates and CSV fields for the tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/DateTimeParse.h"

namespace zdl::analysis {

// x with 6 significant digits as printf's %.6g writes it in the C locale
// ("." as decimal separator, "1e+06" for a million); "nan", "inf" and "-inf"
// for values that are not finite.
std::string formatG6(double x);

// x rounded to 6 significant digits, so that a JSON number shows what the
// CSV shows; values that are not finite come back unchanged.
double roundG6(double x);

// Seconds rounded to milliseconds, written without exponent and without
// trailing zeros ("60", "90.5", "0").
std::string formatSeconds(double seconds);
double roundSeconds(double seconds);

// A CSV field: the text itself, or enclosed in double quotes (inner quotes
// doubled) when it holds a comma, a quote, CR or LF.
std::string csvField(std::string_view text);

// A text for a line of plain output: control characters (below 32, and 127)
// written as \n, \r, \t or \xNN, a backslash as \\; everything else as it is.
std::string escapeControls(std::string_view text);

// "YYYY-MM-DDTHH:MM:SS" of a TDateTime (days since 1899-12-30, the time of
// day rounded to the second); nullopt when the value is not finite or lies
// outside the years 1 to 9999.
std::optional<std::string> isoDateTime(TDateTime value);

}  // namespace zdl::analysis
