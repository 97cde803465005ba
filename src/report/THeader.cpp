// THeader: reset, the header's stream part, the date, time and comment setters.
#include "report/THeader.h"

#include "runtime/Exception.h"
#include "report/DateForms.h"
#include "stream/ItemReader.h"
#include "stream/ItemWriter.h"

namespace zdl {

namespace {

// Appended to the stored comment; its presence announces the settings item.
constexpr std::u16string_view kSettingsMarker = u"_wS_";

}  // namespace

THeader::THeader() { reset(false); }

void THeader::reset(bool /*keepFoFm*/) {
  Date = u"01JAN2010";
  Time = u"00:00:00";
  Comment.clear();
  Settings.clear();
  Typ = RecordTyp::UNKNOWN;
  changed = false;
}

void THeader::set_SettingString(const UString& s) { Settings = s; }

void THeader::saveToStream(Stream& S) {
  const auto typ = static_cast<std::uint8_t>(Typ);
  S.writeBuffer(&typ, 1);
  ItemWriter w(S);
  w.writeInteger(Anz);
  w.writeInteger(PARmin);
  w.writeInteger(PARmax);
  w.writeString(Date);
  w.writeString(Time);
  w.writeString(Comment + UString(kSettingsMarker));
  w.writeString(Settings);
  changed = false;
}

void THeader::loadFromStream(Stream& S) {
  reset(false);
  std::uint8_t typ = 0;
  S.readBuffer(&typ, 1);
  Typ = static_cast<RecordTyp>(typ);
  ItemReader r(S);
  Anz = r.readInteger();
  PARmin = r.readInteger();
  PARmax = r.readInteger();
  Date = r.readString();
  Time = r.readString();
  Comment = r.readString();
  if (Comment.find(kSettingsMarker) != UString::npos) {
    // The marker is always the last four characters of what the writer wrote.
    Comment.erase(Comment.size() - kSettingsMarker.size());
    Settings = r.readString();
  }
  changed = false;
}

void THeader::copyTo(THeader& newH) const {
  newH.Typ = Typ;
  newH.Anz = Anz;
  newH.PARmin = PARmin;
  newH.PARmax = PARmax;
  newH.Date = Date;
  newH.Time = Time;
  newH.Comment = Comment;
  newH.Settings = Settings;
  newH.changed = changed;
}

UString THeader::TypStr() const {
  switch (Typ) {
    case RecordTyp::LC: return u"LC ";
    case RecordTyp::IC: return u"IC ";
    case RecordTyp::ICR: return u"IC+";
    default: return u"   ";
  }
}

void THeader::set_Date(const UString& s) {
  Date = toDottedDate(s);
  changed = true;
}

void THeader::set_time(const UString& s) {
  Time = s;
  changed = true;
}

void THeader::set_Comment(const UString& s) {
  const std::size_t first = s.find_first_not_of(u' ');
  UString trimmed = first == UString::npos ? UString() : s.substr(first);
  if (trimmed != Comment) {
    Comment = std::move(trimmed);
    changed = true;
  }
}

UString THeader::get_AlphaDate() const { return NumToAlphaDate(Date); }

TDateTime THeader::get_DateTime(int referenceYear) const {
  TDateTime date;
  try {
    date = strToDate(Date, referenceYear);
  } catch (const EConvertError&) {
    // A date in alpha form (the reset default) gets a second chance in
    // dotted form. A dashed date is converted as a dashed date: read as alpha
    // it would yield January of the wrong day. A dotted date that failed is
    // invalid: its alpha reading would invent a date (01.13.2010 -> 01.01.01).
    if (isDottedDate(Date)) throw;
    date = strToDate(isDashedDate(Date) ? DashToNumDate(Date) : AlphaToNumDate(Date),
                     referenceYear);
  }
  return composeDateTime(date, strToTime(Time));
}

}  // namespace zdl
