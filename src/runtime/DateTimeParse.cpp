// Date and time parsing into TDateTime values; pure code, the same on every
// platform.
#include "runtime/DateTimeParse.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Exception.h"
#include "runtime/UString.h"

namespace zdl {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A scanner over one text: numbers of a bounded digit count and single
// separator characters, with blanks skipped only where asked for.
class Scanner {
 public:
  explicit Scanner(std::u16string_view s) : s_(s) {}

  void skipBlanks() {
    while (i_ < s_.size() && s_[i_] == u' ') ++i_;
  }
  bool atEnd() const { return i_ >= s_.size(); }
  bool take(char16_t c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // One to maxDigits digits; the count read goes to digits.
  std::optional<int> number(int maxDigits, int& digits) {
    int value = 0;
    digits = 0;
    while (i_ < s_.size() && isDigit(s_[i_])) {
      if (digits == maxDigits) return std::nullopt;
      value = value * 10 + (s_[i_] - u'0');
      ++digits;
      ++i_;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }

 private:
  std::u16string_view s_;
  std::size_t i_ = 0;
};

std::optional<TDateTime> scanDate(Scanner& sc, int referenceYear) {
  int digits = 0;
  const auto day = sc.number(2, digits);
  if (!day || !sc.take(u'.')) return std::nullopt;
  const auto month = sc.number(2, digits);
  if (!month || !sc.take(u'.')) return std::nullopt;
  auto year = sc.number(4, digits);
  if (!year) return std::nullopt;
  int y = *year;
  if (digits <= 2) {
    // Sliding window: the year lies in the hundred years from
    // referenceYear - 50 to referenceYear + 49.
    const int base = referenceYear - 50;
    y += base - ((base % 100) + 100) % 100;
    if (y < base) y += 100;
  }
  TDateTime result;
  if (!tryEncodeDate(y, *month, *day, result)) return std::nullopt;
  return result;
}

std::optional<TDateTime> scanTime(Scanner& sc) {
  int digits = 0;
  const auto h = sc.number(2, digits);
  if (!h || !sc.take(u':')) return std::nullopt;
  const auto n = sc.number(2, digits);
  if (!n) return std::nullopt;
  int s = 0;
  if (sc.take(u':')) {
    const auto sec = sc.number(2, digits);
    if (!sec) return std::nullopt;
    s = *sec;
  }
  if (*h > 23 || *n > 59 || s > 59) return std::nullopt;
  return (*h * 3600.0 + *n * 60.0 + s) / 86400.0;
}

[[noreturn]] void fail(std::u16string_view text, const char* what) {
  throw EConvertError("'" + toUtf8(text) + "' " + what);
}

}  // namespace

int currentYear() {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<int>(std::chrono::year_month_day{today}.year());
}

bool tryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month))
    return false;
  // 1899-12-30 is day 0.
  result = static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month),
                                             static_cast<unsigned>(day)) -
                               daysFromCivil(1899, 12, 30));
  return true;
}

TDateTime composeDateTime(TDateTime date, TDateTime time) {
  // Before the epoch the integer part counts back while the fraction still
  // runs forward through the day, so the time is subtracted there.
  return date < 0 ? date - time : date + time;
}

TDateTime strToDate(std::u16string_view text, int referenceYear) {
  Scanner sc(text);
  sc.skipBlanks();
  const auto date = scanDate(sc, referenceYear);
  sc.skipBlanks();
  if (!date || !sc.atEnd()) fail(text, "ist kein gültiges Datum");
  return *date;
}

TDateTime strToTime(std::u16string_view text) {
  Scanner sc(text);
  sc.skipBlanks();
  const auto time = scanTime(sc);
  sc.skipBlanks();
  if (!time || !sc.atEnd()) fail(text, "ist keine gültige Zeit");
  return *time;
}

TDateTime strToDateTime(std::u16string_view text, int referenceYear) {
  Scanner sc(text);
  sc.skipBlanks();
  const auto date = scanDate(sc, referenceYear);
  if (!date) fail(text, "ist kein gültiger Zeitpunkt");
  sc.skipBlanks();
  if (sc.atEnd()) return *date;
  const auto time = scanTime(sc);
  sc.skipBlanks();
  if (!time || !sc.atEnd()) fail(text, "ist kein gültiger Zeitpunkt");
  return composeDateTime(*date, *time);
}

}  // namespace zdl
