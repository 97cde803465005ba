// Tests of TKineticHeader: defaults, its two stream items after the THeader
// part (golden bytes, exact positions), file name fields and copyTo.
#include "report/TKineticHeader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "stream/MemoryStream.h"
#include "support/Failure.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::failureOf;

void appendShortString(Bytes& b, const std::string& s) {
  b.push_back(6);
  b.push_back(static_cast<std::uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

// The whole kinetic header part of a header with Typ ICR, Anz 2, PARmin 0,
// PARmax 1200, the default date and time, comment "leaf", empty settings,
// log_tau 300 and t_Faktor 5.
Bytes goldenKinetic() {
  Bytes b = {
      2,              // Typ ICR, raw byte
      2, 2,           // Anz 2, vaInt8
      2, 0,           // PARmin 0
      3, 0xB0, 0x04,  // PARmax 1200, vaInt16
  };
  appendShortString(b, "01JAN2010");
  appendShortString(b, "00:00:00");
  appendShortString(b, "leaf_wS_");
  b.insert(b.end(), {18, 0, 0, 0, 0});  // empty settings: vaWString of length 0
  b.insert(b.end(), {3, 0x2C, 0x01});   // log_tau 300, vaInt16
  b.push_back(5);                       // t_Faktor, raw byte
  return b;
}

// A header of a class below TKineticHeader, following the construction rule.
class DerivedHeader : public TKineticHeader {
 public:
  DerivedHeader() { reset(false); }
  void reset(bool keepFoFm) override {
    TKineticHeader::reset(keepFoFm);
    lastKeep = keepFoFm;
    ++resets;
  }
  int resets = 0;
  bool lastKeep = true;
};

TEST(TKineticHeaderTest, ConstructionAndReset) {
  TKineticHeader h;
  EXPECT_EQ(h.log_tau, 7);
  EXPECT_EQ(h.t_Faktor, 1);
  EXPECT_EQ(h.ML, 0);
  EXPECT_EQ(h.Typ, RecordTyp::UNKNOWN);
  EXPECT_EQ(h.Date, u"01JAN2010");
  EXPECT_TRUE(h.Fname.empty() && h.Fpath.empty() && h.PARListFname.empty());

  h.log_tau = 1;
  h.t_Faktor = 9;
  h.ML = 4;
  h.PARListFname = u"par.txt";
  h.set_Fname(u"/data/", u"leaf");
  h.reset(false);
  EXPECT_EQ(h.log_tau, 7);
  EXPECT_EQ(h.t_Faktor, 1);
  EXPECT_EQ(h.ML, 0);
  EXPECT_EQ(h.get_Fname(), u"");
  EXPECT_EQ(h.get_Fpath(), u"/data/");
  EXPECT_EQ(h.PARListFname, u"par.txt");
}

TEST(TKineticHeaderTest, DerivedConstructionEndsWithTheDerivedReset) {
  DerivedHeader h;
  EXPECT_EQ(h.resets, 1);
  EXPECT_FALSE(h.lastKeep);
  EXPECT_EQ(h.log_tau, 7);
  // A load resets through the virtual reset of the most-derived class.
  MemoryStream s(goldenKinetic());
  h.loadFromStream(s);
  EXPECT_EQ(h.resets, 2);
}

TEST(TKineticHeaderTest, SaveWritesGoldenBytes) {
  TKineticHeader h;
  h.Typ = RecordTyp::ICR;
  h.Anz = 2;
  h.PARmax = 1200;
  h.Comment = u"leaf";
  h.log_tau = 300;
  h.t_Faktor = 5;
  h.ML = 77;  // not stored
  h.set_Fname(u"/x/", u"y");
  MemoryStream s;
  h.saveToStream(s);
  EXPECT_EQ(s.bytes(), goldenKinetic());
}

TEST(TKineticHeaderTest, LoadStopsRightAfterTFaktor) {
  Bytes b = goldenKinetic();
  b.push_back(0xEE);
  MemoryStream s(b);
  TKineticHeader h;
  h.ML = 5;
  h.set_Fname(u"/data/", u"old");
  h.loadFromStream(s);
  EXPECT_EQ(s.position(), static_cast<std::int64_t>(b.size()) - 1);
  EXPECT_EQ(h.Typ, RecordTyp::ICR);
  EXPECT_EQ(h.Anz, 2);
  EXPECT_EQ(h.PARmax, 1200);
  EXPECT_EQ(h.Comment, u"leaf");
  EXPECT_EQ(h.Settings, u"");
  EXPECT_EQ(h.log_tau, 300);
  EXPECT_EQ(h.t_Faktor, 5);
  EXPECT_EQ(h.ML, 0);
  EXPECT_EQ(h.Fname, u"");  // emptied by the load's reset ...
  EXPECT_EQ(h.Fpath, u"/data/");  // ... Fpath kept until set_Fname
  EXPECT_FALSE(h.hasChanged());
}

TEST(TKineticHeaderTest, MarkerlessCommentIsFollowedByLogTau) {
  Bytes b = {0, 2, 1, 2, 0, 2, 0};
  appendShortString(b, "01.02.10");
  appendShortString(b, "08:00:00");
  appendShortString(b, "old file");
  b.insert(b.end(), {2, 9, 3});  // log_tau 9, t_Faktor 3
  MemoryStream s(b);
  TKineticHeader h;
  h.loadFromStream(s);
  EXPECT_EQ(h.Comment, u"old file");
  EXPECT_EQ(h.Settings, u"");
  EXPECT_EQ(h.log_tau, 9);
  EXPECT_EQ(h.t_Faktor, 3);
  EXPECT_EQ(s.position(), s.size());
}

TEST(TKineticHeaderTest, RoundTripAndTruncation) {
  TKineticHeader h;
  h.Anz = 650;
  h.PARmin = -5;
  h.PARmax = 2000;
  h.set_Date(u"15JUL1999");
  h.set_time(u"23:59:59");
  h.set_Comment(u"  Probe \u00fc");
  h.set_SettingString(u", ff1.250, fmf0.800");
  h.log_tau = -70000;
  h.t_Faktor = 255;
  MemoryStream s;
  h.saveToStream(s);
  const Bytes saved = s.bytes();
  s.seek(0);
  TKineticHeader back;
  back.loadFromStream(s);
  EXPECT_EQ(s.position(), s.size());
  EXPECT_EQ(back.Anz, 650);
  EXPECT_EQ(back.PARmin, -5);
  EXPECT_EQ(back.Date, u"15.07.99");
  EXPECT_EQ(back.Time, u"23:59:59");
  EXPECT_EQ(back.Comment, u"Probe \u00fc");
  EXPECT_EQ(back.Settings, u", ff1.250, fmf0.800");
  EXPECT_EQ(back.log_tau, -70000);
  EXPECT_EQ(back.t_Faktor, 255);

  for (std::size_t cut : {saved.size() - 1, saved.size() - 3}) {
    MemoryStream shortStream(Bytes(saved.begin(), saved.begin() + static_cast<long>(cut)));
    TKineticHeader t;
    EXPECT_EQ(failureOf([&] { t.loadFromStream(shortStream); }), "EReadError: Stream-Lesefehler");
  }
}

TEST(TKineticHeaderTest, CopyToAddsOnlyML) {
  TKineticHeader a;
  a.Anz = 4;
  a.ML = 12;
  a.log_tau = 99;
  a.set_Fname(u"/p/", u"n");
  TKineticHeader b;
  a.copyTo(b);
  EXPECT_EQ(b.Anz, 4);
  EXPECT_EQ(b.ML, 12);
  EXPECT_EQ(b.log_tau, 7);
  EXPECT_EQ(b.Fname, u"");
  THeader plain;
  a.copyTo(plain);  // no ML there: only the base part
  EXPECT_EQ(plain.Anz, 4);
}

}  // namespace
}  // namespace zdl
