// zdl's texts of numbers, seconds, CSV fields, control characters and dates.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <string>

#include "analysis/TextFormat.h"

namespace zdl::analysis {
namespace {

struct G6Case {
  double value;
  const char* text;
};

TEST(ZdlTextFormatTest, SixSignificantDigitsAsPrintfG) {
  const double inf = std::numeric_limits<double>::infinity();
  const G6Case cases[] = {
      {0.0, "0"},
      {0.4, "0.4"},
      {18.0, "18"},
      {4.4868035190615836, "4.4868"},
      {0.9765625, "0.976562"},  // a tie goes to the even digit, as printf's does
      {4.8828125, "4.88281"},
      {256.0 / 1023.0 * 4.0, "1.00098"},
      {123456.7, "123457"},
      {1e6, "1e+06"},
      {1e-5, "1e-05"},
      {-0.5, "-0.5"},
      {std::nan(""), "nan"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const G6Case& c : cases) {
    char printfText[64];
    // Finite cases are also compared with snprintf's own %.6g text; for NaN and infinities only
    // the fixed text is required, since printf's spelling of them can vary.
    std::snprintf(printfText, sizeof printfText, "%.6g", c.value);
    EXPECT_EQ(formatG6(c.value), c.text) << c.text;
    if (std::isfinite(c.value)) {
      EXPECT_EQ(formatG6(c.value), printfText);
    }
  }
}

// A C++ locale with a decimal comma and digit grouping.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(ZdlTextFormatTest, DecimalPointWhateverTheLocale) {
  // locale::global returns the previous global locale, which is restored below so later tests run
  // in the classic one; the helpers must ignore the decimal comma and the grouping.
  const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  EXPECT_EQ(formatG6(0.4), "0.4");
  EXPECT_EQ(formatG6(1234.5), "1234.5");
  EXPECT_EQ(formatSeconds(90.5), "90.5");
  // roundG6 must return exactly the double that 0.600196 denotes.
  EXPECT_EQ(roundG6(0.60019550342130989), 0.600196);
  std::locale::global(saved);

  // The C library's locale, where this machine has one with a decimal comma.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
    if (!std::setlocale(LC_NUMERIC, name)) continue;
    EXPECT_EQ(formatG6(0.4), "0.4") << name;
    EXPECT_EQ(formatSeconds(90.5), "90.5") << name;
    EXPECT_EQ(roundG6(0.60019550342130989), 0.600196) << name;
    std::setlocale(LC_NUMERIC, "C");
    break;
  }
}

TEST(ZdlTextFormatTest, RoundG6KeepsWhatTheCsvShows) {
  EXPECT_EQ(roundG6(0.60019550342130989), 0.600196);
  // A value that already has six or fewer digits comes back unchanged.
  EXPECT_EQ(roundG6(18.0), 18.0);
  EXPECT_TRUE(std::isnan(roundG6(std::nan(""))));
}

struct SecondsCase {
  double seconds;
  const char* text;
};

TEST(ZdlTextFormatTest, SecondsToMilliseconds) {
  // Rounded to milliseconds with no trailing zeros: 59.99999999 becomes 60, and -0.0004 becomes 0
  // without a minus sign.
  const SecondsCase cases[] = {
      {0.0, "0"},           {60.0, "60"},          {90.5, "90.5"},
      {59.99999999, "60"},  {0.0004, "0"},         {-0.0004, "0"},
      {259200.0, "259200"}, {1.2345, "1.235"},     {3600.125, "3600.125"},
  };
  for (const SecondsCase& c : cases) EXPECT_EQ(formatSeconds(c.seconds), c.text) << c.seconds;
}

struct TextCase {
  const char* in;
  const char* out;
};

TEST(ZdlTextFormatTest, CsvFieldsQuotedOnlyWhenNeeded) {
  // Only fields containing a comma, a quote, LF or CR are quoted, and inner quotes are doubled.
  const TextCase cases[] = {
      {"12.12.26", "12.12.26"},  {"", ""},
      {"a,b", "\"a,b\""},        {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a\nb", "\"a\nb\""},      {"a\rb", "\"a\rb\""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(csvField(c.in), c.out) << c.in;
}

TEST(ZdlTextFormatTest, ControlCharactersEscaped) {
  // Backslash is doubled, and tab, LF and CR get letter escapes. Other control bytes and 0x7F
  // become backslash-x with upper-case hex, while bytes from 0x80 upward, like the UTF-8 pair,
  // pass unchanged.
  const TextCase cases[] = {
      {"leaf sample", "leaf sample"}, {"a\tb", "a\\tb"},    {"a\nb\r", "a\\nb\\r"},
      {"\x01\x1f\x7f", "\\x01\\x1F\\x7F"}, {"C:\\data", "C:\\\\data"}, {"\xc3\xa4", "\xc3\xa4"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(escapeControls(c.in), c.out) << c.in;
}

struct IsoCase {
  double value;
  std::optional<std::string> iso;
};

TEST(ZdlTextFormatTest, IsoDateTimeOfTDateTime) {
  // The whole part counts days from day 0 and the fraction is the time of day. -1.25 is day -1 at
  // a quarter day, 06:00. The value after the last valid day, the one before the first, NaN,
  // infinity and 1e300 all give no text.
  const IsoCase cases[] = {
      {0.0, "1899-12-30T00:00:00"},
      {46003.0, "2025-12-12T00:00:00"},
      {46003.5, "2025-12-12T12:00:00"},
      {46003.0 + 10.0 / 24 + 1.0 / 1440, "2025-12-12T10:01:00"},
      {46003.0 + 86399.9999 / 86400, "2025-12-13T00:00:00"},  // rounds up into the next day
      {2.0, "1900-01-01T00:00:00"},
      {60.0, "1900-02-28T00:00:00"},
      {61.0, "1900-03-01T00:00:00"},
      {-1.25, "1899-12-29T06:00:00"},  // before day 0 the time is the fraction of the absolute value
      {-693593.0, "0001-01-01T00:00:00"},
      {2958465.5, "9999-12-31T12:00:00"},
      {2958466.0, std::nullopt},
      {-693594.0, std::nullopt},
      {std::nan(""), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {1e300, std::nullopt},
  };
  for (const IsoCase& c : cases) EXPECT_EQ(isoDateTime(c.value), c.iso) << c.value;
}

}  // namespace
}  // namespace zdl::analysis
