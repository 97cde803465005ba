// Tests of the set's AOI list and masks: adding with the 100 limit, deleting
// and renumbering, clearing, the list box, whole-area and masked AOIs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "videorpt/SignalScale.h"
#include "videorpt/TVideoRptSet.h"
#include "videorpt/VideoScene.h"

namespace zdl {
namespace {

using test::failureOf;
using test::rectangle;
using test::splitFrame;
using test::uniformFrame;

// Fixture over the pixel scale that wires a TVideoRptSet to a list box, so each test can watch
// both the AOI list and what the box shows, and count the box's click notifications in clicks_.
class RangesTest : public test::PixelScaleTest {
 protected:
  RangesTest() {
    // The set fires the box's click with no sender; clicks_ lets the tests check how often a
    // change notifies the box (once per add, once per delete or clear, not at all on
    // deleteLastRange).
    box_.OnClick = [this](void* sender) {
      ++clicks_;
      EXPECT_EQ(sender, nullptr);
    };
  }

  // Header with uniform Fo 200 and Fm 1000.
  void start() {
    header_.FoFrame = uniformFrame(200);
    header_.FmFrame = uniformFrame(1000);
    // Tests that append records call this first; the tests that only handle AOIs work without a
    // header.
    set_.newSet(&header_, TsetTyp::OfflineSet, false);
  }

  // A record with F (split left / right) and a uniform Fm' of 500.
  std::shared_ptr<TVideoFldat_eSP> record(std::uint16_t fLeft, std::uint16_t fRight) {
    auto rec = std::make_shared<TVideoFldat_eSP>();
    rec->data.FoStrFrame = splitFrame(fLeft, fRight);
    rec->data.FmStrFrame = uniformFrame(500);
    return rec;
  }

  // ASSERT_TRUE inside a helper returns only from add, not from the calling test, so a refused add
  // shows as a failure while the test goes on.
  void add(std::unique_ptr<TBereich> B) { ASSERT_TRUE(set_.addRange(B)); }

  std::vector<std::u16string> items() const {
    std::vector<std::u16string> r;
    for (std::int32_t i = 0; i < box_.count(); ++i) r.push_back(box_.item(i));
    return r;
  }

  ListBox box_;
  int clicks_ = 0;
  TVideoHeader header_;
  // Members are built in declaration order, so box_ already exists when set_ takes its address
  // here.
  TVideoRptSet set_{&box_};
};

TEST_F(RangesTest, AddRangeNumbersShowsAndComputes) {
  start();
  // The first AOI lies in the left half (F 300) and the second in the right half (F 100), so slot
  // 0 and slot 1 of the record must differ.
  set_.append(record(300, 100));
  // Reset so that the check below proves addRange itself marks the set changed.
  set_.data_changed = false;
  add(rectangle(0, 0, 9, 9));
  add(rectangle(630, 0, 639, 9));
  EXPECT_EQ(set_.Rangecount(), 2);
  EXPECT_EQ(set_.Bereich(0)->getid(), 1);
  EXPECT_EQ(set_.Bereich(1)->getid(), 2);
  EXPECT_EQ(items(), (std::vector<std::u16string>{u"1", u"2"}));
  EXPECT_TRUE(set_.visibleRange(0));
  EXPECT_TRUE(set_.visibleRange(1));
  EXPECT_EQ(clicks_, 2);
  EXPECT_TRUE(set_.data_changed);
  // The header's slot and every record are computed at once.
  EXPECT_EQ(header_.Fm[1], pixelToSignal(1000));
  EXPECT_EQ(set_.record(1)->data.FoStr[0], pixelToSignal(300));
  EXPECT_EQ(set_.record(1)->data.FoStr[1], pixelToSignal(100));
}

TEST_F(RangesTest, TheHundredFirstAOIStaysWithTheCaller) {
  // One-pixel AOIs fill the list to its limit of 100, numbered 1 to 100.
  for (int k = 0; k < 100; ++k) add(rectangle(k, 0, k, 0));
  auto extra = rectangle(0, 1, 0, 1);
  TBereich* const raw = extra.get();
  // addRange takes the pointer by reference; on refusal it leaves the object with the caller,
  // which the unchanged raw pointer confirms.
  EXPECT_FALSE(set_.addRange(extra));
  EXPECT_EQ(extra.get(), raw);
  EXPECT_EQ(set_.Rangecount(), 100);
  EXPECT_EQ(box_.count(), 100);
  EXPECT_EQ(set_.Bereich(99)->getid(), 100);
  std::unique_ptr<TBereich> none;
  set_.deleteLastRange();
  // Even with a free slot, a null AOI is refused and the count stays at 99.
  EXPECT_FALSE(set_.addRange(none));
  EXPECT_EQ(set_.Rangecount(), 99);
}

TEST_F(RangesTest, DeleteRangeRenumbersAndRecomputes) {
  start();
  set_.append(record(300, 100));
  add(rectangle(0, 0, 9, 9));      // F 300
  add(rectangle(630, 0, 639, 9));  // F 100
  add(rectangle(10, 10, 19, 19));  // F 300
  clicks_ = 0;
  set_.deleteRange(3);  // not a position
  EXPECT_EQ(set_.Rangecount(), 3);
  EXPECT_EQ(clicks_, 0);
  // Deleting the first AOI renumbers the rest from 1, reselects every item and notifies once; the
  // record is recomputed so the former second and third AOIs move to slots 0 and 1.
  set_.deleteRange(0);
  ASSERT_EQ(set_.Rangecount(), 2);
  EXPECT_EQ(set_.Bereich(0)->getid(), 1);
  EXPECT_EQ(set_.Bereich(1)->getid(), 2);
  EXPECT_EQ(items(), (std::vector<std::u16string>{u"1", u"2"}));
  EXPECT_TRUE(box_.selected(0) && box_.selected(1));
  EXPECT_EQ(clicks_, 1);
  const VideoDataRec& d = set_.record(1)->data;
  EXPECT_EQ(d.FoStr[0], pixelToSignal(100));
  EXPECT_EQ(d.FoStr[1], pixelToSignal(300));
  EXPECT_EQ(d.FoStr[2], pixelToSignal(300));  // fell off the end: stale
}

TEST_F(RangesTest, DeleteLastRangeRecomputesNothing) {
  start();
  set_.append(record(300, 100));
  add(rectangle(0, 0, 9, 9));
  add(rectangle(630, 0, 639, 9));
  clicks_ = 0;
  // Unlike deleteRange, removing the last AOI neither notifies nor recomputes: slot 1 still holds
  // F 100.
  set_.deleteLastRange();
  EXPECT_EQ(set_.Rangecount(), 1);
  EXPECT_EQ(items(), (std::vector<std::u16string>{u"1"}));
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(set_.record(1)->data.FoStr[1], pixelToSignal(100));
  set_.deleteLastRange();
  set_.deleteLastRange();  // empty: nothing
  EXPECT_EQ(set_.Rangecount(), 0);
  EXPECT_EQ(box_.count(), 0);
}

TEST_F(RangesTest, ClearRangesZeroesTheHeaderSlotsOnly) {
  start();
  set_.append(record(300, 100));
  add(rectangle(0, 0, 9, 9));
  clicks_ = 0;
  // Clearing notifies once and zeroes the header's slots, but each record keeps the values already
  // computed.
  set_.clearRanges();
  EXPECT_EQ(set_.Rangecount(), 0);
  EXPECT_EQ(box_.count(), 0);
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(header_.Fo[0], 0.0);
  EXPECT_EQ(header_.Fm[0], 0.0);
  EXPECT_EQ(set_.record(1)->data.FoStr[0], pixelToSignal(300));
}

TEST_F(RangesTest, PositionsOutsideTheListFail) {
  add(rectangle(0, 0, 1, 1));
  // Positions are checked against the AOI list, and the failure names the position asked for,
  // negative ones included.
  EXPECT_EQ(failureOf([&] { set_.Bereich(1); }),
            "EListError: Listenindex überschreitet das Maximum (1)");
  EXPECT_EQ(failureOf([&] { set_.visibleRange(-1); }),
            "EListError: Listenindex überschreitet das Maximum (-1)");
  box_.setSelected(0, false);
  // Visibility is read from the box's selection, so deselecting the item hides the AOI.
  EXPECT_FALSE(set_.visibleRange(0));

  // Without a list box nothing is selected.
  TVideoRptSet plain;
  auto B = rectangle(0, 0, 1, 1);
  plain.addRange(B);
  // With no list box, no AOI counts as visible, yet positions are still checked.
  EXPECT_FALSE(plain.visibleRange(0));
  EXPECT_EQ(failureOf([&] { plain.visibleRange(1); }),
            "EListError: Listenindex überschreitet das Maximum (1)");
}

// An AOI over both halves: F 300 / 0 and Fm' 500 / 0 left and right, so that
// only the left half carries sample signal.
class MaskedTest : public RangesTest {
 protected:
  std::shared_ptr<TVideoFldat_eSP> sample() {
    auto rec = std::make_shared<TVideoFldat_eSP>();
    rec->data.FoStrFrame = splitFrame(300, 0);
    rec->data.FmStrFrame = splitFrame(500, 0);
    return rec;
  }
  void SetUp() override {
    RangesTest::SetUp();
    start();
    // A 40 x 40 AOI over columns 300..339: its 20 left columns lie in the left half (F 300, Fm'
    // 500), its 20 right columns in the right half (0 and 0).
    add(rectangle(300, 100, 339, 139));
  }
  void TearDown() override {
    // RangeMaskMode is a global that the cases change, so it goes back to fromYield for the tests
    // after this one.
    RangeMaskMode = RangeMaskType::fromYield;
    RangesTest::TearDown();
  }
};

TEST_F(MaskedTest, WholeAreaAOIsAverageBothHalves) {
  set_.append(sample());
  EXPECT_EQ(set_.Bereich(0)->getMask(), nullptr);
  // Without a mask the whole AOI is averaged: (20 x 300 + 20 x 0) / 40 columns gives 150.
  EXPECT_EQ(set_.record(1)->data.FoStr[0], pixelToSignal(150));
}

TEST_F(MaskedTest, FirstRecordGivesTheMasksWhenAOIsAreMasked) {
  const struct {
    bool movingSample;
    RangeMaskType mode;
  } kCases[] = {{true, RangeMaskType::fromYield},
                {true, RangeMaskType::fromFo},
                {false, RangeMaskType::fromYield},
                {false, RangeMaskType::fromFo}};
  for (const auto& c : kCases) {
    // Labels each case: the mode's value, plus 10 when the sample is moving.
    SCOPED_TRACE(static_cast<int>(c.mode) + 10 * c.movingSample);
    // The set is renewed each pass, so the append below is record 1 again and gives the masks
    // anew.
    start();
    set_.calcRangeMasks(nullptr, 0);
    set_.homogenAOI = false;
    set_.movingSample = c.movingSample;
    RangeMaskMode = c.mode;
    set_.append(sample());
    ASSERT_NE(set_.Bereich(0)->getMask(), nullptr);
    // The mask keeps only the 20 left columns by 40 rows, the pixels that carry signal, so F
    // averages 300 rather than 150.
    EXPECT_EQ(set_.Bereich(0)->getMask()->Count(), 20 * 40);
    const VideoDataRec& d = set_.record(1)->data;
    EXPECT_EQ(d.FoStr[0], pixelToSignal(300));
    EXPECT_DOUBLE_EQ(d.Yield[0], 0.4);
    // The second record is computed with the masks as they are.
    set_.append(sample());
    EXPECT_EQ(set_.record(2)->data.FoStr[0], pixelToSignal(300));
  }
  // Back to whole areas: the masks go and every record is recomputed.
  set_.sethomogenAOIs(true);
  EXPECT_TRUE(set_.homogenAOI);
  EXPECT_EQ(set_.Bereich(0)->getMask(), nullptr);
  // Record 2 now shows the whole-area average again.
  EXPECT_EQ(set_.record(2)->data.FoStr[0], pixelToSignal(150));
}

TEST_F(MaskedTest, RecalcMaskedRangeSetNeedsTheRecord) {
  set_.append(sample());
  // Only one record exists, so asking for record 2 fails the range check.
  EXPECT_EQ(failureOf([&] { set_.recalcMaskedRangeSet(2, RangeMaskType::fromFo); }),
            "ERangeError: Fehler bei Bereichsprüfung");
  set_.recalcMaskedRangeSet(1, RangeMaskType::fromFo);
  EXPECT_EQ(set_.record(1)->data.FoStr[0], pixelToSignal(300));
}

TEST_F(RangesTest, SetYieldFilterRecomputesFromTheSecondRecord) {
  start();
  add(rectangle(0, 0, 9, 9));
  set_.append(record(300, 300));
  // Replacing the F frame after the record was computed makes a later recompute show up as F 100.
  set_.record(1)->data.FoStrFrame = uniformFrame(100);
  // With a single record only the switch and the count change; record 1 keeps F 300.
  set_.setYieldFilter(true, 3);  // one record: only the switch
  EXPECT_TRUE(set_.yFilter);
  EXPECT_EQ(set_.yNr, 3);
  EXPECT_EQ(set_.record(1)->data.FoStr[0], pixelToSignal(300));

  set_.append(record(300, 300));
  set_.record(2)->data.FoStrFrame = uniformFrame(100);
  set_.setYieldFilter(false, 0);
  // Recomputing starts at record 2: record 1 keeps 300 although its frame now holds 100, while
  // record 2 takes 100.
  EXPECT_EQ(set_.record(1)->data.FoStr[0], pixelToSignal(300));
  EXPECT_EQ(set_.record(2)->data.FoStr[0], pixelToSignal(100));
}

TEST_F(RangesTest, MaxETRAndTheETRFactor) {
  start();
  EXPECT_EQ(set_.MaxETR(), 0.0);
  auto first = record(0, 0);
  set_.append(first);
  // No AOIs: the record keeps its values, and record 1 counts at slot 1.
  first->data.PAR = 100;
  first->data.Yield[1] = 0.5;
  first->data.Abs[1] = 0.8;
  first->data.Yield[0] = 0.9;
  EXPECT_DOUBLE_EQ(set_.MaxETR(), 20.0);

  auto second = record(0, 0);
  set_.append(second);
  second->data.PAR = 100;
  // Slot 0 is not yet an AOI, so 0.6 does not raise the maximum above 20.
  second->data.Yield[0] = 0.6;  // not an AOI slot yet
  EXPECT_DOUBLE_EQ(set_.MaxETR(), 20.0);
  // Pushed straight into RangeList, so no recompute overwrites the hand-set values while slot 0
  // becomes an AOI slot.
  set_.RangeList.push_back(rectangle(0, 0, 0, 0));  // slot 0 without recomputing
  set_.setETR_Korr(0.5);
  // The factor reaches the records, as the first one shows.
  EXPECT_EQ(first->Video_ETR_Korr, 0.5);
  // The maximum rises to 30 once the factor is 0.5 and slot 0 counts.
  EXPECT_DOUBLE_EQ(set_.MaxETR(), 30.0);
}

TEST_F(RangesTest, AppendingWithoutAOIsOnlyNumbers) {
  start();
  auto rec = record(300, 100);
  rec->data.No = 7;
  rec->data.Yield[0] = 0.25;
  set_.append(rec);
  // Append overwrites the stored number with the position, 1 here; with no AOIs the yield stays as
  // given and F is never computed.
  EXPECT_EQ(rec->data.No, 1);
  EXPECT_EQ(rec->data.Yield[0], 0.25);
  EXPECT_EQ(rec->data.FoStr[0], 0.0);
}

}  // namespace
}  // namespace zdl
