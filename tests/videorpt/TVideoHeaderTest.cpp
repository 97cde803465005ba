// Tests of TVideoHeader: round trips of both frame variants through its own
// save operations, exact stream positions, the Settings factors, reset and
// the failures of short data and values too wide for 8 bits.
#include "videorpt/TVideoHeader.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "report/TKineticHeader.h"
#include "stream/MemoryStream.h"
#include "support/Failure.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::failureOf;

// A frame whose pixels follow a pattern below limit, with value 307,200 set
// to carried.
pbildfeld patternFrame(unsigned seed, unsigned limit, std::uint16_t carried) {
  pbildfeld f = newBildfeld();
  for (std::size_t n = 0; n < kFramePixels; ++n)
    f[n] = static_cast<std::uint16_t>((n * 7 + seed * 131) % limit);
  f[kFramePixels] = carried;
  return f;
}

// A header with every stored field set away from its default.
void fillFields(TKineticHeader& h) {
  h.Typ = RecordTyp::ICR;
  h.Anz = 3;
  h.PARmin = 10;
  h.PARmax = 1200;
  h.set_Date(u"15.07.99");
  h.set_time(u"12:34:56");
  h.set_Comment(u"Blatt 3");
  h.set_SettingString(u"gain 4, ff1.250, fmf0.800");
  h.log_tau = 300;
  h.t_Faktor = 5;
}

// Bytes the kinetic header part of fillFields takes on a stream.
std::int64_t kineticItemBytes() {
  TKineticHeader h;
  fillFields(h);
  MemoryStream s;
  h.saveToStream(s);
  return s.size();
}

void expectFields(const TVideoHeader& h) {
  EXPECT_EQ(h.Typ, RecordTyp::ICR);
  EXPECT_EQ(h.Anz, 3);
  EXPECT_EQ(h.PARmin, 10);
  EXPECT_EQ(h.PARmax, 1200);
  EXPECT_EQ(h.Date, u"15.07.99");
  EXPECT_EQ(h.Time, u"12:34:56");
  EXPECT_EQ(h.Comment, u"Blatt 3");
  EXPECT_EQ(h.Settings, u"gain 4, ff1.250, fmf0.800");
  EXPECT_EQ(h.log_tau, 300);
  EXPECT_EQ(h.t_Faktor, 5);
  EXPECT_DOUBLE_EQ(h.savedFo_Factor, 1.25);
  EXPECT_DOUBLE_EQ(h.savedFm_Factor, 0.8);
}

std::vector<pbildfeld TVideoHeader::*> frameMembers() {
  return {&TVideoHeader::FoFrame, &TVideoHeader::FmFrame, &TVideoHeader::IRFrame,
          &TVideoHeader::RedFrame};
}

// Number of positions where the first count values of a and b differ.
std::size_t differences(const pbildfeld& a, const pbildfeld& b, std::size_t count) {
  std::size_t d = 0;
  for (std::size_t n = 0; n < count; ++n) d += a[n] != b[n];
  return d;
}

TEST(TVideoHeaderTest, NewHeaderHasNoFramesFactorsOneAndEmptySlots) {
  TVideoHeader h;
  for (auto m : frameMembers()) EXPECT_EQ(h.*m, nullptr);
  EXPECT_EQ(h.savedFoFrame, nullptr);
  EXPECT_EQ(h.savedFmFrame, nullptr);
  EXPECT_EQ(h.savedFo_Factor, 1.0);
  EXPECT_EQ(h.savedFm_Factor, 1.0);
  for (int k = 0; k <= 100; ++k) EXPECT_EQ(h.Fo[k] + h.Fm[k], 0.0) << k;
  EXPECT_EQ(h.Date, u"01JAN2010");
  EXPECT_EQ(h.Anz, 0);
}

TEST(TVideoHeaderTest, SixteenBitRoundTripCarriesEveryFieldAndValue307200) {
  TVideoHeader h;
  fillFields(h);
  unsigned seed = 1;
  for (auto m : frameMembers()) h.*m = patternFrame(seed++, 1024, 0xBEEF);
  h.RedFrame[kFramePixels] = 65535;

  MemoryStream s;
  h.saveToStream(s);
  const std::int64_t end = kineticItemBytes() + 4 * 614402;
  ASSERT_EQ(s.size(), end);
  s.bytes().insert(s.bytes().end(), {0xAA, 0xBB});  // a record would follow here

  s.seek(0);
  TVideoHeader loaded;
  loaded.loadFromStream(s);
  EXPECT_EQ(s.position(), end);
  expectFields(loaded);
  for (auto m : frameMembers()) {
    ASSERT_NE(loaded.*m, nullptr);
    EXPECT_EQ(differences(loaded.*m, h.*m, kFrameStoredValues), 0u);
  }
  EXPECT_EQ(loaded.FoFrame[kFramePixels], 0xBEEF);
  EXPECT_EQ(loaded.RedFrame[kFramePixels], 65535);
  // Values beyond the stored ones are not part of the layout.
  EXPECT_EQ(loaded.FoFrame[kFrameStoredValues], 0);
  // The frame bytes are little-endian values right behind the items.
  const auto& b = s.bytes();
  const std::size_t fo = static_cast<std::size_t>(kineticItemBytes());
  EXPECT_EQ(b[fo + 2 * 5], h.FoFrame[5] & 0xFF);
  EXPECT_EQ(b[fo + 2 * 5 + 1], h.FoFrame[5] >> 8);
  EXPECT_EQ(b[fo + 2 * kFramePixels], 0xEF);
  EXPECT_EQ(b[fo + 2 * kFramePixels + 1], 0xBE);
}

TEST(TVideoHeaderTest, EightBitRoundTripWidensWithoutScalingAndLeavesValue307200) {
  TVideoHeader h;
  fillFields(h);
  unsigned seed = 1;
  for (auto m : frameMembers()) h.*m = patternFrame(seed++, 256, 0xBEEF);
  h.FmFrame[1234] = 200;

  MemoryStream s;
  h.saveToStream8(s);
  const std::int64_t items = kineticItemBytes();
  const std::int64_t end = items + 4 * 307201;
  ASSERT_EQ(s.size(), end);
  // The stored pixel byte is the value itself; the pad byte is 0.
  const auto& b = s.bytes();
  EXPECT_EQ(b[static_cast<std::size_t>(items) + 307201 + 1234], 200);
  EXPECT_EQ(b[static_cast<std::size_t>(items) + 307200], 0);
  s.bytes().insert(s.bytes().end(), {0xAA, 0xBB});

  s.seek(0);
  TVideoHeader loaded;
  loaded.loadFromStream8(s);
  EXPECT_EQ(s.position(), end);
  expectFields(loaded);
  for (auto m : frameMembers()) {
    ASSERT_NE(loaded.*m, nullptr);
    EXPECT_EQ(differences(loaded.*m, h.*m, kFramePixels), 0u);
    // The 8-bit layout does not set it; the load allocated the frame anew.
    EXPECT_EQ((loaded.*m)[kFramePixels], 0);
  }
  EXPECT_EQ(loaded.FmFrame[1234], 200);
}

TEST(TVideoHeaderTest, SaveAllocatesAbsentFramesAndWritesThemAsZeros) {
  for (bool eightBit : {false, true}) {
    SCOPED_TRACE(eightBit ? "8-bit" : "16-bit");
    TVideoHeader h;
    MemoryStream s;
    if (eightBit) h.saveToStream8(s);
    else h.saveToStream(s);
    for (auto m : frameMembers()) EXPECT_NE(h.*m, nullptr);
    s.seek(0);
    TVideoHeader loaded;
    if (eightBit) loaded.loadFromStream8(s);
    else loaded.loadFromStream(s);
    EXPECT_EQ(s.position(), s.size());
    for (auto m : frameMembers()) EXPECT_EQ(differences(loaded.*m, newBildfeld(), kFrameStoredValues), 0u);
  }
}

TEST(TVideoHeaderTest, SaveToStream8StopsAtAValueAbove255AfterTheFramesBeforeIt) {
  TVideoHeader h;
  fillFields(h);
  for (auto m : frameMembers()) h.*m = patternFrame(3, 256, 0);
  h.IRFrame[479 * 640 + 639] = 256;
  MemoryStream s;
  EXPECT_EQ(failureOf([&] { h.saveToStream8(s); }), "ERangeError: Fehler bei Bereichsprüfung");
  // Fo and Fm are written; nothing of IR.
  EXPECT_EQ(s.size(), kineticItemBytes() + 2 * 307201);
}

TEST(TVideoHeaderTest, DataEndingInsideAFrameFailsAtOnce) {
  TVideoHeader h;
  fillFields(h);
  for (auto m : frameMembers()) h.*m = patternFrame(2, 256, 0);
  struct Case {
    const char* name;
    bool eightBit;
    std::int64_t cut;  // bytes removed from the end
  };
  const Case cases[] = {
      {"16-bit, last byte of Red missing", false, 1},
      {"16-bit, Red missing", false, 614402},
      {"8-bit, pad byte of Red missing", true, 1},
      {"8-bit, half of Fm missing", true, 2 * 307201 + 150000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream s;
    if (c.eightBit) h.saveToStream8(s);
    else h.saveToStream(s);
    s.bytes().resize(s.bytes().size() - static_cast<std::size_t>(c.cut));
    s.seek(0);
    TVideoHeader loaded;
    EXPECT_EQ(failureOf([&] {
                if (c.eightBit) loaded.loadFromStream8(s);
                else loaded.loadFromStream(s);
              }),
              "EReadError: Stream-Lesefehler");
  }
}

TEST(TVideoHeaderTest, SettingsFactors) {
  struct Case {
    const char16_t* settings;
    double ff;
    double fmf;
  };
  const Case cases[] = {
      {u"", 1.0, 1.0},
      {u"gain 4", 1.0, 1.0},
      {u", ff1.234", 1.234, 1.0},
      {u", ff1.250, fmf0.800", 1.25, 0.8},
      {u", fmf0.800, ff1.250", 1.25, 0.8},
      {u", ff2.5, fmf1.100", 1.0, 1.1},  // "2.5, " is no number
      {u", ff12.500", 12.5, 1.0},        // only "12.50" is read
      {u", ff 1.5", 1.5, 1.0},           // leading blank allowed
      {u", ff-0.5", -0.5, 1.0},
      {u", ff1e2", 100.0, 1.0},
      {u", ff+1.5", 1.5, 1.0},
      {u", ff1e999", HUGE_VAL, 1.0},     // beyond double: infinite, as strtod reads it
      {u", ff-1e99, fmf.5", -1e99, 0.5},
      {u", ffabc, fmf", 1.0, 1.0},
      {u", ff1.5", 1.5, 1.0},            // fewer than five characters at the end
      {u",ff1.500, fmf0.500", 1.0, 0.5},  // no blank before ff: not an entry
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.settings));
    TVideoHeader h;
    h.savedFo_Factor = h.savedFm_Factor = 7.0;
    h.set_SettingString(c.settings);
    EXPECT_DOUBLE_EQ(h.savedFo_Factor, c.ff);
    EXPECT_DOUBLE_EQ(h.savedFm_Factor, c.fmf);
    // The load reads them the same way.
    MemoryStream s;
    h.saveToStream8(s);
    s.seek(0);
    TVideoHeader loaded;
    loaded.loadFromStream8(s);
    EXPECT_DOUBLE_EQ(loaded.savedFo_Factor, c.ff);
    EXPECT_DOUBLE_EQ(loaded.savedFm_Factor, c.fmf);
  }
}

TEST(TVideoHeaderTest, UpdateSettingFactorsReplacesEntriesInPlace) {
  TVideoHeader h;
  h.set_SettingString(u"abc");
  h.update_SettingFactors(0, 0.8);
  EXPECT_EQ(h.Settings, u"abc, fmf0.800");
  // The fields follow only when Settings is read again.
  EXPECT_EQ(h.savedFm_Factor, 1.0);
  h.update_SettingFactors(0, 1.5);
  EXPECT_EQ(h.Settings, u"abc, fmf1.500");
  h.update_SettingFactors(1.25, 0);
  EXPECT_EQ(h.Settings, u"abc, fmf1.500, ff1.250");
  h.update_SettingFactors(0.5, 2);
  EXPECT_EQ(h.Settings, u"abc, fmf2.000, ff0.500");
  h.update_SettingFactors(0, 0);
  EXPECT_EQ(h.Settings, u"abc, fmf2.000, ff0.500");
  h.set_SettingString(h.Settings);
  EXPECT_DOUBLE_EQ(h.savedFo_Factor, 0.5);
  EXPECT_DOUBLE_EQ(h.savedFm_Factor, 2.0);

  TVideoHeader wide;
  wide.update_SettingFactors(12.5, 0);
  EXPECT_EQ(wide.Settings, u", ff12.500");
}

TEST(TVideoHeaderTest, ResetKeepsOrDropsFramesSlotsAndFactors) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "keepFoFm" : "full reset");
    TVideoHeader h;
    fillFields(h);
    for (auto m : frameMembers()) h.*m = patternFrame(1, 256, 0);
    h.savedFoFrame = newBildfeld();
    h.savedFmFrame = newBildfeld();
    h.Fo[0] = 10;
    h.Fm[100] = 20;
    h.reset(keep);
    // The base fields go back to their defaults either way.
    EXPECT_EQ(h.Date, u"01JAN2010");
    EXPECT_EQ(h.Comment, u"");
    EXPECT_EQ(h.log_tau, 7);
    for (auto m : frameMembers()) EXPECT_EQ(h.*m != nullptr, keep);
    EXPECT_EQ(h.savedFoFrame != nullptr, keep);
    EXPECT_EQ(h.savedFmFrame != nullptr, keep);
    EXPECT_EQ(h.Fo[0], keep ? 10 : 0);
    EXPECT_EQ(h.Fm[100], keep ? 20 : 0);
    EXPECT_DOUBLE_EQ(h.savedFo_Factor, keep ? 1.25 : 1.0);
    EXPECT_DOUBLE_EQ(h.savedFm_Factor, keep ? 0.8 : 1.0);
  }
}

TEST(TVideoHeaderTest, LoadReplacesFramesAndSlotsOfAnEarlierFile) {
  TVideoHeader h;
  h.FoFrame = patternFrame(1, 256, 0);
  const pbildfeld earlier = h.FoFrame;
  h.Fo[5] = 3;
  h.set_SettingString(u", ff2.000");
  TVideoHeader blank;
  MemoryStream s;
  blank.saveToStream(s);
  s.seek(0);
  h.loadFromStream(s);
  EXPECT_NE(h.FoFrame, earlier);
  EXPECT_EQ(h.FoFrame[0], 0);
  EXPECT_EQ(h.Fo[5], 0);
  EXPECT_EQ(h.savedFo_Factor, 1.0);
}

}  // namespace
}  // namespace zdl
