// Tests of the parameter formulas: the worked example of one AOI over uniform
// frames, its edges, the Fm' correction, the SP correction, the inhibition,
// and the header and record slot operations they use.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "videorpt/SignalScale.h"
#include "videorpt/TVideoRptSet.h"
#include "videorpt/VideoScene.h"

namespace zdl {
namespace {

using test::failureOf;
using test::rectangle;
using test::uniformFrame;

constexpr const char* kRange = "ERangeError: Fehler bei Bereichsprüfung";

// Pixel-unit means of one measurement over uniform frames.
struct Scene {
  std::uint16_t fo = 200, fm = 1000, f = 300, fmp = 500, red = 10, ir = 100;
  std::int32_t par = 100;
  bool hasFm = true;
  double corr = -1.0;  // FmStr_corr slot 0
};

class ParamsTest : public test::PixelScaleTest {
 protected:
  // A set on a header with the scene's frames, one AOI, one record.
  TVideoFldat& measure(const Scene& s) {
    header_.FoFrame = uniformFrame(s.fo);
    header_.FmFrame = s.hasFm ? uniformFrame(s.fm) : nullptr;
    header_.RedFrame = uniformFrame(s.red);
    header_.IRFrame = uniformFrame(s.ir);
    set_.newSet(&header_, TsetTyp::OfflineSet, false);
    auto aoi = rectangle(100, 100, 139, 129);
    set_.addRange(aoi);
    auto rec = std::make_shared<TVideoFldat_eSP>();
    rec->data.FoStrFrame = uniformFrame(s.f);
    rec->data.FmStrFrame = uniformFrame(s.fmp);
    rec->data.PAR = s.par;
    rec->data.FmStr_corr[0] = s.corr;
    set_.append(rec);
    return *set_.record(1);
  }

  TVideoHeader header_;
  TVideoRptSet set_;
};

TEST_F(ParamsTest, WorkedExampleGivesEveryValueOfItsTable) {
  const VideoDataRec& d = measure(Scene{}).data;
  const double M = 1023.0;
  const double fop = 200.0 / 1.2;
  const double qL = 614.0 / M * fop / 300.0;
  const double yNO = 1.0 / (4.0 * 256.0 / M + 1.0 + 4.0 * qL);

  EXPECT_EQ(d.No, 1);
  EXPECT_EQ(header_.Fo[0], pixelToSignal(200));
  EXPECT_EQ(header_.Fm[0], pixelToSignal(1000));
  EXPECT_EQ(d.FoStr[0], pixelToSignal(300));
  EXPECT_EQ(d.FmStr[0], pixelToSignal(500));
  EXPECT_DOUBLE_EQ(d.Yield[0], 0.4);
  EXPECT_DOUBLE_EQ(d.Abs[0], 0.9);
  EXPECT_DOUBLE_EQ(d.PS[0], 51 * 0.9 * 100 / M);
  EXPECT_DOUBLE_EQ(d.NPQ[0], 256.0 / M);
  EXPECT_DOUBLE_EQ(d.calcFoStr[0], fop / M);
  EXPECT_DOUBLE_EQ(d.qN[0], 614.0 / M);
  EXPECT_DOUBLE_EQ(d.qP[0], 614.0 / M);
  EXPECT_DOUBLE_EQ(d.qL[0], qL);
  EXPECT_DOUBLE_EQ(d.Y_NO[0], yNO);
  EXPECT_DOUBLE_EQ(d.Y_NPQ[0], 1.0 - 0.4 - yNO);
  EXPECT_DOUBLE_EQ(set_.record(1)->ETR(0), 18.0);
  EXPECT_DOUBLE_EQ(header_.get_FvFm(0), 0.8);
  // The table's decimals.
  EXPECT_NEAR(d.PS[0], 4.4868, 5e-5);
  EXPECT_NEAR(d.NPQ[0], 0.25024, 5e-6);
  EXPECT_NEAR(d.calcFoStr[0], 0.16292, 5e-6);
  EXPECT_NEAR(d.qN[0], 0.60020, 5e-6);
  EXPECT_NEAR(d.qL[0], 0.33344, 5e-6);
  EXPECT_NEAR(d.Y_NO[0], 0.29987, 5e-6);
  EXPECT_NEAR(d.Y_NPQ[0], 0.30013, 5e-6);
  EXPECT_EQ(d.Inh[0], 0.0);  // its own reference
}

TEST_F(ParamsTest, EdgesOfTheWorkedExample) {
  struct Case {
    const char* name;
    Scene scene;
    double yield, abs, ps, npq, qN, qP, qL, yNO, yNPQ, etr;
  };
  const double M = 1023.0;
  const double ex = 614.0 / M;
  const double exQL = ex * (200.0 / 1.2) / 300.0;
  const double exYNO = 1.0 / (4.0 * 256.0 / M + 1.0 + 4.0 * exQL);
  Scene par1000, par1200, fmpAtT5, noFm, ir15;
  par1000.par = 1000;
  par1200.par = 1200;
  fmpAtT5.fmp = 20;
  fmpAtT5.f = 10;
  noFm.hasFm = false;
  ir15.ir = 15;
  const Case kCases[] = {
      {"PAR 1000", par1000, 0.4, 0.9, 51 * 0.9 * 1000 / M, 256 / M, ex, ex, exQL, exYNO,
       0.6 - exYNO, 180.0},
      {"PAR 1200 reaches the ceiling", par1200, 0.4, 0.9, 50.0, 256 / M, ex, ex, exQL, exYNO,
       0.6 - exYNO, 216.0},
      // Fm' at T_5: no yield; NPQ full scale because Fm is above T_25;
      // Fo' = 200 / (0.8 + 10), so qN = Round(980 / (1000 - Fo') * M) and
      // Fm' - Fo' is within T_2 of each other: qP and qL 0.
      {"Fm' at T_5", fmpAtT5, 0.0, 0.9, 0.0, 1.0, 1021 / M, 0.0, 0.0, 1.0, 0.0, 0.0},
      {"no Fm frame", noFm, 0.4, 0.9, 51 * 0.9 * 100 / M, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 18.0},
      {"near-infrared 15", ir15, 0.4, 0.0, 0.0, 256 / M, ex, ex, exQL, exYNO, 0.6 - exYNO,
       100 * 0.4 * 0.42},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TVideoFldat& rec = measure(c.scene);
    const VideoDataRec& d = rec.data;
    EXPECT_DOUBLE_EQ(d.Yield[0], c.yield);
    EXPECT_DOUBLE_EQ(d.Abs[0], c.abs);
    EXPECT_DOUBLE_EQ(d.PS[0], c.ps);
    EXPECT_DOUBLE_EQ(d.NPQ[0], c.npq);
    EXPECT_DOUBLE_EQ(d.qN[0], c.qN);
    EXPECT_DOUBLE_EQ(d.qP[0], c.qP);
    EXPECT_DOUBLE_EQ(d.qL[0], c.qL);
    EXPECT_DOUBLE_EQ(d.Y_NO[0], c.yNO);
    EXPECT_DOUBLE_EQ(d.Y_NPQ[0], c.yNPQ);
    EXPECT_DOUBLE_EQ(rec.ETR(0), c.etr);
  }
  // The PS of PAR 1000 to its two stated decimals, as the set computes it.
  EXPECT_NEAR(measure(par1000).data.PS[0], 44.87, 5e-3);
}

TEST_F(ParamsTest, FmStrCorrectionAddsItsSignalToFmPrime) {
  Scene s;
  s.corr = 0.05;
  const VideoDataRec& d = measure(s).data;
  EXPECT_EQ(d.FmStr[0], pixelToSignal(500) + 0.05);
  // 0.05 signal units are 10.24 pixel units; Fm' is quantised to 510.
  EXPECT_EQ(signalToPixel(d.FmStr[0]), 510.0);
  EXPECT_DOUBLE_EQ(d.Yield[0], 210.0 / 510.0);
  EXPECT_TRUE(set_.Fhas_eSP);
}

TEST_F(ParamsTest, SPCorrectionBringsTheFirstAOIsFmPrimeBackToItsF) {
  set_.SPkorrektur = true;
  const VideoDataRec& d = measure(Scene{}).data;
  EXPECT_DOUBLE_EQ(d.FmStr[0], d.FoStr[0]);
  EXPECT_EQ(d.Yield[0], 0.0);
}

// Where a ratio of the SP correction has a zero reference, that part of the
// correction is left out, and no stored value becomes NaN or infinite.
TEST_F(ParamsTest, SPCorrectionWithZeroReferencesStoresOnlyFiniteValues) {
  struct Case {
    const char* name;
    Scene scene;
    double fmStr;  // FmStr[0] expected after the correction
  };
  Scene noFmPrime, noFm, neither;
  noFmPrime.fmp = 0;  // FmStr[0] is 0
  noFm.hasFm = false;  // header Fm[0] is 0
  neither.fmp = 0;
  neither.hasFm = false;
  const Case kCases[] = {
      {"FmStr[0] 0", noFmPrime, 0.0},
      {"header Fm[0] 0", noFm, pixelToSignal(300)},
      {"both 0", neither, 0.0},
  };
  set_.SPkorrektur = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const VideoDataRec& d = measure(c.scene).data;
    EXPECT_EQ(d.FmStr[0], c.fmStr);
    for (const V_Darray* a : {&d.FoStr, &d.FmStr, &d.calcFoStr, &d.Yield, &d.PS, &d.NPQ, &d.qN,
                              &d.qP, &d.qL, &d.Y_NPQ, &d.Y_NO, &d.Abs, &d.Inh})
      EXPECT_TRUE(std::isfinite((*a)[0]));
  }
  // With Fm' 0 the dark-adapted Fm keeps its own scale: no yield, NPQ full.
  const VideoDataRec& d = measure(noFmPrime).data;
  EXPECT_EQ(d.Yield[0], 0.0);
  EXPECT_EQ(d.NPQ[0], 1.0);
}

// Two AOIs on the left and right halves of split frames.
class InhibitionTest : public ParamsTest {
 protected:
  TVideoFldat& measureSplit(std::uint16_t fLeft, std::uint16_t fRight) {
    header_.FoFrame = uniformFrame(200);
    header_.FmFrame = uniformFrame(1000);
    set_.newSet(&header_, TsetTyp::OfflineSet, false);
    set_.clearRanges();
    auto left = rectangle(0, 0, 9, 9);
    auto right = rectangle(600, 0, 609, 9);
    set_.addRange(left);
    set_.addRange(right);
    auto rec = std::make_shared<TVideoFldat_eSP>();
    rec->data.FoStrFrame = test::splitFrame(fLeft, fRight);
    rec->data.FmStrFrame = uniformFrame(500);
    set_.append(rec);
    return *set_.record(1);
  }
};

TEST_F(InhibitionTest, RelativeToTheReferenceYield) {
  const VideoDataRec& d = measureSplit(250, 300).data;
  EXPECT_DOUBLE_EQ(d.Yield[0], 0.5);
  EXPECT_DOUBLE_EQ(d.Yield[1], 0.4);
  EXPECT_EQ(d.Inh[0], 0.0);
  EXPECT_DOUBLE_EQ(d.Inh[1], 0.2);
}

TEST_F(InhibitionTest, AReferenceYieldOfZeroOrNoReferenceGivesZero) {
  set_.setRefNr(1);
  const VideoDataRec& d = measureSplit(500, 300).data;  // AOI 1: F = Fm', yield 0
  EXPECT_EQ(d.Yield[0], 0.0);
  EXPECT_EQ(d.Inh[0], 0.0);
  EXPECT_EQ(d.Inh[1], 0.0);
  set_.setRefNr(7);  // no AOI 7
  const VideoDataRec& e = measureSplit(250, 300).data;
  EXPECT_EQ(e.Inh[0], 0.0);
  EXPECT_EQ(e.Inh[1], 0.0);
}

TEST_F(InhibitionTest, SetRefNrChoosesTheReferenceByNumber) {
  set_.setRefNr(2);
  EXPECT_EQ(set_.Y_refNr, 1);
  const VideoDataRec& d = measureSplit(250, 300).data;
  EXPECT_DOUBLE_EQ(set_.Y_ref(*set_.record(1)), 0.4);
  EXPECT_DOUBLE_EQ(d.Inh[0], -0.25);
  EXPECT_EQ(d.Inh[1], 0.0);
  set_.setRefNr(3);
  EXPECT_EQ(set_.Y_refNr, 2);
  TVideoFldat r;
  r.data.Yield[2] = 0.7;
  EXPECT_EQ(set_.Y_ref(r), 0.7);
  for (std::int32_t n : {0, 102}) {
    set_.setRefNr(n);
    EXPECT_EQ(failureOf([&] { set_.Y_ref(r); }), kRange) << n;
  }
  EXPECT_EQ(failureOf([&] { set_.setRefNr(INT32_MIN); }), "EIntOverflow: Integerüberlauf");
}

TEST_F(ParamsTest, HeaderSlotOperations) {
  header_.FoFrame = uniformFrame(200);
  header_.FmFrame = uniformFrame(1000);
  auto aoi = rectangle(0, 0, 3, 3);
  header_.calc_Fo(100, *aoi);
  header_.calc_Fm(100, *aoi);
  EXPECT_EQ(header_.get_Fo(100), pixelToSignal(200));
  EXPECT_EQ(header_.get_Fm(100), pixelToSignal(1000));
  EXPECT_EQ(header_.max_Fm(), pixelToSignal(1000));
  EXPECT_DOUBLE_EQ(header_.get_FvFm(100), 0.8);
  for (std::int32_t slot : {-1, 101}) {
    EXPECT_EQ(failureOf([&] { header_.calc_Fo(slot, *aoi); }), kRange);
    EXPECT_EQ(failureOf([&] { header_.get_Fm(slot); }), kRange);
    EXPECT_EQ(failureOf([&] { header_.get_FvFm(slot); }), kRange);
  }
  // max_Fm is at least 0.
  header_.Fm.fill(-1.0);
  EXPECT_EQ(header_.max_Fm(), 0.0);
}

TEST_F(ParamsTest, FvFmIsZeroForDarkOrFlatSlots) {
  const struct {
    double fo, fm, fvfm;  // pixel units
  } kCases[] = {
      {10, 48, 0.0},     // Fm at T_12
      {10, 49, 39.0 / 49},
      {0, 0, 0.0},
      {500, 504, 0.0},   // Fm - Fo at T_1
      {500, 505, 5.0 / 505},
      {600, 500, 0.0},   // Fo above Fm
  };
  for (const auto& c : kCases) {
    header_.Fo[0] = pixelToSignal(c.fo);
    header_.Fm[0] = pixelToSignal(c.fm);
    EXPECT_DOUBLE_EQ(header_.get_FvFm(0), c.fvfm) << c.fo << " " << c.fm;
  }
}

TEST_F(ParamsTest, RecordSlotOperations) {
  TVideoFldat r;
  auto aoi = rectangle(0, 0, 3, 3);
  r.make_FoStr(5, *aoi);  // absent frames give the zero signal
  EXPECT_EQ(r.data.FoStr[5], 0.0);
  r.data.FmStrFrame = uniformFrame(500);
  r.data.FmStr_corr[5] = 0.0;  // a correction of 0 is still a correction
  r.make_FmStr(5, *aoi);
  EXPECT_EQ(r.data.FmStr[5], pixelToSignal(500));
  r.data.PAR = 100;
  r.data.Yield[5] = 0.4;
  EXPECT_DOUBLE_EQ(r.ETR(5), 16.8);
  r.data.Abs[5] = 0.9;
  EXPECT_DOUBLE_EQ(r.ETR(5), 18.0);
  for (std::int32_t slot : {-1, 101}) {
    EXPECT_EQ(failureOf([&] { r.make_FmStr(slot, *aoi); }), kRange);
    EXPECT_EQ(failureOf([&] { r.ETR(slot); }), kRange);
  }
}

TEST_F(ParamsTest, WithAOIsButNoHeaderTheRecordIsLeftAlone) {
  auto aoi = rectangle(0, 0, 3, 3);
  set_.addRange(aoi);
  TVideoFldat r;
  r.data.No = 9;
  EXPECT_EQ(failureOf([&] { set_.calcRangeSet(r, 1); }), kRange);
  EXPECT_EQ(r.data.No, 9);
}

}  // namespace
}  // namespace zdl
