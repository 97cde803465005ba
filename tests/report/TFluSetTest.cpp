// Tests of TFluSet: header attachment, changed flags, copyTo, the abstract
// factor operations and the marker list with its stored layout.
#include "report/TFluSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "report/TKineticHeader.h"
#include "stream/Extended80.h"
#include "stream/ItemReader.h"
#include "stream/MemoryStream.h"
#include "support/Failure.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::failureOf;

// ProbeHeader records the keepFoFm flag of its latest reset, so a test can see what a set passed
// on. Its constructor resets without keeping.
class ProbeHeader : public THeader {
 public:
  ProbeHeader() { reset(false); }
  void reset(bool keepFoFm) override {
    THeader::reset(keepFoFm);
    lastKeep = keepFoFm;
  }
  bool lastKeep = false;
};

// The marker positions, in list order.
std::vector<double> positions(const TFluSet& set) {
  std::vector<double> p;
  for (const auto& m : set.MarkerList) p.push_back(m->Position);
  return p;
}

TEST(TFluSetTest, ConstructionAndNewSet) {
  TFluSet set;
  // A fresh set has no header, a zero count and online kind, and its times read 0.
  EXPECT_EQ(set.get_Header(), nullptr);
  EXPECT_EQ(set.Anzahl(), 0);
  EXPECT_TRUE(set.isOnlineSet());
  EXPECT_FALSE(set.needsStoring());
  EXPECT_FALSE(set.full());
  EXPECT_EQ(set.time(1), 0.0);
  EXPECT_EQ(set.getStartTS(), 0.0);
  set.reset(true);  // no header: only the flag

  THeader h;
  h.Anz = 9;
  set.newMarker(1.0, u"m");
  set.data_changed = true;
  // keepFoFm cuts h.Anz from 9 to 1, clears data_changed and the markers, and adopts the offline
  // kind.
  set.newSet(&h, TsetTyp::OfflineSet, true);
  EXPECT_EQ(set.get_Header(), &h);
  EXPECT_EQ(h.Anz, 1);
  EXPECT_EQ(set.Anzahl(), 1);
  EXPECT_FALSE(set.isOnlineSet());
  EXPECT_FALSE(set.data_changed);
  EXPECT_EQ(set.MarkCount(), 0);
  // Without keepFoFm the count drops to 0.
  set.newSet(&h, TsetTyp::OnlineSet, false);
  EXPECT_EQ(set.Anzahl(), 0);
}

TEST(TFluSetTest, ResetNeedsStoringAndIsStored) {
  ProbeHeader h;
  TFluSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  // A header change alone makes needsStoring true. isStored clears the header's flag.
  h.set_time(u"01:00:00");
  EXPECT_TRUE(set.needsStoring());
  set.isStored();
  EXPECT_FALSE(h.hasChanged());
  EXPECT_FALSE(set.needsStoring());
  // data_changed alone also makes needsStoring true.
  set.data_changed = true;
  EXPECT_TRUE(set.needsStoring());
  // reset passes keepFoFm on to the header, which resets Time to 00:00:00, and clears
  // data_changed.
  set.reset(true);
  EXPECT_TRUE(h.lastKeep);
  EXPECT_EQ(h.Time, u"00:00:00");
  EXPECT_FALSE(set.data_changed);
}

TEST(TFluSetTest, StartTimeOfTheHeader) {
  THeader h;
  h.Date = u"01FEB2010";
  h.Time = u"06:00:00";
  TFluSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  // 40210.25 is day 40210 plus six hours, a quarter day. The alpha-form date is accepted.
  EXPECT_DOUBLE_EQ(set.getStartTS(), 40210.25);
  h.Time = u"6 Uhr";
  EXPECT_EQ(failureOf([&] { set.getStartTS(); }),
            "EConvertError: '01.02.10 6 Uhr' ist kein gültiger Zeitpunkt");
}

TEST(TFluSetTest, CopyToCopiesHeaderFlagAndKindButNoMarkers) {
  TKineticHeader h1;
  h1.Comment = u"source";
  h1.ML = 3;
  TKineticHeader h2;
  TFluSet a;
  TFluSet b;
  a.newSet(&h1, TsetTyp::OfflineSet, false);
  b.newSet(&h2, TsetTyp::OnlineSet, false);
  a.data_changed = true;
  a.newMarker(1, u"x");
  // copyTo copies the header fields into b's header, including the kinetic ML. It also copies
  // data_changed and the offline kind, but no markers.
  a.copyTo(b);
  EXPECT_EQ(h2.Comment, u"source");
  EXPECT_EQ(h2.ML, 3);
  EXPECT_TRUE(b.data_changed);
  EXPECT_FALSE(b.isOnlineSet());
  EXPECT_EQ(b.MarkCount(), 0);
  TFluSet headless;
  a.copyTo(headless);  // no header to copy into: the rest still happens
  EXPECT_TRUE(headless.data_changed);
}

TEST(TFluSetTest, FactorOperationsAreAbstract) {
  TFluSet set;
  // Both factor operations raise EAbstractError at this level.
  EXPECT_EQ(failureOf([&] { set.apply_Fs_Factor(2.0); }), "EAbstractError: Abstrakter Fehler");
  EXPECT_EQ(failureOf([&] { set.apply_F_Factor(2.0); }), "EAbstractError: Abstrakter Fehler");
}

TEST(TFluSetTest, MarkerAccessAndListIndexFailures) {
  TFluSet set;
  // On an empty list, findMarker fails with index -1.
  EXPECT_EQ(failureOf([&] { set.findMarker(1.0); }),
            "EListError: Listenindex überschreitet das Maximum (-1)");
  set.newMarker(1.0, u"a");
  set.addMarker(std::make_unique<TMarker>(2.0, u"b"));
  // A null marker is not added, so the count stays 2.
  set.addMarker(nullptr);
  EXPECT_EQ(set.MarkCount(), 2);
  EXPECT_EQ(set.UserMarker(1)->getText(), u"b");
  // UserMarker is zero-based, so 2 and -1 lie outside the two markers.
  for (int i : {2, -1}) {
    EXPECT_EQ(failureOf([&] { set.UserMarker(i); }),
              "EListError: Listenindex überschreitet das Maximum (" + std::to_string(i) + ")");
  }
  EXPECT_EQ(set.findMarker(1.0)->getText(), u"a");
  EXPECT_EQ(set.findMarker(5.0)->getText(), u"b");  // none matches: the last
  EXPECT_EQ(set.findMarker(2.0)->getText(), u"b");
}

TEST(TFluSetTest, RemovingMarkers) {
  TFluSet set;
  set.newMarker(1.0, u"first 1.0");
  set.newMarker(2.0, u"2.0");
  set.newMarker(1.0, u"second 1.0");
  set.newMarker(3.0, u"3.0");
  // No marker sits at 7.0, so nothing is removed.
  set.removeMarker(7.0);
  EXPECT_EQ(positions(set), (std::vector<double>{1.0, 2.0, 1.0, 3.0}));
  set.removeMarker(1.0);  // only the later of the two
  EXPECT_EQ(positions(set), (std::vector<double>{1.0, 2.0, 3.0}));
  // The earlier of the two 1.0 markers stays at index 0.
  EXPECT_EQ(set.UserMarker(0)->getText(), u"first 1.0");
  set.deleteLastMArker();
  EXPECT_EQ(positions(set), (std::vector<double>{1.0, 2.0}));
  set.clearMarker();
  EXPECT_EQ(set.MarkCount(), 0);
  set.deleteLastMArker();  // empty: nothing happens
  EXPECT_EQ(set.MarkCount(), 0);
}

TEST(TFluSetTest, SaveMarkerToStreamWritesThreeItemsPerMarker) {
  TFluSet set;
  MemoryStream empty;
  // An empty list writes nothing, not even a count.
  set.saveMarkerToStream(empty);
  EXPECT_EQ(empty.size(), 0);

  set.newMarker(1.0, u"a");
  set.newMarker(-0.5, u"Pulse");
  MemoryStream s;
  set.saveMarkerToStream(s);
  // Per marker, three items are written: the class name string, tag 5 with a ten-byte extended
  // position, then the text string.
  Bytes golden = {6, 7, 'T', 'M', 'a', 'r', 'k', 'e', 'r', 5};  // class name, vaExtended
  const auto one = encodeExtended(1.0);
  golden.insert(golden.end(), one.begin(), one.end());
  golden.insert(golden.end(), {6, 1, 'a'});
  ASSERT_GE(s.bytes().size(), golden.size());
  // Only the first marker's bytes are compared.
  EXPECT_EQ(Bytes(s.bytes().begin(), s.bytes().begin() + static_cast<long>(golden.size())), golden);
  EXPECT_EQ(Bytes(one.begin(), one.end()),
            (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));

  // Read back the way a reader of a marker list does: class name, then the
  // marker's own load; six items in all and nothing after them.
  s.seek(0);
  TFluSet back;
  for (int k = 0; k < 2; ++k) {
    // The class name item is read before the marker's own load.
    EXPECT_EQ(ItemReader(s).readString(), u"TMarker");
    auto m = std::make_unique<TMarker>(0, u"");
    m->loadFromStream(s);
    back.addMarker(std::move(m));
  }
  // The two markers take up the whole stream.
  EXPECT_EQ(s.position(), s.size());
  EXPECT_EQ(positions(back), (std::vector<double>{1.0, -0.5}));
  EXPECT_EQ(back.UserMarker(1)->getText(), u"Pulse");
}

}  // namespace
}  // namespace zdl
