// Tests of the set's intensity factors: scaling the Fm' and F frames, the
// restore before every new factor, the undo, and the stored factor 0.
#include <gtest/gtest.h>

#include <memory>

#include "videorpt/SignalScale.h"
#include "videorpt/TVideoRptSet.h"
#include "videorpt/VideoScene.h"

namespace zdl {
namespace {

using test::failureOf;
using test::rectangle;
using test::uniformFrame;

// A frame with values 0..999 spread over its pixels.
pbildfeld rampFrame() {
  // Values run i % 1000, so the ten pixels 0..9 of the first row, which the fixture's AOI covers,
  // hold 0..9 with mean 4.5; three times 999 stays far below 65535.
  pbildfeld f = newBildfeld();
  for (std::size_t i = 0; i < kFramePixels; ++i) f[i] = static_cast<std::uint16_t>(i % 1000);
  return f;
}

// Compares b exactly with a times factor as doubles, so a scaled frame only matches if every
// scaled pixel came out as the exact product.
bool sameFrame(const pbildfeld& a, const pbildfeld& b, double factor = 1.0) {
  for (std::size_t i = 0; i < kFramePixels; ++i)
    if (b[i] != a[i] * factor) return false;
  return true;
}

class FactorsTest : public test::PixelScaleTest {
 protected:
  // Two records get their own ramp frames for both Fo' and Fm'. The header's Fm' and F factors are
  // left at their defaults, so each applied factor here is divided by 1.0.
  void SetUp() override {
    PixelScaleTest::SetUp();
    header_.FoFrame = uniformFrame(200);
    header_.FmFrame = uniformFrame(1000);
    set_.newSet(&header_, TsetTyp::OfflineSet, false);
    auto aoi = rectangle(0, 0, 9, 0);  // values 0..9 of the ramp
    set_.addRange(aoi);
    for (int k = 0; k < 2; ++k) {
      auto rec = std::make_shared<TVideoFldat_eSP>();
      rec->data.FoStrFrame = rampFrame();
      rec->data.FmStrFrame = rampFrame();
      set_.append(rec);
    }
  }

  TVideoHeader header_;
  TVideoRptSet set_;
  // Unscaled reference for every comparison; the records' own frames change in place.
  const pbildfeld ramp_ = rampFrame();
};

TEST_F(FactorsTest, ApplyReapplyAndUndoOfTheFsFactor) {
  set_.apply_Fs_Factor(2.0);
  EXPECT_EQ(set_.applied_Fm_factor, 2.0);
  for (std::int32_t i = 1; i <= 2; ++i) {
    const VideoDataRec& d = set_.record(i)->data;
    EXPECT_TRUE(sameFrame(ramp_, d.FmStrFrame, 2.0));
    EXPECT_TRUE(sameFrame(ramp_, d.savedFmStrFrame));
    EXPECT_TRUE(sameFrame(ramp_, d.FoStrFrame));
    // Mean of 0..9 is 4.5; doubled it gives 9.
    EXPECT_EQ(d.FmStr[0], pixelToSignal(9.0));  // the AOI's mean 4.5, doubled
  }
  // A new factor starts from the unscaled frames.
  set_.apply_Fs_Factor(1.0);
  // Scaling starts from the saved unscaled copy, so factor 1.0 yields the ramp again rather than
  // twice the ramp.
  EXPECT_TRUE(sameFrame(ramp_, set_.record(1)->data.FmStrFrame));
  // Three times the ramp, not six times.
  set_.apply_Fs_Factor(3.0);
  EXPECT_TRUE(sameFrame(ramp_, set_.record(2)->data.FmStrFrame, 3.0));

  set_.undo_Fm_Factor();
  // The undo sets the applied factor back to the header's stored factor, which is 1.0 here.
  EXPECT_EQ(set_.applied_Fm_factor, 1.0);
  for (std::int32_t i = 1; i <= 2; ++i) {
    const VideoDataRec& d = set_.record(i)->data;
    EXPECT_TRUE(sameFrame(ramp_, d.FmStrFrame));
    EXPECT_NE(d.savedFmStrFrame, nullptr);  // the saved copy stays
    EXPECT_EQ(d.FmStr[0], pixelToSignal(4.5));
  }
}

TEST_F(FactorsTest, TheFFactorScalesByTheRatioToTheStoredFactor) {
  header_.savedFo_Factor = 0.5;
  header_.savedFoFrame = uniformFrame(7);
  // The header's stored factor is 0.5, so 1.0 / 0.5 gives a scale of 2.
  set_.apply_F_Factor(1.0);  // 1.0 / 0.5: doubled
  EXPECT_EQ(set_.applied_F_factor, 1.0);
  EXPECT_TRUE(sameFrame(ramp_, set_.record(2)->data.FoStrFrame, 2.0));
  EXPECT_TRUE(sameFrame(ramp_, set_.record(2)->data.FmStrFrame));
  // The undo restores the header's Fo frame from its saved copy as well.
  EXPECT_TRUE(sameFrame(uniformFrame(7), header_.FoFrame));
  set_.undo_F_Factor();
  // Back to the header's stored factor 0.5.
  EXPECT_EQ(set_.applied_F_factor, 0.5);
  EXPECT_TRUE(sameFrame(ramp_, set_.record(2)->data.FoStrFrame));
}

TEST_F(FactorsTest, AStoredFactorOfZeroChangesNothing) {
  set_.apply_Fs_Factor(2.0);
  header_.savedFm_Factor = 0.0;
  // The stored factor is the divisor, so 1.0 / 0 fails. The applied factor and the doubled frames
  // from before the call remain.
  EXPECT_EQ(failureOf([&] { set_.apply_Fs_Factor(1.0); }), "EZeroDivide: Division durch Null");
  EXPECT_EQ(set_.applied_Fm_factor, 2.0);
  EXPECT_TRUE(sameFrame(ramp_, set_.record(1)->data.FmStrFrame, 2.0));
  header_.savedFo_Factor = 0.0;
  // Even 0 / 0 fails, and the Fo' frames stay unscaled.
  EXPECT_EQ(failureOf([&] { set_.apply_F_Factor(0.0); }), "EZeroDivide: Division durch Null");
  EXPECT_TRUE(sameFrame(ramp_, set_.record(1)->data.FoStrFrame));
}

TEST_F(FactorsTest, ScalesThatDoNotFitFail) {
  // An infinite factor fails before any frame is scaled or saved.
  EXPECT_EQ(failureOf([&] { set_.apply_Fs_Factor(1e308 * 10); }),
            "ERangeError: Fehler bei Bereichsprüfung");
  EXPECT_TRUE(sameFrame(ramp_, set_.record(1)->data.FmStrFrame));
  EXPECT_EQ(set_.record(1)->data.savedFmStrFrame, nullptr);
  // A pixel beyond 65535 fails part-way; undo brings the frames back.
  EXPECT_EQ(failureOf([&] { set_.apply_Fs_Factor(100.0); }),
            "ERangeError: Fehler bei Bereichsprüfung");
  set_.undo_Fm_Factor();
  EXPECT_TRUE(sameFrame(ramp_, set_.record(1)->data.FmStrFrame));
}

TEST_F(FactorsTest, AFrameSharedByRecordsIsScaledOnce) {
  // The copy takes over record 1's frames. It shows twice the ramp, not four times, so a frame is
  // scaled once however many records hold it.
  auto copy = std::make_shared<TVideoFldat_eSP>();
  set_.record(1)->copyTo(copy.get());
  set_.append(copy);
  set_.apply_Fs_Factor(2.0);
  EXPECT_TRUE(sameFrame(ramp_, copy->data.FmStrFrame, 2.0));
  set_.undo_Fm_Factor();
  EXPECT_TRUE(sameFrame(ramp_, set_.record(1)->data.FmStrFrame));
}

TEST_F(FactorsTest, ThroughABaseReferenceTheFactorsAreAbstractAndChangeNothing) {
  TFluSet& fluSet = set_;
  TFRptSet& rptSet = set_;
  const char* const abstractCall = "EAbstractError: Abstrakter Fehler";
  // Each call through either base reference raises the abstract error.
  EXPECT_EQ(failureOf([&] { fluSet.apply_Fs_Factor(2.0); }), abstractCall);
  EXPECT_EQ(failureOf([&] { fluSet.apply_F_Factor(2.0); }), abstractCall);
  EXPECT_EQ(failureOf([&] { rptSet.apply_Fs_Factor(2.0); }), abstractCall);
  EXPECT_EQ(failureOf([&] { rptSet.apply_F_Factor(2.0); }), abstractCall);
  // After newSet with a header, both applied factors start at 1.0.
  EXPECT_EQ(set_.applied_Fm_factor, 1.0);
  EXPECT_EQ(set_.applied_F_factor, 1.0);
  for (std::int32_t i = 1; i <= 2; ++i) {
    const VideoDataRec& d = set_.record(i)->data;
    EXPECT_TRUE(sameFrame(ramp_, d.FmStrFrame));
    EXPECT_TRUE(sameFrame(ramp_, d.FoStrFrame));
    EXPECT_EQ(d.savedFmStrFrame, nullptr);
    EXPECT_EQ(d.savedFoStrFrame, nullptr);
  }
}

// Without a header every call returns without failing, and both applied factors keep their initial
// 0.0.
TEST(FactorsWithoutHeaderTest, NothingHappens) {
  TVideoRptSet set;
  set.apply_Fs_Factor(2.0);
  set.apply_F_Factor(2.0);
  set.undo_Fm_Factor();
  set.undo_F_Factor();
  EXPECT_EQ(set.applied_Fm_factor, 0.0);
  EXPECT_EQ(set.applied_F_factor, 0.0);
}

}  // namespace
}  // namespace zdl
