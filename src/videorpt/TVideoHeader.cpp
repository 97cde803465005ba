// The imaging header: frames, per-slot Fo/Fm and the Settings factors.
#include "videorpt/TVideoHeader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

#include "runtime/Checked.h"
#include "range/TBereich.h"
#include "videorpt/FrameIO.h"
#include "videorpt/ParameterFormulas.h"
#include "videorpt/SignalScale.h"

namespace zdl {

namespace {

// A decimal number with optional leading blanks, sign, fraction after "."
// and exponent; the whole text must be the number.
std::optional<double> parseDecimal(const UString& text) {
  std::string s = toUtf8(text);
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::size_t j = i;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  std::size_t digits = 0;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++digits;
  if (j < s.size() && s[j] == '.') {
    ++j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    std::size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    std::size_t expDigits = 0;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k, ++expDigits;
    if (expDigits == 0) return std::nullopt;
    j = k;
  }
  if (j != s.size()) return std::nullopt;
  // Read as the C locale reads it, whatever locale the process has (a Python
  // session may have set one whose decimal separator is a comma, and strtod
  // would stop at the "."). from_chars takes no "+" and leaves the value
  // alone where it overflows, where strtod gives an infinity.
  const bool negative = s[i] == '-';
  const char* first = s.data() + i + (s[i] == '+' ? 1 : 0);
  double value = 0.0;
  if (std::from_chars(first, s.data() + s.size(), value).ec == std::errc::result_out_of_range)
    value = negative ? -HUGE_VAL : HUGE_VAL;
  return value;
}

// The factor behind the first occurrence of key: the up to five characters
// after it, when they are a number; otherwise 1.0.
double readFactor(const UString& settings, const UString& key) {
  const auto p = settings.find(key);
  if (p == UString::npos) return 1.0;
  const auto value = parseDecimal(settings.substr(p + key.size(), 5));
  return value ? *value : 1.0;
}

// Replaces the entry at key (deleting width characters) or appends it.
void writeFactor(UString& settings, const UString& key, std::size_t width, double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%5.3f", x);
  const UString entry = key + ascii(buf);
  const auto p = settings.find(key);
  if (p == UString::npos) {
    settings += entry;
  } else {
    settings.erase(p, width);
    settings.insert(p, entry);
  }
}

}  // namespace

TVideoHeader::TVideoHeader() { reset(false); }

void TVideoHeader::reset(bool keepFoFm) {
  TKineticHeader::reset(keepFoFm);
  if (keepFoFm) return;
  savedFoFrame.reset();
  savedFo_Factor = 1.0;
  savedFmFrame.reset();
  savedFm_Factor = 1.0;
  FoFrame.reset();
  FmFrame.reset();
  IRFrame.reset();
  RedFrame.reset();
  clear_FoFm();
}

void TVideoHeader::clear_FoFm() {
  Fo.fill(0.0);
  Fm.fill(0.0);
}

void TVideoHeader::set_SettingString(const UString& s) {
  TKineticHeader::set_SettingString(s);
  read_F_Factor();
  read_Fm_Factor();
}

void TVideoHeader::read_F_Factor() { savedFo_Factor = readFactor(Settings, u" ff"); }
void TVideoHeader::read_Fm_Factor() { savedFm_Factor = readFactor(Settings, u" fmf"); }
void TVideoHeader::write_F_Factor(double x) { writeFactor(Settings, u", ff", 9, x); }
void TVideoHeader::write_Fm_Factor(double x) { writeFactor(Settings, u", fmf", 10, x); }

void TVideoHeader::update_SettingFactors(double F_factor, double Fm_factor) {
  if (F_factor != 0) write_F_Factor(F_factor);
  if (Fm_factor != 0) write_Fm_Factor(Fm_factor);
}

void TVideoHeader::loadFrames(Stream& S, bool eightBit) {
  for (pbildfeld* f : {&FoFrame, &FmFrame, &IRFrame, &RedFrame}) {
    if (eightBit) readFrame8(S, *f);
    else readFrame16(S, *f);
  }
  read_F_Factor();
  read_Fm_Factor();
}

void TVideoHeader::loadFromStream(Stream& S) {
  TKineticHeader::loadFromStream(S);
  loadFrames(S, false);
}

void TVideoHeader::loadFromStream8(Stream& S) {
  TKineticHeader::loadFromStream(S);
  loadFrames(S, true);
}

void TVideoHeader::loadItems(Stream& S) {
  TKineticHeader::loadFromStream(S);
  read_F_Factor();
  read_Fm_Factor();
}

void TVideoHeader::saveToStream(Stream& S) {
  TKineticHeader::saveToStream(S);
  for (pbildfeld* f : {&FoFrame, &FmFrame, &IRFrame, &RedFrame}) {
    if (!*f) *f = newBildfeld();
    writeFrame16(S, *f);
  }
}

void TVideoHeader::saveToStream8(Stream& S) {
  TKineticHeader::saveToStream(S);
  for (pbildfeld* f : {&FoFrame, &FmFrame, &IRFrame, &RedFrame}) {
    if (!*f) *f = newBildfeld();
    writeFrame8(S, *f);
  }
}

void TVideoHeader::calc_Fo(std::int32_t i, const TBereich& B) {
  const std::size_t k = checkedIndex(i, 0, kAoiSlots - 1);
  Fo[k] = pixelToSignal(B.getBildfeldMean(FoFrame));
}

void TVideoHeader::calc_Fm(std::int32_t i, const TBereich& B) {
  const std::size_t k = checkedIndex(i, 0, kAoiSlots - 1);
  Fm[k] = pixelToSignal(B.getBildfeldMean(FmFrame));
}

double TVideoHeader::get_Fo(std::int32_t i) const { return Fo[checkedIndex(i, 0, kAoiSlots - 1)]; }

double TVideoHeader::get_Fm(std::int32_t i) const { return Fm[checkedIndex(i, 0, kAoiSlots - 1)]; }

double TVideoHeader::max_Fm() const {
  double r = 0.0;
  for (double v : Fm)
    if (v > r) r = v;
  return r;
}

double TVideoHeader::get_FvFm(std::int32_t i) const {
  const std::size_t k = checkedIndex(i, 0, kAoiSlots - 1);
  return fvFmValue(Fo[k], Fm[k]);
}

}  // namespace zdl
