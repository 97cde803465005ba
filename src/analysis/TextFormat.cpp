// Locale-independent texts of numbers, dates and CSV fields.
#include "analysis/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace zdl::analysis {

std::string formatG6(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  // to_chars with a precision formats as printf does, but ignores the locale.
  char buf[64];
  // The general format with precision 6 picks fixed or exponent notation as %.6g does, so 1000000
  // becomes "1e+06" and 0.5 stays "0.5".
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

double roundG6(double x) {
  if (!std::isfinite(x)) return x;
  // Rounding goes through the text itself: 0.123456789 is written "0.123457" and parsed back, so
  // the number equals what the CSV shows.
  const std::string text = formatG6(x);
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

double roundSeconds(double seconds) {
  if (!std::isfinite(seconds)) return seconds;
  // Rounds to the nearest thousandth: 1.23456 gives 1234.56, then 1235, then 1.235.
  return std::round(seconds * 1000.0) / 1000.0;
}

std::string formatSeconds(double seconds) {
  const double s = roundSeconds(seconds);
  if (!std::isfinite(s)) return formatG6(s);
  // 400 characters hold the fixed form of the largest finite double, about 309 integer digits plus
  // sign, point and three decimals.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, s, std::chars_format::fixed, 3);
  std::string text(buf, r.ptr);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  // A small negative value such as -0.0001 rounds to -0.0 and prints "-0.000", so it ends as "-0"
  // and is replaced.
  if (text == "-0") text = "0";
  return text;
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    // Each inner quote is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string escapeControls(std::string_view text) {
  std::string out;
  for (char ch : text) {
    // The unsigned cast keeps bytes of 128 and above from comparing below 32; they are copied
    // unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 32 || c == 127) {
      char buf[8];
      // For example byte 1 becomes "\x01"; eight characters hold the four plus the terminator.
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

namespace {

// The civil date of a day number counted from 1970-01-01 (proleptic Gregorian).
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  // The count is shifted so day 0 is 0000-03-01, with the leap day last in each year; era counts
  // 400-year cycles of 146097 days, rounded down for negative days.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}

// Day 0 of TDateTime, 1899-12-30, counted from 1970-01-01.
constexpr std::int64_t kDay0 = -25569;
// 0001-01-01 and 9999-12-31 as TDateTime days.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.0;

}  // namespace

std::optional<std::string> isoDateTime(TDateTime value) {
  if (!std::isfinite(value) || value <= kFirstDay - 1.0 || value >= kLastDay + 1.0)
    return std::nullopt;
  // The whole days count toward zero; the time of day is the fraction of the
  // absolute value, for dates before day 0 as well.
  const double whole = std::trunc(value);
  std::int64_t day = static_cast<std::int64_t>(whole);
  // For -1.25 the day is -1 and the time is 0.25 of a day, 06:00:00.
  auto secs = static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * 86400.0));
  // A fraction that rounds up to a full day, such as 0.9999999, carries into the next day at
  // 00:00:00.
  if (secs >= 86400) {
    secs -= 86400;
    ++day;
  }
  std::int64_t y;
  unsigned m, d;
  civilFromDays(day + kDay0, y, m, d);
  if (y < 1 || y > 9999) return std::nullopt;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(y), m, d,
                static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                static_cast<int>(secs % 60));
  return std::string(buf);
}

}  // namespace zdl::analysis
