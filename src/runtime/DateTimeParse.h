// The platform's date and time parser: "dd.mm.yy" dates, "hh:nn:ss" times,
// TDateTime values.
#pragma once

#include <string_view>

namespace zdl {

// Days since 30 December 1899; the time of day is the fraction (of the
// absolute value, for days before that date).
using TDateTime = double;

// The current calendar year (UTC); the default reference year for
// placing two-digit years.
int currentYear();

// Stores the TDateTime of a calendar date in result and returns true; returns
// false, result untouched, when the date does not exist (year 1..9999, month
// 1..12, day within the month).
bool tryEncodeDate(int year, int month, int day, TDateTime& result);

// A date and a time of day combined into one value: their sum, or for a
// date before 1899-12-30 the date minus the time.
TDateTime composeDateTime(TDateTime date, TDateTime time);

// Parses a date "d.m.y": day, month, year separated by ".", each part of
// digits only, blanks allowed around the whole text. Day and month have one
// or two digits; the year one to four. A year of one or two digits is placed
// in the hundred years from referenceYear - 50 to referenceYear + 49 (with
// 2026: 76 -> 1976, 75 -> 2075, 10 -> 2010). Anything else raises
// EConvertError "'<text>' ist kein gültiges Datum".
TDateTime strToDate(std::u16string_view text, int referenceYear = currentYear());

// Parses a time of day "h:n" or "h:n:s" (":" separators, hours 0..23, minutes
// and seconds 0..59, one or two digits each, blanks allowed around the whole
// text) as the fraction of a day. Anything else raises EConvertError
// "'<text>' ist keine gültige Zeit".
TDateTime strToTime(std::u16string_view text);

// Parses a date, optionally followed by blanks and a time, as strToDate and
// strToTime do, combined by composeDateTime. Anything else raises
// EConvertError "'<text>' ist kein gültiger Zeitpunkt".
TDateTime strToDateTime(std::u16string_view text, int referenceYear = currentYear());

}  // namespace zdl
