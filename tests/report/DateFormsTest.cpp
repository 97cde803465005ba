// Tests of the date forms: conversions between dotted, dashed and alpha
// dates, the dotted form of set_Date, and DateTimeOf.
#include "report/DateForms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/Exception.h"
#include "support/Failure.h"

namespace zdl {
namespace {

using test::failureOf;

struct Conversion {
  const char16_t* in;
  const char16_t* out;
};

TEST(DateFormsTest, ToDottedDate) {
  const Conversion cases[] = {
      {u"01-FEB-10", u"01.02.10"},
      {u"01FEB2010", u"01.02.10"},
      {u"01.02.2010", u"01.02.2010"},  // dotted: kept as it is
      {u"01.02.10", u"01.02.10"},
      {u"31-DEC-99", u"31.12.99"},
      {u"01-Feb-10", u"01.01.10"},     // month names compare exactly
      {u"01XYZ2010", u"01.01.10"},
      {u"01.02x2010", u"01.01.01"},    // "." third but not sixth: alpha form
      {u"01-FEBx10", u"01.01.10"},     // "-" third but not seventh: alpha form
      {u"01FEB2010 trailing", u"01.02.10"},
      {u"abc", u"ab.01."},             // alpha parts beyond the end are empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.in));
    EXPECT_EQ(toDottedDate(c.in), c.out);
  }
}

TEST(DateFormsTest, ToDottedDateRangeFailures) {
  for (const char16_t* s : {u"", u"01", u"01.0", u"01.02", u"01-FEB", u"01-FE"}) {
    SCOPED_TRACE(toUtf8(s));
    EXPECT_EQ(failureOf([&] { toDottedDate(s); }), "ERangeError: Fehler bei Bereichsprüfung");
  }
}

TEST(DateFormsTest, DashAndAlphaToNumDateLookAtFixedPositions) {
  EXPECT_EQ(DashToNumDate(u"07-NOV-21"), u"07.11.21");
  EXPECT_EQ(DashToNumDate(u"07-NOV-2021"), u"07.11.20");
  EXPECT_EQ(DashToNumDate(u""), u".01.");
  EXPECT_EQ(AlphaToNumDate(u"07NOV2021"), u"07.11.21");
  EXPECT_EQ(AlphaToNumDate(u"01JAN2010"), u"01.01.10");
  EXPECT_EQ(AlphaToNumDate(u""), u".01.");
}

TEST(DateFormsTest, NumToAlphaDate) {
  const Conversion cases[] = {
      {u"15.07.99", u"15JUL1999"},
      {u"15.07.51", u"15JUL1951"},
      {u"15.07.50", u"15JUL2050"},
      {u"15.07.xy", u"15JUL20xy"},   // not a number: "20"
      {u"01.13.10", u"01JAN2010"},   // no month 13
      {u"01.00.10", u"01JAN2010"},
      {u"01.02.2010", u"01FEB2010"},
      {u"01.12.201", u"01DEC201"},   // only a two-character year gets a century
      {u"01.02.", u"01FEB"},
      {u"01JAN2010", u"01JAN2010"},  // not dotted: unchanged
      {u"01-FEB-10", u"01-FEB-10"},
      {u"01.02", u"01.02"},
      {u"01JAN2010 and more", u"01JAN2010 "},  // cut to 10 characters
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.in));
    EXPECT_EQ(NumToAlphaDate(c.in), c.out);
  }
}

TEST(DateFormsTest, DateTimeOfAcceptsEveryForm) {
  const double expected = 40210.0 + (12 * 3600 + 30 * 60 + 15) / 86400.0;  // 2010-02-01 12:30:15
  for (const char16_t* date : {u"01.02.10", u"01.02.2010", u"01-FEB-10", u"01FEB2010"}) {
    SCOPED_TRACE(toUtf8(date));
    EXPECT_DOUBLE_EQ(DateTimeOf(date, u"12:30:15", 2026), expected);
  }
  EXPECT_EQ(failureOf([] { DateTimeOf(u"01", u"12:00:00", 2026); }),
            "ERangeError: Fehler bei Bereichsprüfung");
  EXPECT_EQ(failureOf([] { DateTimeOf(u"01.02.10", u"12-00", 2026); }),
            "EConvertError: '01.02.10 12-00' ist kein gültiger Zeitpunkt");
}

}  // namespace
}  // namespace zdl
