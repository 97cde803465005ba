// Tests of THeader: reset, the stream part (golden bytes, markerless
// streams, failures), setters, TypStr, get_DateTime and copyTo.
#include "report/THeader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "stream/ItemWriter.h"
#include "stream/MemoryStream.h"
#include "support/Failure.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::failureOf;

void append(Bytes& b, std::initializer_list<std::uint8_t> bytes) { b.insert(b.end(), bytes); }
// A vaString item of ASCII text.
void appendShortString(Bytes& b, const std::string& s) {
  // The length goes in one byte, so this helper only fits texts of up to 255 characters.
  b.push_back(6);
  b.push_back(static_cast<std::uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

// Items 1 to 8 of a header with Typ IC, Anz 3, PARmin -129, PARmax 40000,
// Date 01.02.10, Time 12:00:00, comment "test", settings ", ff1.250".
Bytes goldenHeader() {
  // Typ is a raw byte with no tag. Each integer item here is the narrowest that holds it: 3 fits
  // vaInt8, -129 is one below the int8 range and needs vaInt16, and 40000 is above int16 and needs
  // vaInt32.
  Bytes b;
  append(b, {1});                   // Typ IC, raw byte
  append(b, {2, 3});                // Anz 3, vaInt8
  append(b, {3, 0x7F, 0xFF});       // PARmin -129, vaInt16
  append(b, {4, 0x40, 0x9C, 0, 0}); // PARmax 40000, vaInt32
  appendShortString(b, "01.02.10");
  appendShortString(b, "12:00:00");
  // The Comment "test" is saved with "_wS_" appended. The marker means a settings item follows.
  appendShortString(b, "test_wS_");  // comment and marker
  appendShortString(b, ", ff1.250"); // settings
  return b;
}

// changed is set so the save test can see it cleared.
void fillHeader(THeader& h) {
  h.Typ = RecordTyp::IC;
  h.Anz = 3;
  h.PARmin = -129;
  h.PARmax = 40000;
  h.Date = u"01.02.10";
  h.Time = u"12:00:00";
  h.Comment = u"test";
  h.Settings = u", ff1.250";
  h.changed = true;
}

// The values a reset leaves.
void expectResetFields(const THeader& h) {
  EXPECT_EQ(h.Date, u"01JAN2010");
  EXPECT_EQ(h.Time, u"00:00:00");
  EXPECT_EQ(h.Comment, u"");
  EXPECT_EQ(h.Settings, u"");
  EXPECT_EQ(h.Typ, RecordTyp::UNKNOWN);
  EXPECT_FALSE(h.changed);
}

TEST(THeaderTest, ConstructionResetsAndResetKeepsCountAndParRange) {
  THeader h;
  expectResetFields(h);
  EXPECT_EQ(h.Anz, 0);
  EXPECT_EQ(h.PARmin, 0);
  EXPECT_EQ(h.PARmax, 0);
  fillHeader(h);
  // reset(true) restores the texts, Typ and changed flag, but keeps Anz, PARmin and PARmax.
  h.reset(true);
  expectResetFields(h);
  EXPECT_EQ(h.Anz, 3);
  EXPECT_EQ(h.PARmin, -129);
  EXPECT_EQ(h.PARmax, 40000);
}

TEST(THeaderTest, SaveWritesGoldenBytesAndClearsChanged) {
  THeader h;
  fillHeader(h);
  MemoryStream s;
  h.saveToStream(s);
  EXPECT_EQ(s.bytes(), goldenHeader());
  EXPECT_FALSE(h.changed);
}

TEST(THeaderTest, LoadReadsExactlyTheHeaderItems) {
  Bytes b = goldenHeader();
  b.push_back(0x99);  // whatever follows stays unread
  MemoryStream s(b);
  THeader h;
  h.changed = true;
  // Load clears changed and stops right after the settings item.
  h.loadFromStream(s);
  EXPECT_EQ(s.position(), static_cast<std::int64_t>(goldenHeader().size()));
  EXPECT_EQ(h.Typ, RecordTyp::IC);
  EXPECT_EQ(h.Anz, 3);
  EXPECT_EQ(h.PARmin, -129);
  EXPECT_EQ(h.PARmax, 40000);
  EXPECT_EQ(h.Date, u"01.02.10");
  EXPECT_EQ(h.Time, u"12:00:00");
  EXPECT_EQ(h.Comment, u"test");
  EXPECT_EQ(h.Settings, u", ff1.250");
  EXPECT_FALSE(h.changed);
}

TEST(THeaderTest, CommentWithoutMarkerHasNoSettingsItem) {
  // Typ 0 as a raw byte, then Anz, PARmin and PARmax as vaInt8 zeros.
  Bytes b = {0, 2, 0, 2, 0, 2, 0};
  appendShortString(b, "01.02.10");
  appendShortString(b, "12:00:00");
  appendShortString(b, "plain");
  append(b, {2, 7});  // the next item belongs to whoever reads on
  MemoryStream s(b);
  THeader h;
  h.Settings = u"old";
  // The comment has no marker, so no settings item is read and Settings is emptied.
  h.loadFromStream(s);
  EXPECT_EQ(h.Comment, u"plain");
  EXPECT_EQ(h.Settings, u"");
  // The trailing two-byte item is left for the next reader.
  EXPECT_EQ(s.position(), static_cast<std::int64_t>(b.size()) - 2);
}

TEST(THeaderTest, MarkerAnywhereDropsTheLastFourCharacters) {
  Bytes b = {0, 2, 0, 2, 0, 2, 0};
  appendShortString(b, "d");
  appendShortString(b, "t");
  // Whenever the marker appears anywhere, load cuts the last four characters: "ab_wS_cdef" becomes
  // "ab_wS_". The settings item is then read.
  appendShortString(b, "ab_wS_cdef");
  appendShortString(b, "settings");
  MemoryStream s(b);
  THeader h;
  h.loadFromStream(s);
  EXPECT_EQ(h.Comment, u"ab_wS_");
  EXPECT_EQ(h.Settings, u"settings");
}

TEST(THeaderTest, RoundTripOfEveryStringForm) {
  THeader h;
  fillHeader(h);
  h.Typ = static_cast<RecordTyp>(200);  // a loaded Typ is not range-checked
  h.Comment = u"Bl\u00e4tter \u6f22";
  h.Settings = UString(300, u'x');  // above 255 bytes: vaLString
  h.Date = u"";
  // INT32_MIN as Anz must survive the round trip.
  h.Anz = -2147483647 - 1;
  MemoryStream s;
  h.saveToStream(s);
  s.seek(0);
  THeader back;
  back.loadFromStream(s);
  // The whole stream is consumed.
  EXPECT_EQ(s.position(), s.size());
  EXPECT_EQ(static_cast<int>(back.Typ), 200);
  // A Typ outside the named values gives three blanks.
  EXPECT_EQ(back.TypStr(), u"   ");
  EXPECT_EQ(back.Comment, h.Comment);
  EXPECT_EQ(back.Settings, h.Settings);
  EXPECT_EQ(back.Date, u"");
  EXPECT_EQ(back.Anz, h.Anz);
}

TEST(THeaderTest, LoadFailuresKeepWhatWasRead) {
  struct Case {
    const char* name;
    std::size_t cut;      // bytes of the golden header kept
    int patchAt;          // -1: none
    std::uint8_t patch;
    const char* failure;
    const char16_t* date;     // Date afterwards
    const char16_t* comment;  // Comment afterwards
  };
  // Golden layout: Typ 1 byte, Anz 2, PARmin 3 and PARmax 5 make 11 bytes. Date adds 10 (21), Time
  // 10 (31) and Comment 10 (41). So cut 8 ends inside PARmax, cut 25 ends inside Time after Date
  // is read, byte 1 is Anz's tag, and cut 41 ends right after the comment with its marker.
  const Case cases[] = {
      {"empty stream", 0, -1, 0, "EReadError: Stream-Lesefehler", u"01JAN2010", u""},
      {"ends inside PARmax", 8, -1, 0, "EReadError: Stream-Lesefehler", u"01JAN2010", u""},
      {"ends inside Time", 25, -1, 0, "EReadError: Stream-Lesefehler", u"01.02.10", u""},
      {"bad type of Anz", 100, 1, 9, "EReadError: Ungültiger Eigenschaftswert", u"01JAN2010", u""},
      {"no settings item", 41, -1, 0, "EReadError: Stream-Lesefehler", u"01.02.10", u"test"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = goldenHeader();
    b.resize(std::min(c.cut, b.size()));
    if (c.patchAt >= 0) b[static_cast<std::size_t>(c.patchAt)] = c.patch;
    MemoryStream s(b);
    THeader h;
    h.Comment = u"earlier";
    // Load resets the header first, so "earlier" is gone in every case. Fields read before the
    // failure keep their loaded values, and the rest keep the reset defaults.
    EXPECT_EQ(failureOf([&] { h.loadFromStream(s); }), c.failure);
    EXPECT_EQ(h.Date, c.date);
    EXPECT_EQ(h.Comment, c.comment);
  }
}

TEST(THeaderTest, TypStr) {
  // Only LC, IC and ICR have a text. Every other Typ gives blanks.
  const std::pair<RecordTyp, const char16_t*> cases[] = {
      {RecordTyp::LC, u"LC "},      {RecordTyp::IC, u"IC "},      {RecordTyp::ICR, u"IC+"},
      {RecordTyp::MAN, u"   "},     {RecordTyp::UNKNOWN, u"   "}, {RecordTyp::ASP, u"   "},
      {RecordTyp::TRUN, u"   "},    {RecordTyp::Taver, u"   "},
  };
  THeader h;
  for (const auto& [typ, text] : cases) {
    h.Typ = typ;
    EXPECT_EQ(h.TypStr(), text) << static_cast<int>(typ);
  }
}

TEST(THeaderTest, SetDateStoresTheDottedFormAndFailsWithoutChange) {
  THeader h;
  // set_Date stores the dotted form and marks the header changed.
  h.set_Date(u"01-FEB-10");
  EXPECT_EQ(h.get_NumDate(), u"01.02.10");
  EXPECT_TRUE(h.hasChanged());
  h.set_Date(u"01FEB2010");
  EXPECT_EQ(h.Date, u"01.02.10");
  // A dotted date with a four-digit year is kept as it is.
  h.set_Date(u"01.02.2010");
  EXPECT_EQ(h.Date, u"01.02.2010");
  h.isStored();
  // A failing set_Date leaves both Date and the changed flag as they were.
  EXPECT_EQ(failureOf([&] { h.set_Date(u"01.02"); }), "ERangeError: Fehler bei Bereichsprüfung");
  EXPECT_EQ(h.Date, u"01.02.2010");
  EXPECT_FALSE(h.hasChanged());
}

TEST(THeaderTest, SetTimeAndSetSettingString) {
  THeader h;
  // set_SettingString does not mark the header changed, but set_time does.
  h.set_SettingString(u"s");
  EXPECT_EQ(h.get_Settings(), u"s");
  EXPECT_FALSE(h.changed);
  h.set_time(u"10:11:12");
  EXPECT_EQ(h.get_time(), u"10:11:12");
  EXPECT_TRUE(h.changed);
  h.setunchanged();
  EXPECT_FALSE(h.changed);
}

TEST(THeaderTest, SetCommentDropsLeadingBlanksOnly) {
  THeader h;
  // Only leading spaces are stripped.
  h.set_Comment(u"   abc");
  EXPECT_EQ(h.get_Comment(), u"abc");
  EXPECT_TRUE(h.hasChanged());
  h.isStored();
  // Setting the same comment again does not mark the header changed.
  h.set_Comment(u"abc");
  EXPECT_FALSE(h.hasChanged());
  // A tab is not stripped, and the trailing blank stays.
  h.set_Comment(u"\tabc ");
  EXPECT_EQ(h.Comment, u"\tabc ");
  EXPECT_TRUE(h.hasChanged());
  // A comment of only spaces becomes empty.
  h.set_Comment(u"    ");
  EXPECT_EQ(h.Comment, u"");
}

TEST(THeaderTest, AlphaDate) {
  THeader h;
  EXPECT_EQ(h.get_AlphaDate(), u"01JAN2010");
  h.Date = u"15.07.99";
  // Two-digit years map 99 to 1999 and 50 to 2050. Month 13 falls back to JAN.
  EXPECT_EQ(h.get_AlphaDate(), u"15JUL1999");
  h.Date = u"15.07.50";
  EXPECT_EQ(h.get_AlphaDate(), u"15JUL2050");
  h.Date = u"01.13.10";
  EXPECT_EQ(h.get_AlphaDate(), u"01JAN2010");
}

TEST(THeaderTest, GetDateTime) {
  struct Case {
    const char16_t* date;
    const char16_t* time;
    double value;  // NaN: EConvertError expected
    const char* failure;
  };
  // 40210.5 is day 40210 plus half a day. The default 01JAN2010 gives 40179, 31 days earlier.
  const double noon = 40210.5;  // 2010-02-01 12:00
  // A garbage date is first turned into the dotted form 'ga.01.' and fails there. A dotted time is
  // rejected as a time.
  const Case cases[] = {
      {u"01.02.10", u"12:00:00", noon, ""},
      {u"01.02.2010", u"12:00", noon, ""},
      {u"01FEB2010", u"12:00:00", noon, ""},     // alpha form: second parse
      {u"01-FEB-10", u"12:00:00", noon, ""},     // dashed form: second parse
      {u"01JAN2010", u"00:00:00", 40179.0, ""},  // the reset default
      {u"01.13.2010", u"12:00:00", 0, "EConvertError: '01.13.2010' ist kein gültiges Datum"},
      {u"garbage", u"12:00:00", 0, "EConvertError: 'ga.01.' ist kein gültiges Datum"},
      {u"01.02.10", u"12.00.00", 0, "EConvertError: '12.00.00' ist keine gültige Zeit"},
  };
  THeader h;
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.date));
    h.Date = c.date;
    h.Time = c.time;
    // An empty failure text means a value is expected instead.
    if (*c.failure) {
      EXPECT_EQ(failureOf([&] { h.get_DateTime(2026); }), c.failure);
    } else {
      EXPECT_DOUBLE_EQ(h.get_DateTime(2026), c.value);
    }
  }
}

TEST(THeaderTest, CopyToCopiesTheBaseFields) {
  THeader a;
  fillHeader(a);
  THeader b;
  // copyTo copies every base field and the changed flag.
  a.copyTo(b);
  EXPECT_EQ(b.Typ, RecordTyp::IC);
  EXPECT_EQ(b.Anz, 3);
  EXPECT_EQ(b.PARmin, -129);
  EXPECT_EQ(b.PARmax, 40000);
  EXPECT_EQ(b.Date, a.Date);
  EXPECT_EQ(b.Time, a.Time);
  EXPECT_EQ(b.Comment, a.Comment);
  EXPECT_EQ(b.Settings, a.Settings);
  EXPECT_TRUE(b.changed);
}

}  // namespace
}  // namespace zdl
