// Conversions between the dotted, dashed and alpha date forms.
#include "report/DateForms.h"

#include "runtime/Checked.h"
#include "runtime/StrToInt.h"

namespace zdl {

namespace {

const char16_t* const kMonths[12] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                     u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};

// Up to count characters from 1-based position pos; empty beyond the end.
UString part(const UString& s, std::size_t pos, std::size_t count) {
  // pos is unsigned, so pos 0 wraps to the largest value and also gives an empty result; substr
  // cuts count at the end, so part(u"01FEB2010", 8, 2) gives "10" and part(u"10", 2, 5) gives "0".
  if (pos - 1 >= s.size()) return UString();
  return s.substr(pos - 1, count);
}

// "01".."12" for a known month name, "01" for any other.
UString monthNumber(const UString& name) {
  for (int m = 0; m < 12; ++m) {
    if (name == kMonths[m]) {
      const int n = m + 1;
      // Two digits from the 1-based month: index 10 gives n 11, so "1" then "1"; index 0 gives
      // "01".
      return UString{static_cast<char16_t>(u'0' + n / 10), static_cast<char16_t>(u'0' + n % 10)};
    }
  }
  return u"01";
}

// The 1-based character i of s; ERangeError when s is shorter.
char16_t charAt(const UString& s, std::size_t i) {
  // The upper bound is size - 1, so for an empty s it is -1 and every i fails.
  return s[checkedIndex(static_cast<std::int64_t>(i) - 1, 0,
                        static_cast<std::int64_t>(s.size()) - 1)];
}

}  // namespace

UString DashToNumDate(const UString& s) {
  const UString t = s.substr(0, 10);
  // Example u"01-FEB-10": characters 1-2 "01", 4-6 "FEB" becomes "02", 8-9 "10", giving
  // "01.02.10".
  return part(t, 1, 2) + u"." + monthNumber(part(t, 4, 3)) + u"." + part(t, 8, 2);
}

UString AlphaToNumDate(const UString& s) {
  const UString t = s.substr(0, 10);
  // Example u"01FEB2010": "01", "FEB" at 3-5 becomes "02", "10" at 8-9, giving "01.02.10"; the
  // "20" at 6-7 is skipped.
  return part(t, 1, 2) + u"." + monthNumber(part(t, 3, 3)) + u"." + part(t, 8, 2);
}

UString NumToAlphaDate(const UString& s) {
  const UString t = s.substr(0, 10);
  if (!isDottedDate(t)) return t;
  UString year = part(t, 7, 4);
  if (year.size() == 2) {
    const auto y = tryStrToInt(year);
    // "51" gives "1951", "05" or "ab" gives "20..."; a four-character year such as "2010" is kept
    // as it is.
    year = (y && *y > 50 ? u"19" : u"20") + year;
  }
  const auto month = tryStrToInt(part(t, 4, 2));
  const char16_t* name = month && *month >= 1 && *month <= 12 ? kMonths[*month - 1] : u"JAN";
  // Example "01.02.10": "01" + "FEB" + "2010" gives "01FEB2010".
  return part(t, 1, 2) + name + year;
}

// Only the separator positions are tested, so "ab.cd.ef" also counts as dotted.
bool isDottedDate(const UString& s) { return s.size() >= 6 && s[2] == u'.' && s[5] == u'.'; }

bool isDashedDate(const UString& s) { return s.size() >= 7 && s[2] == u'-' && s[6] == u'-'; }

UString toDottedDate(const UString& s) {
  // charAt raises ERangeError for fewer than 3 characters. The sixth or seventh character is read
  // only after the third has matched, so "01.02" raises ERangeError instead of falling through to
  // the alpha form.
  const char16_t third = charAt(s, 3);
  if (third == u'.' && charAt(s, 6) == u'.') return s;
  if (third == u'-' && charAt(s, 7) == u'-') return DashToNumDate(s);
  return AlphaToNumDate(s);
}

TDateTime DateTimeOf(const UString& date, const UString& time, int referenceYear) {
  return strToDateTime(toDottedDate(date) + u" " + time, referenceYear);
}

}  // namespace zdl
