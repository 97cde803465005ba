// Tests of TFRptSet: appending and growth, record access, newSet with and
// without the first record, PAR range, record times, copyTo2 and ownership.
#include "report/TFRptSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "support/Failure.h"

namespace zdl {
namespace {

using test::failureOf;

// failureOf returns the exception class name and message joined like this for every range failure
// below.
const char* const kRangeFailure = "ERangeError: Fehler bei Bereichsprüfung";

// A record with a PAR value that counts its own destruction.
class CountedRecord : public TFldat {
 public:
  // With a null counter the destruction is not counted.
  CountedRecord(std::int32_t par, int* released) : par_(par), released_(released) {}
  ~CountedRecord() override {
    if (released_) ++*released_;
  }
  std::int32_t PAR() const override { return par_; }

 private:
  std::int32_t par_;
  int* released_;
};

// Shared ownership lets a test keep a raw pointer to a record that the set also holds.
std::shared_ptr<TFldat> record(std::int32_t par = 0, int* released = nullptr) {
  return std::make_shared<CountedRecord>(par, released);
}

// A plain record carrying only a Date and Time, for time().
std::shared_ptr<TFldat> stamped(const char16_t* date, const char16_t* time) {
  auto r = record();
  r->Date = date;
  r->Time = time;
  return r;
}

TEST(TFRptSetTest, AppendAndGetFldata) {
  THeader h;
  TFRptSet set;
  // A new set holds 1000 empty slots before any append.
  EXPECT_EQ(set.FlMax, 1000);
  EXPECT_EQ(set.Fl.size(), 1000u);
  // newSet attaches h. Each append raises h.Anz, and Anzahl reads that count.
  set.newSet(&h, TsetTyp::OfflineSet, false);
  std::vector<TFldat*> added;
  for (int k = 0; k < 3; ++k) {
    auto r = record(k);
    added.push_back(r.get());
    set.append(std::move(r));
  }
  EXPECT_EQ(set.Anzahl(), 3);
  EXPECT_EQ(h.Anz, 3);
  // get_Fldata is one-based: index 1 is the first record appended.
  EXPECT_EQ(set.get_Fldata(1), added[0]);
  EXPECT_EQ(set.get_Fldata(3), added[2]);
  // An index past the count but inside the array gives null. Indexes 0 and below fail the range
  // check.
  EXPECT_EQ(set.get_Fldata(4), nullptr);
  for (int i : {0, -1}) EXPECT_EQ(failureOf([&] { set.get_Fldata(i); }), kRangeFailure);
  set.append(std::make_unique<CountedRecord>(9, nullptr));  // a unique_ptr hands over too
  EXPECT_EQ(set.get_Fldata(4)->PAR(), 9);
}

TEST(TFRptSetTest, The1001stAppendGrowsByOneThousand) {
  THeader h;
  TFRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  std::vector<TFldat*> added;
  for (int k = 0; k < 1000; ++k) {
    auto r = record(k);
    added.push_back(r.get());
    set.append(std::move(r));
  }
  EXPECT_EQ(set.FlMax, 1000);
  // The 1001st append grows the array by 1000 and keeps the earlier records in their slots.
  set.append(record(1000));
  EXPECT_EQ(set.FlMax, 2000);
  EXPECT_EQ(set.Fl.size(), 2000u);
  EXPECT_EQ(set.Anzahl(), 1001);
  for (int k = 0; k < 1000; ++k) ASSERT_EQ(set.get_Fldata(k + 1), added[static_cast<std::size_t>(k)]);
  EXPECT_EQ(set.get_Fldata(1001)->PAR(), 1000);
}

TEST(TFRptSetTest, NewSetKeepsOnlyTheFirstRecordWithKeepFoFm) {
  THeader h;
  int released = 0;
  TFRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  for (int k = 1; k <= 5; ++k) set.append(record(k, &released));
  TFldat* first = set.get_Fldata(1);
  set.newMarker(1, u"m");
  // With keepFoFm the first record stays and the other four are released. Markers are cleared as
  // well.
  set.newSet(&h, TsetTyp::OfflineSet, true);
  EXPECT_EQ(released, 4);
  EXPECT_EQ(set.Anzahl(), 1);
  EXPECT_EQ(set.get_Fldata(1), first);
  EXPECT_EQ(set.MarkCount(), 0);
  set.append(record(6, &released));
  EXPECT_EQ(set.get_Fldata(2)->PAR(), 6);
  // Without keepFoFm all records go: the earlier 4 plus these 2 make 6.
  set.newSet(&h, TsetTyp::OfflineSet, false);
  EXPECT_EQ(released, 6);
  EXPECT_EQ(set.Anzahl(), 0);
}

TEST(TFRptSetTest, MaxAndMinPar) {
  THeader h;
  TFRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  // An empty set reports 0 for both, not extreme sentinel values.
  EXPECT_EQ(set.MaxPAR(), 0);
  EXPECT_EQ(set.MinPAR(), 0);
  set.append(record(-3));
  EXPECT_EQ(set.MaxPAR(), -3);
  EXPECT_EQ(set.MinPAR(), -3);
  set.append(record(12));
  set.append(record(5));
  EXPECT_EQ(set.MaxPAR(), 12);
  EXPECT_EQ(set.MinPAR(), -3);
  TFRptSet headless;
  // A set with no header also reports 0.
  EXPECT_EQ(headless.MaxPAR(), 0);
}

TEST(TFRptSetTest, TimeOfRecordsFromTheHeadersStart) {
  THeader h;
  h.Date = u"01.02.10";
  h.Time = u"12:00:00";
  TFRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  set.append(stamped(u"01.02.10", u"12:01:00"));
  set.append(stamped(u"01.02.10", u"11:59:00"));  // before the start
  set.append(stamped(u"02FEB2010", u"12:00:00"));  // alpha form, a day later
  set.append(stamped(u"01.02.10", u"noon"));
  // time gives seconds since the header's Date and Time: 12:01 minus 12:00 is 60.
  EXPECT_NEAR(set.time(1), 60.0, 1e-4);
  // A record before the start reads 0 rather than -60.
  EXPECT_EQ(set.time(2), 0.0);
  // An alpha-form date a day later gives 86400.
  EXPECT_NEAR(set.time(3), 86400.0, 1e-4);
  // Indexes outside 1..Anzahl give 0 without failing.
  EXPECT_EQ(set.time(0), 0.0);
  EXPECT_EQ(set.time(5), 0.0);
  // An unparseable time fails with EConvertError, quoting the dotted date and the time joined by a
  // blank.
  EXPECT_EQ(failureOf([&] { set.time(4); }),
            "EConvertError: '01.02.10 noon' ist kein gültiger Zeitpunkt");
  h.Date = u"01";
  // A header date that cannot be made dotted fails the range check.
  EXPECT_EQ(failureOf([&] { set.time(1); }), kRangeFailure);
}

TEST(TFRptSetTest, CopyTo2SharesHeaderAndRecords) {
  THeader h;
  THeader other;
  int released = 0;
  TFRptSet source;
  source.newSet(&h, TsetTyp::OfflineSet, false);
  for (int k = 1; k <= 3; ++k) source.append(record(k, &released));
  {
    TFRptSet dest;
    dest.newSet(&other, TsetTyp::OnlineSet, false);
    dest.append(record(99, &released));
    // copyTo2 releases dest's own record, gives dest the source header pointer and offline kind,
    // and shares the three records.
    source.copyTo2(dest);
    EXPECT_EQ(released, 1);  // dest's own earlier record
    EXPECT_EQ(dest.get_Header(), &h);
    EXPECT_FALSE(dest.isOnlineSet());
    EXPECT_EQ(h.Anz, 3);
    EXPECT_EQ(source.Anzahl(), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(dest.get_Fldata(i), source.get_Fldata(i));
    // A second copy into a set that already shares the records is harmless.
    source.copyTo2(dest);
    // The repeat copy releases nothing and leaves h.Anz at 3.
    EXPECT_EQ(released, 1);
    EXPECT_EQ(h.Anz, 3);
  }
  EXPECT_EQ(released, 1);  // the records live on in source
  // Copying a set into itself keeps all three records.
  source.copyTo2(source);
  EXPECT_EQ(source.Anzahl(), 3);
  EXPECT_EQ(source.get_Fldata(3)->PAR(), 3);
  EXPECT_EQ(released, 1);
}

TEST(TFRptSetTest, DestroyingSetsReleasesEveryRecordOnce) {
  int released = 0;
  THeader h;
  {
    TFRptSet a;
    TFRptSet b;
    a.newSet(&h, TsetTyp::OfflineSet, false);
    for (int k = 0; k < 5; ++k) a.append(record(k, &released));
    // a and b share five records. Leaving the scope must release each exactly once: 5, not 10.
    a.copyTo2(b);
  }
  EXPECT_EQ(released, 5);
}

TEST(TFRptSetTest, CountsTheSetCannotHoldAreRangeFailures) {
  TFRptSet set;
  EXPECT_EQ(failureOf([&] { set.append(record()); }), kRangeFailure);  // no header

  THeader h;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  set.append(record(1));
  h.Anz = 5000;  // e.g. the header was loaded again behind the set's back
  EXPECT_EQ(set.get_Fldata(2), nullptr);  // an empty slot within the array
  // 3000 lies beyond the 1000 slots, so the range check fails.
  EXPECT_EQ(failureOf([&] { set.get_Fldata(3000); }), kRangeFailure);
  // Appending at count 5000, past FlMax, fails instead of growing the array.
  EXPECT_EQ(failureOf([&] { set.append(record()); }), kRangeFailure);
  EXPECT_EQ(set.FlMax, 1000);  // the failed append changed nothing
  EXPECT_EQ(h.Anz, 5000);
  // MaxPAR and copyTo2 walk the header count, which runs past the array, so both fail.
  EXPECT_EQ(failureOf([&] { set.MaxPAR(); }), kRangeFailure);
  TFRptSet dest;
  EXPECT_EQ(failureOf([&] { set.copyTo2(dest); }), kRangeFailure);
  // With a negative count, append fails and index 1 is past the count, so it reads null.
  h.Anz = -1;
  EXPECT_EQ(failureOf([&] { set.append(record()); }), kRangeFailure);
  EXPECT_EQ(set.get_Fldata(1), nullptr);
  h.Anz = 1;
  EXPECT_EQ(set.get_Fldata(1)->PAR(), 1);
  // apply_F_Factor is abstract at this level.
  EXPECT_EQ(failureOf([&] { set.apply_F_Factor(1.0); }), "EAbstractError: Abstrakter Fehler");
}

}  // namespace
}  // namespace zdl
