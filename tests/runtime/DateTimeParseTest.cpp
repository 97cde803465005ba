// Tests of the date and time parser: accepted shapes, the two-digit year
// window, calendar checks, composition and the failure texts.
#include "runtime/DateTimeParse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/Exception.h"
#include "runtime/UString.h"
#include "support/Failure.h"

namespace zdl {
namespace {

// Runs f and returns "<class>: <message>", or "" when nothing was raised.
using test::failureOf;

// t starts at -1e9, so a failed encode leaves a value no real date matches. The failure message
// names the date.
TDateTime dateOf(int y, int m, int d) {
  TDateTime t = -1e9;
  EXPECT_TRUE(tryEncodeDate(y, m, d, t)) << y << "-" << m << "-" << d;
  return t;
}

// Day 0 is 30 Dec 1899, so 1 Jan 1900 is day 2. Every refused date leaves t at its old value of 7.
TEST(DateTimeParseTest, EncodeDateCountsDaysFromTheEpoch) {
  EXPECT_EQ(dateOf(1899, 12, 30), 0.0);
  EXPECT_EQ(dateOf(1900, 1, 1), 2.0);
  EXPECT_EQ(dateOf(2010, 2, 1), 40210.0);
  EXPECT_EQ(dateOf(1, 1, 1), -693593.0);
  EXPECT_EQ(dateOf(9999, 12, 31), 2958465.0);
  TDateTime t = 7;
  EXPECT_FALSE(tryEncodeDate(2010, 2, 29, t));
  EXPECT_FALSE(tryEncodeDate(0, 1, 1, t));
  EXPECT_FALSE(tryEncodeDate(10000, 1, 1, t));
  EXPECT_EQ(t, 7);
}

TEST(DateTimeParseTest, Dates) {
  struct Case {
    const char* text;
    int referenceYear;
    int y, m, d;  // y 0: the text is rejected
  };
  // A two-digit year falls in the window from the reference year minus 50 to plus 49. With 2026
  // that is 1976..2075, so 75 becomes 2075. A four-digit year is taken as written. 29.02.1900 is
  // refused because 1900 is not a leap year. Only dots separate the parts, and surrounding blanks
  // are allowed. Refused: any trailing character, a three-digit day, a five-digit or signed year,
  // and month names.
  const Case cases[] = {
      {"01.02.10", 2026, 2010, 2, 1},
      {"01.02.2010", 2026, 2010, 2, 1},
      {" 1.2.10  ", 2026, 2010, 2, 1},
      {"15.07.99", 2026, 1999, 7, 15},
      {"15.07.76", 2026, 1976, 7, 15},  // window 1976..2075
      {"15.07.75", 2026, 2075, 7, 15},
      {"15.07.50", 1990, 1950, 7, 15},  // window 1940..2039
      {"15.07.39", 1990, 2039, 7, 15},
      {"15.07.0050", 2026, 50, 7, 15},  // four digits are taken as written
      {"29.02.2000", 2026, 2000, 2, 29},
      {"29.02.1900", 2026, 0, 0, 0},
      {"31.04.10", 2026, 0, 0, 0},
      {"01.13.10", 2026, 0, 0, 0},
      {"00.01.10", 2026, 0, 0, 0},
      {"01.02", 2026, 0, 0, 0},
      {"01-02-10", 2026, 0, 0, 0},
      {"01.02.10x", 2026, 0, 0, 0},
      {"01.02.10.", 2026, 0, 0, 0},
      {"001.02.10", 2026, 0, 0, 0},
      {"01.02.12345", 2026, 0, 0, 0},
      {"01.02.-10", 2026, 0, 0, 0},
      {"01JAN2010", 2026, 0, 0, 0},
      {"", 2026, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A y of 0 marks a refused text. The message quotes the input exactly as given.
    if (c.y == 0) {
      EXPECT_EQ(failureOf([&] { strToDate(ascii(c.text), c.referenceYear); }),
                std::string("EConvertError: '") + c.text + "' ist kein gültiges Datum");
    } else {
      EXPECT_EQ(strToDate(ascii(c.text), c.referenceYear), dateOf(c.y, c.m, c.d));
    }
  }
}

TEST(DateTimeParseTest, Times) {
  struct Case {
    const char* text;
    int seconds;  // -1: the text is rejected
  };
  // Seconds are optional and blanks around the time are allowed. Hours run 0..23 and minutes and
  // seconds 0..59. The result is the fraction of a day: " 7:05:09 " is 7*3600 + 5*60 + 9 = 25509
  // seconds.
  const Case cases[] = {
      {"12:00:00", 43200}, {"00:00:00", 0},     {"06:30", 23400},  {" 7:05:09 ", 25509},
      {"23:59:59", 86399}, {"24:00:00", -1},    {"12:60", -1},     {"12:00:60", -1},
      {"12", -1},          {"12:00:00:00", -1}, {"12.00.00", -1},  {"", -1},
      {"12:", -1},         {"120:00", -1},      {"12:00 pm", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.seconds < 0) {
      EXPECT_EQ(failureOf([&] { strToTime(ascii(c.text)); }),
                std::string("EConvertError: '") + c.text + "' ist keine gültige Zeit");
    } else {
      EXPECT_DOUBLE_EQ(strToTime(ascii(c.text)), c.seconds / 86400.0);
    }
  }
}

TEST(DateTimeParseTest, DateTimes) {
  // 12:00 adds half a day to day 40210, and 06:00 adds a quarter. A date with no time, even with a
  // trailing blank, gives the whole day.
  EXPECT_DOUBLE_EQ(strToDateTime(u"01.02.10 12:00:00", 2026), 40210.5);
  EXPECT_DOUBLE_EQ(strToDateTime(u"01.02.2010   06:00", 2026), 40210.25);
  EXPECT_DOUBLE_EQ(strToDateTime(u"01.02.10", 2026), 40210.0);
  EXPECT_DOUBLE_EQ(strToDateTime(u"01.02.10 ", 2026), 40210.0);
  // Before the epoch the time runs towards zero: 29 Dec 1899 06:00 is -1.25.
  EXPECT_DOUBLE_EQ(strToDateTime(u"29.12.1899 06:00", 2026), -1.25);
  // For a negative day the time fraction is subtracted, so day -1 at 06:00 is -1 - 0.25. For day 2
  // it is added.
  EXPECT_DOUBLE_EQ(composeDateTime(-1.0, 0.25), -1.25);
  EXPECT_DOUBLE_EQ(composeDateTime(2.0, 0.25), 2.25);
  // Refused: an hour of 25, a time that has no blank before it, an invalid date, a time alone, and
  // empty text. All of them give the date-time message.
  for (const char* bad : {"01.02.10 25:00", "01.02.1012:00", "31.02.10 12:00", "12:00", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(failureOf([&] { strToDateTime(ascii(bad), 2026); }),
              std::string("EConvertError: '") + bad + "' ist kein gültiger Zeitpunkt");
  }
}

// Very long text and a non-ASCII character both end in EConvertError, with the character quoted in
// the message.
TEST(DateTimeParseTest, LongAndNonAsciiTextFailsCleanly) {
  const UString longText(100000, u'1');
  EXPECT_THROW(strToDate(longText, 2026), EConvertError);
  EXPECT_EQ(failureOf([] { strToTime(u"\u00e4:00"); }),
            "EConvertError: '\u00e4:00' ist keine gültige Zeit");
}

}  // namespace
}  // namespace zdl
