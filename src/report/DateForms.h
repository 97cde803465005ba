// The three date forms of header and record dates (dotted 01.02.10, dashed
// 01-FEB-10, alpha 01FEB2010) and the conversions between them.
#pragma once

#include "runtime/DateTimeParse.h"
#include "runtime/UString.h"

namespace zdl {

// Dashed form to dotted form: characters 1-2 day, 4-6 month name, 8-9 year
// give day "." month number "." year; an unknown month name gives "01".
// Works on at most the first 10 characters; never fails.
UString DashToNumDate(const UString& s);

// Alpha form to dotted form: characters 1-2 day, 3-5 month name, 8-9 year
// (the last two digits of a four-digit year); an unknown month name gives
// "01". Works on at most the first 10 characters; never fails.
UString AlphaToNumDate(const UString& s);

// Dotted form to alpha form (01.02.10 -> 01FEB2010): a two-character year
// above 50 gets "19", otherwise (also when not a number) "20"; a month
// number outside 1..12 gives "JAN". Any other input comes back unchanged,
// cut to 10 characters.
UString NumToAlphaDate(const UString& s);

// True when s has the dotted form: at least 6 characters, the third and the
// sixth a full stop.
bool isDottedDate(const UString& s);
// True when s has the dashed form: at least 7 characters, the third and the
// seventh a dash.
bool isDashedDate(const UString& s);

// A date in any of the three forms brought to dotted form, as the header's
// set_Date stores it: third and sixth characters "." keep it as it is, third
// and seventh "-" convert the dashed form, everything else the alpha form.
// ERangeError when s has fewer than 3 characters, or a "." third but fewer
// than 6, or a "-" third but fewer than 7.
UString toDottedDate(const UString& s);

// TDateTime of a date in any of the three forms and a time "hh:nn:ss":
// toDottedDate (with its range failures), then the platform's date-time
// parse of date, blank, time (EConvertError when it rejects them).
TDateTime DateTimeOf(const UString& date, const UString& time,
                     int referenceYear = currentYear());

}  // namespace zdl
