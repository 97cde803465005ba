// Per-pixel parameter maps: every plant pixel of a frame with several kinds
// of region against an independent computation of the formulas, NaN outside
// the plant, a uniform region against the AOI analysis, the references of the
// SP correction and of Inh, smoothing, record selection and option errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/ParameterMaps.h"
#include "frame/FrameHelpers.h"
#include "videorpt/TVideoFldat.h"
#include "videorpt/VideoScene.h"

namespace zdl::analysis {
namespace {

// Checks the per-pixel parameter maps built by computeMaps against two independent sources. Scene
// fills a 640 by 480 grid of Px values with regions and threshold pixels, and Measurement turns
// that grid into an in-memory header and record set that every test computes maps from. expectedAt
// re-derives each parameter for one pixel from its raw values. analyze rebuilds the same
// measurement in a fresh set and runs analysisRows, so a pixel inside a uniform AOI can be
// compared with that AOI's row. Smoothing, mask threshold, record selection, 8-bit header frames,
// option errors and the list parsers are checked separately.
constexpr int kW = 640;

// One pixel's frame values: header Fo, Fm, near-infrared, red; record F, Fm'.
struct Px {
  std::uint16_t fo, fm, ir, red, f, fmp;
};

// The scene: a dark background, a saturated spot, a high-yield and a
// low-yield leaf part, a uniform block (for the AOI comparison), pixels
// exactly at every threshold, and a band of pseudo-random values that reaches
// every branch.
struct Scene {
  // Row-major, index y * kW + x; every pixel not filled below keeps the background value.
  std::vector<Px> pixels;  // 640 x 480
  // The background's header Fm of 20 is not above 48, so every unfilled pixel is outside the plant
  // and all its maps must be NaN.
  Scene() : pixels(kMapPixels, Px{5, 20, 30, 10, 5, 10}) {
    // Both corners are inclusive: fill(20, 20, 59, 59, ...) sets 40 by 40 pixels.
    auto fill = [&](int x0, int y0, int x1, int y1, Px p) {
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) pixels[static_cast<std::size_t>(y) * kW + x] = p;
    };
    // Header Fm 1020 is not below 1016, so the whole spot is outside the plant in the 16-bit
    // tests.
    fill(20, 20, 59, 59, {900, 1020, 200, 40, 1000, 1023});    // saturated spot
    fill(100, 20, 199, 99, {200, 1000, 100, 10, 300, 800});    // high yield
    fill(200, 20, 299, 99, {300, 500, 100, 30, 400, 450});     // low yield
    // Spans x 400..499 and y 300..399, the same corners as the tests' first AOI, so every pixel of
    // that AOI has the same values.
    fill(400, 300, 499, 399, {200, 1000, 100, 10, 300, 500});  // uniform block
    // Thresholds: one pixel each, in row 150.
    const Px edges[] = {
        {200, 48, 100, 10, 300, 500},     // Fm at T_12: not plant
        {10, 49, 100, 10, 20, 40},        // Fm just above: plant
        {200, 1016, 100, 10, 300, 500},   // Fm at 254/256: not plant
        {200, 1015, 100, 10, 300, 500},   // just below: plant
        {200, 1000, 100, 10, 10, 20},     // Fm' at T_5
        {200, 1000, 100, 10, 10, 21},     // Fm' above T_5
        {200, 1000, 100, 10, 296, 300},   // Fm' - F at T_1
        {200, 1000, 100, 10, 295, 300},   // above T_1
        {200, 508, 100, 10, 300, 500},    // Fm - Fm' at T_2 (NPQ 0)
        {200, 509, 100, 10, 300, 500},    // above
        {50, 100, 100, 10, 10, 20},       // Fm at T_25, Fm' at T_5
        {50, 101, 100, 10, 10, 20},       // Fm above T_25
        {200, 600, 100, 10, 200, 600},    // the dark-adapted state itself (same)
        {200, 1000, 15, 10, 300, 500},    // near-infrared at 15: no Abs
        {200, 1000, 16, 10, 300, 500},    // 16
        {200, 1000, 100, 0, 300, 500},    // red 0
        {0, 1000, 100, 10, 300, 500},     // Fo 0
        {200, 1000, 100, 10, 0, 500},     // F 0
        {200, 1000, 100, 10, 600, 500},   // F above Fm'
    };
    // The threshold pixels land at x 300, 302, ..., 336 of row 150, with a free column between
    // them; x 302 is the Fm 49 pixel read by the eight-bit check.
    int x = 300;
    // The comma operator runs the fill and then advances x by two, all within one loop statement.
    for (const Px& e : edges) fill(x, 150, x, 150, e), x += 2;
    // Pseudo-random values in rows 200..279.
    std::uint32_t s = 7;
    // A linear congruential step with the fixed seed 7, so the band is the same on every run; the
    // bits from 12 upward are taken modulo n, giving 0..n-1.
    auto next = [&](int n) {
      s = s * 1664525u + 1013904223u;
      return static_cast<std::uint16_t>((s >> 12) % static_cast<std::uint32_t>(n));
    };
    // 80 rows of 640 pixels; the braced initialiser evaluates the six next() calls left to right,
    // so each field gets a fixed member of the sequence.
    for (int y = 200; y < 280; ++y)
      for (int xx = 0; xx < kW; ++xx)
        pixels[static_cast<std::size_t>(y) * kW + xx] =
            Px{next(700), next(1024), next(300), next(120), next(1024), next(1024)};
  }

  // Copies the chosen member of each pixel into a new frame, e.g. &Px::fm yields the header Fm
  // frame.
  pbildfeld frame(std::uint16_t Px::*field) const {
    pbildfeld f = newBildfeld();
    for (std::size_t i = 0; i < kMapPixels; ++i) f[i] = pixels[i].*field;
    return f;
  }
};

// One record for Measurement: par goes to data.PAR and corr fills every FmStr_corr slot;
// expectedAt treats a corr of -1.0 as no correction.
struct RecordRecipe {
  std::int32_t par;
  double corr;    // FmStr_corr slot 0
  int fmpShift;   // added to every Fm' value (kept in 0..1023)
};

// A header and set in memory: the scene's header frames and one record per recipe.
struct Measurement {
  TVideoHeader header;
  TVideoRptSet set;
  // Header frames are set before newSet receives the header's address, and records are appended
  // only after newSet, the same order analyze uses. Record n gets the time 10:0n:00, so the
  // selection test can identify record 3 by its time.
  Measurement(const Scene& scene, const std::vector<RecordRecipe>& recipes) {
    header.FoFrame = scene.frame(&Px::fo);
    header.FmFrame = scene.frame(&Px::fm);
    header.IRFrame = scene.frame(&Px::ir);
    header.RedFrame = scene.frame(&Px::red);
    set.newSet(&header, TsetTyp::OfflineSet, false);
    int n = 0;
    for (const RecordRecipe& recipe : recipes) {
      auto rec = std::make_shared<TVideoFldat_eSP>();
      rec->Date = u"12.12.26";
      rec->Time = ascii(("10:0" + std::to_string(++n) + ":00").c_str());
      rec->data.PAR = recipe.par;
      rec->data.FmStr_corr.fill(recipe.corr);
      rec->data.FoStrFrame = scene.frame(&Px::f);
      rec->data.FmStrFrame = scene.frame(&Px::fmp);
      // The sum is formed in int after promotion, so a negative result is clamped to 0 instead of
      // wrapping: an Fm' of 100 shifted by -150 becomes 0, and one of 1000 shifted by +100 becomes
      // 1023.
      for (std::size_t i = 0; i < kMapPixels; ++i)
        rec->data.FmStrFrame[i] = static_cast<std::uint16_t>(
            std::clamp(rec->data.FmStrFrame[i] + recipe.fmpShift, 0, 1023));
      set.append(rec);
    }
  }
};

// The formulas, written out once more from their description, for one pixel
// (M = 1023; T_1, T_2, T_5, T_12, T_25 = 4, 8, 20, 48, 100).
struct Expected {
  // Fo, Fm, F and Fmp hold signal values, the rest the map values themselves; each is converted to
  // float before comparing.
  double Fo, Fm, FvFm, F, Fmp, Yield, NPQ, qN, qP, qL, Y_NO, Y_NPQ, Abs, PS, ETR, Inh;
};

// kStep is exactly representable, so sig(p) = p * 20 / 4096 has no rounding error: sig(1000) =
// 4.8828125. pix maps a signal back to pixel units in half steps, so pix(sig(p)) = p, while
// pix(sig(500) + 0.05) gives 1020.48 half steps, rounded to 1020, which is 510.
constexpr double kStep = 10.0 / 4096.0;
double sig(double pixel) { return 2.0 * pixel * kStep; }        // exact for 0..1023
double pix(double signal) { return std::nearbyint(signal / kStep) / 2.0; }

// par and corr come from the record, and h is the SP factor applied to Fm'. hdrFo0 and hdrFm0
// rescale Fm under SP, and ref is the reference Yield for Inh. etrFactor replaces 0.5 * Abs in ETR
// wherever Abs is 0.
Expected expectedAt(const Px& p, double par, double corr, double h, double hdrFo0,
                    double hdrFm0, bool sp, double ref, double etrFactor) {
  const double M = 1023.0;
  Expected e{};
  e.Fo = sig(p.fo);
  e.Fm = sig(p.fm);
  const double d = e.Fm - e.Fo;
  // Fv/Fm is 0 when header Fm is at most 48 or Fm - Fo is at most 4 in pixel units; the {200, 508}
  // threshold pixel gives 308 / 508.
  e.FvFm = (p.fm <= 48 || pix(d) <= 4) ? 0.0 : d / e.Fm;
  e.F = sig(p.f);
  // A correction of -1 means none; any other value is added in signal units, before the SP factor.
  e.Fmp = sig(p.fmp) + (corr != -1.0 ? corr : 0.0);
  double Fm = p.fm;
  const double Fo = p.fo;
  // Under SP, Fm' is multiplied by h and Fm is rescaled by hdrFo0 / hdrFm0, while Fo stays raw.
  // With the first test's arguments that ratio is 0.2, so an Fm of 1000 becomes 200.
  if (sp) {
    e.Fmp *= h;
    Fm = hdrFo0 * Fm / hdrFm0;
  }
  // From here on, Fmp is in pixel units with half steps, and F and Fo are raw pixel values.
  const double Fmp = pix(e.Fmp), F = p.f;
  // Y is on a 0..255 scale and is 0 when Fm is 1..48 (an Fm of 0 does not count), Fm' is at most
  // 20, or Fm' - F is at most 4. The high-yield block gives (800 - 300) / 800 * 255 = 159.375, a
  // Yield of 0.625. The threshold pixels with F 296 and 295 at Fm' 300 give 0 and 5 / 300.
  const double Y = ((Fm != 0 && Fm <= 48) || Fmp <= 20 || Fmp - F <= 4) ? 0.0 : (Fmp - F) / Fmp * 255.0;
  e.Yield = Y / 255.0;
  // Abs needs red above 0 and near-infrared above both red and 15; the leaf values 100 and 10 give
  // 0.9.
  e.Abs = (p.red > 0 && p.ir > p.red && p.ir > 15) ? 1.0 - double(p.red) / p.ir : 0.0;
  // PS is capped at 50. The high-yield block at PAR 150 gives 159.375 / 2 * 0.9 * 150 / 1023,
  // about 10.52.
  e.PS = std::min(50.0, (e.Abs > 0 && Y != 0) ? Y / 2.0 * e.Abs * par / M : 0.0);
  // NPQ is held as a rounded slot v in units of 4 / M. With Fm' at most 20, v is M if Fm exceeds
  // 100 and 0 otherwise; in all other cases v is 0 when Fm - Fm' is at most 8. For Fm 1000 and Fm'
  // 800: 200 / 800 * 1023 / 4 = 63.94, rounded to 64, so NPQ = 256 / 1023, about 0.2502.
  double v = Fmp <= 20 ? (Fm > 100 ? M : 0.0)
                       : (Fm - Fmp <= 8 ? 0.0 : std::nearbyint((Fm - Fmp) / Fmp * M / 4.0));
  const double npqSlot = v / M;
  e.NPQ = 4.0 * npqSlot;
  // Fo' is estimated as Fo / f and falls back to Fo when f is not positive. Fo 200, Fm 1000 and
  // Fm' 800 give f = 0.8 + 0.25 = 1.05 and Fo' of about 190.48.
  const double f = (Fm != 0 && Fmp != 0) ? (Fm - Fo) / Fm + Fo / Fmp : 0.0;
  const double Fop = f > 0 ? Fo / f : Fo;
  // qN is rounded to a step of 1 / M; the example above gives 200 / 809.52 * 1023 = 252.7, so qN
  // is 253 / 1023.
  v = (Fm > 48 && Fm - Fop > 0 && Fm - Fmp > 8) ? std::nearbyint((Fm - Fmp) / (Fm - Fop) * M) : 0.0;
  e.qN = v / M;
  // same marks a pixel whose record equals its dark-adapted state; only such a pixel reaches qP =
  // 1 when Fm' - Fo' is at most 8 and Fm exceeds 100.
  const bool same = Fm == Fmp && Fo == F;
  if (Fm <= 48) v = 0.0;
  else if (Fmp - Fop <= 8) v = (same && Fm > 100) ? M : 0.0;
  else v = Fmp - F <= 8 ? 0.0 : std::nearbyint((Fmp - F) / (Fmp - Fop) * M);
  e.qP = v / M;
  // qL scales qP by Fo' / F only when Fo' is below F, and it is 0 for the F 0 threshold pixel.
  e.qL = F <= 0 ? 0.0 : (Fop >= F ? e.qP : e.qP * Fop / F);
  // Y(NO) is 1 where Fm or Fm' force Yield to 0. Otherwise it is 1 / (NPQ + 1 + (Fm / Fo - 1) *
  // qL), capped at 1, and 0 when Fo is 0.
  if (Fm <= 48 || Fmp <= 20) {
    e.Y_NO = 1.0;
  } else {
    const double S = Fo > 0 ? 4.0 * npqSlot + 1.0 + (Fm / Fo - 1.0) * e.qL : 0.0;
    e.Y_NO = std::min(1.0, S > 0 ? 1.0 / S : 0.0);
  }
  // Y(NPQ) takes what Yield and Y(NO) leave, never going below 0.
  e.Y_NPQ = std::max(0.0, 1.0 - e.Yield - e.Y_NO);
  // Without Abs, ETR uses the factor; the test passes 0.42 for options that set no factor.
  e.ETR = e.Abs > 0 ? par * e.Yield * 0.5 * e.Abs : par * e.Yield * etrFactor;
  // Inh is measured against the reference AOI's Yield: a reference of 0.625 and a Yield of 0.5
  // give 0.2, and a reference of 0 or less gives 0.
  e.Inh = ref > 0 ? (ref - e.Yield) / ref : 0.0;
  return e;
}

// Maps each parameter to its Expected member; the final return is reached only for values outside
// the listed enumerators.
const double Expected::*fieldOf(MapParameter p) {
  switch (p) {
    case MapParameter::Fo: return &Expected::Fo;
    case MapParameter::Fm: return &Expected::Fm;
    case MapParameter::FvFm: return &Expected::FvFm;
    case MapParameter::F: return &Expected::F;
    case MapParameter::Fmp: return &Expected::Fmp;
    case MapParameter::Yield: return &Expected::Yield;
    case MapParameter::NPQ: return &Expected::NPQ;
    case MapParameter::qN: return &Expected::qN;
    case MapParameter::qP: return &Expected::qP;
    case MapParameter::qL: return &Expected::qL;
    case MapParameter::Y_NO: return &Expected::Y_NO;
    case MapParameter::Y_NPQ: return &Expected::Y_NPQ;
    case MapParameter::Abs: return &Expected::Abs;
    case MapParameter::PS: return &Expected::PS;
    case MapParameter::ETR: return &Expected::ETR;
    case MapParameter::Inh: return &Expected::Inh;
  }
  return &Expected::Fo;
}

// Every parameter, in the order mapParameters() lists them, so each test's maps hold one stack per
// parameter.
std::vector<MapParameter> allParameters() {
  std::vector<MapParameter> all;
  for (const MapParameterInfo& p : mapParameters()) all.push_back(p.id);
  return all;
}

// runAnalysis on a measurement in memory: the same steps on a fresh set.
std::vector<AnalysisRow> analyze(const Measurement& m, const AnalysisOptions& o) {
  const std::vector<Aoi> aois = resolveAois(o);
  TVideoHeader header;
  header.FoFrame = m.header.FoFrame;
  header.FmFrame = m.header.FmFrame;
  header.IRFrame = m.header.IRFrame;
  header.RedFrame = m.header.RedFrame;
  TVideoRptSet set;
  set.SPkorrektur = o.spCorrection;
  if (o.ref) set.setRefNr(*o.ref);
  for (const Aoi& s : aois) {
    std::unique_ptr<TBereich> b = makeBereich(s);
    set.addRange(b);
  }
  set.newSet(&header, TsetTyp::OfflineSet, false);
  for (std::int32_t i = 1; i <= m.set.Anzahl(); ++i) {
    auto copy = std::make_shared<TVideoFldat_eSP>();
    m.set.record(i)->copyTo(copy.get());
    set.append(copy);
  }
  if (o.masked) set.sethomogenAOIs(false);
  if (o.etrFactor) set.setETR_Korr(*o.etrFactor);
  return analysisRows(header, set, static_cast<int>(aois.size()));
}

// Reads the analysis row's field for a parameter, the counterpart of fieldOf.
double rowValue(const AnalysisRow& r, MapParameter p) {
  switch (p) {
    case MapParameter::Fo: return r.Fo;
    case MapParameter::Fm: return r.Fm;
    case MapParameter::FvFm: return r.FvFm;
    case MapParameter::F: return r.F;
    case MapParameter::Fmp: return r.Fmp;
    case MapParameter::Yield: return r.Yield;
    case MapParameter::NPQ: return r.NPQ;
    case MapParameter::qN: return r.qN;
    case MapParameter::qP: return r.qP;
    case MapParameter::qL: return r.qL;
    case MapParameter::Y_NO: return r.Y_NO;
    case MapParameter::Y_NPQ: return r.Y_NPQ;
    case MapParameter::Abs: return r.Abs;
    case MapParameter::PS: return r.PS;
    case MapParameter::ETR: return r.ETR;
    case MapParameter::Inh: return r.Inh;
  }
  return 0.0;
}

class ParameterMapsTest : public test::PixelScaleTest {};

// A rectangle AOI from corner (x1, y1) to (x2, y2).
Aoi rect(int x1, int y1, int x2, int y2) { return {AoiShape::Rectangle, {{x1, y1}, {x2, y2}}}; }

// Every pixel of the scene, every parameter, for options without and with
// the SP correction: NaN outside the plant, the independent value inside.
TEST_F(ParameterMapsTest, EveryPixelEqualsTheFormulasWrittenOut) {
  const Scene scene;
  // Record 1 has PAR 150, no correction and Fm' as in the scene; record 2 has PAR 600, a
  // correction of 0.05 and Fm' lowered by 150.
  const Measurement m(scene, {{150, -1.0, 0}, {600, 0.05, -150}});
  struct Variant {
    const char* name;
    bool sp;
    std::optional<double> etr;
    int jobs;
  };
  // The second variant also splits the work into 3 jobs, and its maps must match the formulas
  // exactly, just as the single-job run does.
  for (const Variant& variant : {Variant{"plain", false, std::nullopt, 1},
                                 Variant{"SP, ETR factor, 3 jobs", true, 0.3, 3}}) {
    SCOPED_TRACE(variant.name);
    MapOptions o;
    o.params = allParameters();
    // AOI 1 is the uniform block, which serves as the SP reference; AOI 2 is the high-yield block,
    // chosen by ref = 2 as the Inh reference.
    o.analysis.aois = {rect(400, 300, 499, 399), rect(100, 20, 199, 99)};
    o.analysis.spCorrection = variant.sp;
    o.analysis.etrFactor = variant.etr;
    o.analysis.ref = 2;
    o.jobs = variant.jobs;
    const ParameterMaps maps = computeMaps(m.header, m.set, true, o);
    const std::vector<AnalysisRow> rows = analyze(m, o.analysis);
    ASSERT_EQ(maps.records.size(), 2u);
    ASSERT_EQ(maps.maps.size(), mapParameters().size());

    std::size_t plantPixels = 0;
    for (std::size_t r = 0; r < 2; ++r) {
      // rows[r * 2] is AOI 1 of record r, and rows[r * 2 + 1] is AOI 2.
      const AnalysisRow& aoi1 = rows[r * 2];
      const AnalysisRow& ref = rows[r * 2 + 1];
      const double corr = r == 0 ? -1.0 : 0.05;
      // AOI 1 (the uniform block) as the SP reference: F / Fm'.
      const double h = variant.sp ? sig(300) / (sig(500 + (r == 0 ? 0 : -150)) + (r == 0 ? 0 : corr)) : 1.0;
      const double par = r == 0 ? 150 : 600;
      for (std::size_t i = 0; i < kMapPixels; ++i) {
        const Px& p = scene.pixels[i];
        Px q = p;
        // q is the pixel as record r stores it, with the same shift and clamp that Measurement
        // applies.
        q.fmp = static_cast<std::uint16_t>(std::clamp(p.fmp + (r == 0 ? 0 : -150), 0, 1023));
        // The 16-bit header's plant mask is Fm 49..1015. Pixels are counted on the first record
        // only, so each one counts once.
        const bool plant = p.fm > 48 && p.fm < 1016;
        if (r == 0 && plant) ++plantPixels;
        // sig(200) and sig(1000) are the uniform block's header Fo and Fm, which give the 0.2
        // factor on Fm under SP; the Inh reference is AOI 2's analysed Yield.
        const Expected e = expectedAt(q, par, corr, h, sig(200), sig(1000), variant.sp, ref.Yield,
                                      variant.etr.value_or(0.42));
        for (const MapStack& s : maps.maps) {
          const MapParameterInfo& info = mapParameterInfo(s.param);
          // A stack that is not per record has a single page, so it is checked on the first record
          // only.
          if (!info.perRecord && r > 0) continue;
          const float got = s.values[(info.perRecord ? r : 0) * kMapPixels + i];
          if (!plant) {
            ASSERT_TRUE(std::isnan(got)) << info.name << " at " << i % kW << "," << i / kW;
            continue;
          }
          const double want = e.*fieldOf(s.param);
          // The values must be equal after conversion to float, with no tolerance.
          ASSERT_EQ(got, static_cast<float>(want))
              << info.name << " record " << r + 1 << " at " << i % kW << "," << i / kW;
        }
      }
      // The uniform block is AOI 1: its pixels carry the analysis's values.
      for (const MapStack& s : maps.maps) {
        const MapParameterInfo& info = mapParameterInfo(s.param);
        // Pixel (450, 350) lies inside the uniform block.
        const float got = s.values[(info.perRecord ? r : 0) * kMapPixels + 350 * kW + 450];
        EXPECT_EQ(got, static_cast<float>(rowValue(aoi1, s.param))) << info.name;
      }
    }
    std::size_t counted = 0;
    // The plant mask holds 0 or 1 per pixel, so its sum is the number of plant pixels.
    for (std::uint8_t v : maps.plant) counted += v;
    EXPECT_EQ(counted, plantPixels);
  }
}

// The uniform block against the analysis, for masked AOIs too; the pixel's
// value equals the AOI's whatever the options.
TEST_F(ParameterMapsTest, UniformRegionEqualsTheAnalysisOfItsAoi) {
  const Scene scene;
  // Three records with different PAR, corrections and Fm' shifts. AOI 2 spans both leaf halves and
  // is not uniform, so only AOI 1 is compared.
  const Measurement m(scene, {{100, -1.0, 0}, {400, 0.02, -40}, {1200, -1.0, -100}});
  struct Variant {
    const char* name;
    bool sp, masked;
    int ref;
  };
  const Variant variants[] = {
      {"plain", false, false, 1}, {"SP", true, false, 1}, {"masked", false, true, 2},
      {"masked SP", true, true, 2}};
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    MapOptions o;
    o.params = allParameters();
    o.analysis.aois = {rect(400, 300, 499, 399), rect(100, 20, 299, 99)};
    o.analysis.spCorrection = v.sp;
    o.analysis.masked = v.masked;
    // With ref 1 the uniform block is its own Inh reference; with ref 2 the mixed leaf AOI is the
    // reference.
    o.analysis.ref = v.ref;
    const ParameterMaps maps = computeMaps(m.header, m.set, true, o);
    const std::vector<AnalysisRow> rows = analyze(m, o.analysis);
    for (std::size_t r = 0; r < 3; ++r) {
      for (const MapStack& s : maps.maps) {
        const MapParameterInfo& info = mapParameterInfo(s.param);
        const std::size_t page = info.perRecord ? r : 0;
        // Pixel (420, 320) lies inside the uniform block, so it must equal AOI 1's row whatever
        // the options.
        EXPECT_EQ(s.values[page * kMapPixels + 320 * kW + 420],
                  static_cast<float>(rowValue(rows[r * 2], s.param)))
            << info.name << " record " << r + 1;
      }
    }
  }
}

TEST_F(ParameterMapsTest, SmoothingUsesTheBoxMeanOfEveryFrame) {
  const Scene scene;
  const Measurement m(scene, {{300, -1.0, 0}});
  MapOptions o;
  o.params = {MapParameter::Fm, MapParameter::Yield, MapParameter::Abs};
  // Radius 2: each frame is replaced by the mean of the 5 by 5 box around the pixel before any
  // formula is applied.
  o.smooth = 2;
  const ParameterMaps maps = computeMaps(m.header, m.set, true, o);
  // At a leaf's edge the box mixes both sides of it.
  for (const auto& [x, y] : {std::pair{100, 50}, {199, 20}, {250, 99}, {300, 150}, {301, 150}, {20, 40}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    auto mean = [&](const pbildfeld& f) {
      // The cast truncates the mean to a whole pixel value, which is the value the maps are
      // expected to use.
      return static_cast<std::uint16_t>(neighbourhoodMean(f, x, y, 2, kW, 480));
    };
    Px p{mean(m.header.FoFrame), mean(m.header.FmFrame), mean(m.header.IRFrame),
         mean(m.header.RedFrame), mean(m.set.record(1)->data.FoStrFrame),
         mean(m.set.record(1)->data.FmStrFrame)};
    const std::size_t i = static_cast<std::size_t>(y) * kW + x;
    // The plant decision is made on the smoothed header Fm.
    ASSERT_EQ(maps.plant[i], p.fm > 48 && p.fm < 1016);
    if (!maps.plant[i]) {
      EXPECT_TRUE(std::isnan(maps.find("Fm")->values[i]));
      continue;
    }
    // No SP and no reference here, so Fm is not rescaled, and Inh is not checked.
    const Expected e = expectedAt(p, 300, -1.0, 1.0, 0, 0, false, 0, 0.42);
    EXPECT_EQ(maps.find("Fm")->values[i], static_cast<float>(e.Fm));
    EXPECT_EQ(maps.find("Y(II)")->values[i], static_cast<float>(e.Yield));
    EXPECT_EQ(maps.find("Abs")->values[i], static_cast<float>(e.Abs));
  }
}

TEST_F(ParameterMapsTest, MaskThresholdRecordsAndEightBitHeader) {
  const Scene scene;
  const Measurement m(scene, {{100, -1.0, 0}, {200, -1.0, 0}, {300, -1.0, 0}});
  MapOptions o;
  // FvFm is expected to have a single page, while ETR has one page per selected record.
  o.params = {MapParameter::FvFm, MapParameter::ETR};
  // Only records 1 and 3 are selected; entry 1 of maps.records must be record 3, with its PAR 300
  // and its time.
  o.records = {1, 3};
  // Pixels whose header Fm is below 600 are masked: the low-yield leaf's 500 is dropped and the
  // high-yield leaf's 1000 is kept.
  o.maskThreshold = 600;
  const ParameterMaps maps = computeMaps(m.header, m.set, true, o);
  ASSERT_EQ(maps.records.size(), 2u);
  EXPECT_EQ(maps.records[1].record, 3);
  EXPECT_EQ(maps.records[1].par, 300);
  EXPECT_EQ(maps.records[1].time, "10:03:00");
  EXPECT_EQ(maps.find("FvFm")->pages, 1);
  EXPECT_EQ(maps.find("ETR")->pages, 2);
  EXPECT_TRUE(std::isnan(maps.find("ETR")->values[50 * kW + 250]));  // Fm 500: below 600
  EXPECT_FALSE(std::isnan(maps.find("ETR")->values[50 * kW + 150]));  // Fm 1000

  // 8-bit header frames: the upper bound is 254, so the leaves (Fm 500 and
  // more) are out and only Fm 49..253 stays.
  o.maskThreshold.reset();
  // false marks the header frames as 8-bit.
  const ParameterMaps eight = computeMaps(m.header, m.set, false, o);
  EXPECT_TRUE(std::isnan(eight.find("FvFm")->values[50 * kW + 150]));
  EXPECT_FALSE(std::isnan(eight.find("FvFm")->values[150 * kW + 302]));  // Fm 49
}

TEST_F(ParameterMapsTest, OptionErrors) {
  const Scene scene;
  const Measurement m(scene, {{100, -1.0, 0}});
  struct Case {
    const char* what;
    MapOptions options;
    const char* message;
  };
  MapOptions smooth;
  smooth.smooth = 21;
  MapOptions record;
  record.records = {2};
  MapOptions threshold;
  threshold.maskThreshold = std::nan("");
  MapOptions none;
  none.params.clear();
  MapOptions ref;
  ref.analysis.ref = 3;
  // Each option set differs from the defaults in one field. The reference message shows that the
  // defaults resolve to a single AOI.
  const Case cases[] = {
      {"smooth", smooth, "--smooth 21: radius 0 to 20"},
      {"record", record, "--records: no record 2 (the file has 1)"},
      {"threshold", threshold, "--mask-threshold: not a finite number"},
      {"no parameter", none, "--param: no parameter"},
      {"reference", ref, "--ref 3: no such AOI (1 to 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      computeMaps(m.header, m.set, true, c.options);
      // Reached only if nothing was thrown; an exception of any other type leaves the loop and
      // fails the test.
      ADD_FAILURE() << "no failure";
    } catch (const OptionError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(MapParsingTest, RecordListsAndParameterNames) {
  // Ranges expand inclusively.
  EXPECT_EQ(parseRecordList("1,5-8"), (std::vector<std::int32_t>{1, 5, 6, 7, 8}));
  // The result is sorted with duplicates dropped, and 2-2 is a range of one item.
  EXPECT_EQ(parseRecordList("3,1,3,2-2"), (std::vector<std::int32_t>{1, 2, 3}));
  struct Bad {
    const char* text;
    const char* message;
  };
  // Each message repeats the whole argument after the option name, so an empty argument leaves a
  // space before the colon.
  const Bad bad[] = {
      {"", "--records : empty item"},
      {"1,,2", "--records 1,,2: empty item"},
      {"0", "--records 0: records count from 1"},
      {"a", "--records a: \"a\" is not a record number"},
      {"5-3", "--records 5-3: range 5-3 ends before it starts"},
      {"1-99999999", "--records 1-99999999: range 1-99999999 is too long"},
      {"99999999999", "--records 99999999999: 99999999999 is too large"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    try {
      parseRecordList(b.text);
      ADD_FAILURE() << "no failure";
    } catch (const OptionError& e) {
      EXPECT_STREQ(e.what(), b.message);
    }
  }
  // YII and Y(II) name the same parameter and yield one entry. Unlike record lists, the order of
  // first appearance is kept rather than the order of mapParameters().
  EXPECT_EQ(parseMapParameterList("Y(II),YII,Fmp,Fv/Fm"),
            (std::vector<MapParameter>{MapParameter::Yield, MapParameter::Fmp, MapParameter::FvFm}));
  EXPECT_EQ(defaultMapParameters(),
            (std::vector<MapParameter>{MapParameter::FvFm, MapParameter::Yield, MapParameter::NPQ,
                                       MapParameter::qP, MapParameter::ETR}));
  try {
    parseMapParameterList("NPQ,yield");
    ADD_FAILURE();
  } catch (const OptionError& e) {
    EXPECT_STREQ(e.what(),
                 "--param yield: unknown parameter (Fo, Fm, Fv/Fm, F, Fm', Y(II), NPQ, qN, qP, "
                 "qL, Y(NO), Y(NPQ), Abs, PS, ETR, Inh)");
  }
}

}  // namespace
}  // namespace zdl::analysis
