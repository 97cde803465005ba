// Tests of the loader's side of TVideoRptSet: initial values, newSet,
// numbering on append, the Fm' correction flag and the record limit.
#include "videorpt/TVideoRptSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "runtime/Exception.h"
#include "support/Failure.h"

namespace zdl {
namespace {

using test::failureOf;

// Gives each record a stored number that append should replace, and a slot-0 Fm' correction, -1
// unless told otherwise.
std::shared_ptr<TVideoFldat_eSP> record(std::int32_t storedNo, double corr0 = -1.0) {
  auto r = std::make_shared<TVideoFldat_eSP>();
  r->data.No = storedNo;
  r->data.FmStr_corr[0] = corr0;
  return r;
}

TEST(TVideoRptSetTest, NewSetHasItsInitialValues) {
  TVideoRptSet set;
  EXPECT_EQ(set.Header, nullptr);
  EXPECT_FALSE(set.Fhas_eSP);
  EXPECT_TRUE(set.homogenAOI);
  EXPECT_TRUE(set.movingSample);
  EXPECT_FALSE(set.yFilter);
  EXPECT_EQ(set.yNr, 0);
  EXPECT_EQ(set.Y_refNr, 0);
  EXPECT_EQ(set.applied_Fm_factor, 0.0);
  EXPECT_EQ(set.applied_F_factor, 0.0);
  EXPECT_FALSE(set.SPkorrektur);
}

TEST(TVideoRptSetTest, NewSetTakesTheHeadersFactorsAndEmptiesTheSet) {
  TVideoHeader h;
  // The setting string carries the F and Fm' factors that newSet copies into the set; Anz starts
  // at 5 so emptying it to 0 can be seen.
  h.set_SettingString(u", ff1.250, fmf0.800");
  h.Anz = 5;
  TVideoRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  EXPECT_EQ(set.Header, &h);
  EXPECT_EQ(h.Anz, 0);
  EXPECT_EQ(set.applied_F_factor, 1.25);
  EXPECT_EQ(set.applied_Fm_factor, 0.8);

  THeader plain;
  // A header of the base type is refused with a conversion failure.
  EXPECT_EQ(failureOf([&] { set.newSet(&plain, TsetTyp::OfflineSet, false); }),
            "EConvertError: Ungültige Typumwandlung");
}

TEST(TVideoRptSetTest, AppendNumbersRecordsByPositionWhateverNoWasStored) {
  TVideoHeader h;
  TVideoRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  // The stored numbers 9, 9 and -3 are ignored; the records become 1, 2 and 3, and the header's
  // count follows.
  for (std::int32_t stored : {9, 9, -3}) set.append(record(stored));
  EXPECT_EQ(set.Anzahl(), 3);
  EXPECT_EQ(h.Anz, 3);
  for (std::int32_t i = 1; i <= 3; ++i) {
    ASSERT_NE(set.record(i), nullptr);
    EXPECT_EQ(set.record(i)->data.No, i);
  }
  EXPECT_TRUE(set.data_changed);
  // Asking past the end gives null, not a failure.
  EXPECT_EQ(set.record(4), nullptr);

  // A new set frees the records and numbers from 1 again.
  set.newSet(&h, TsetTyp::OfflineSet, false);
  EXPECT_EQ(set.Anzahl(), 0);
  set.append(record(7));
  EXPECT_EQ(set.record(1)->data.No, 1);

  auto plain = std::make_shared<TFldat>();
  // A record of the base type is refused, and the count stays at 1.
  EXPECT_EQ(failureOf([&] { set.append(plain); }), "EConvertError: Ungültige Typumwandlung");
  EXPECT_EQ(set.Anzahl(), 1);
}

TEST(TVideoRptSetTest, CorrectionInSlotZeroMarksTheSetAndNewSetClearsIt) {
  TVideoHeader h;
  TVideoRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  // A correction of -1 in slot 0 does not mark the set.
  set.append(record(1, -1.0));
  EXPECT_FALSE(set.Fhas_eSP);
  auto onlySlot1 = record(2, -1.0);
  onlySlot1->data.FmStr_corr[1] = 0.05;
  // A correction only in slot 1 does not mark it either.
  set.append(onlySlot1);
  EXPECT_FALSE(set.Fhas_eSP);
  // 0.0 in slot 0 marks the set, so zero counts as a correction.
  set.append(record(3, 0.0));
  EXPECT_TRUE(set.Fhas_eSP);
  // Once marked, the set stays marked until newSet.
  set.append(record(4, -1.0));
  EXPECT_TRUE(set.Fhas_eSP);
  set.newSet(&h, TsetTyp::OfflineSet, false);
  EXPECT_FALSE(set.Fhas_eSP);
}

TEST(TVideoRptSetTest, FullAt650Records) {
  TVideoHeader h;
  TVideoRptSet set;
  set.newSet(&h, TsetTyp::OfflineSet, false);
  EXPECT_FALSE(set.full());
  // 649 records are not yet full; the 650th makes the set full.
  for (int i = 0; i < 649; ++i) set.append(record(0));
  EXPECT_FALSE(set.full());
  set.append(record(0));
  EXPECT_TRUE(set.full());
  // full() only answers; append itself does not refuse.
  set.append(record(0));
  EXPECT_EQ(set.Anzahl(), 651);
  EXPECT_EQ(set.record(651)->data.No, 651);
}

}  // namespace
}  // namespace zdl
