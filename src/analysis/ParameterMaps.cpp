// Per-pixel parameter maps: preparation (frames, plant mask, references from
// the AOI analysis) and the per-pixel pass through the parameter formulas.
#include "analysis/ParameterMaps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

#include "analysis/MeasurementFile.h"
#include "filer/LoadMeasurement.h"
#include "frame/FrameHelpers.h"
#include "frame/PixelScale.h"
#include "runtime/Checked.h"
#include "runtime/UString.h"
#include "videorpt/ParameterFormulas.h"
#include "videorpt/RangeMaskType.h"
#include "videorpt/SignalScale.h"

namespace zdl::analysis {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The size of the per-value tables, so that any uint16_t pixel can index them without a check.
constexpr std::size_t kValues = 65536;  // every value a frame pixel can hold

// text is the whole item, for messages; item is the digits to read; all is the full option. The
// value builds up in 64 bits and is checked after each digit, so "2147483648" fails; a sign, a
// space or a second dash fails as a non-digit, and 0 fails as below 1.
std::int32_t parseNumber(std::string_view text, std::string_view item, std::string_view all) {
  std::int64_t v = 0;
  if (item.empty()) throw OptionError("--records " + std::string(all) + ": empty item");
  for (char c : item) {
    if (c < '0' || c > '9')
      throw OptionError("--records " + std::string(all) + ": \"" + std::string(text) +
                        "\" is not a record number");
    v = v * 10 + (c - '0');
    if (v > std::numeric_limits<std::int32_t>::max())
      throw OptionError("--records " + std::string(all) + ": " + std::string(item) +
                        " is too large");
  }
  if (v < 1) throw OptionError("--records " + std::string(all) + ": records count from 1");
  return static_cast<std::int32_t>(v);
}

// A frame of zeros where a measurement has none, as the AOI means read it.
pbildfeld orZeros(const pbildfeld& f) { return f ? f : newBildfeld(); }

// A frame holding pixels' 640 x 480 values (zeros for none).
pbildfeld frameOf(const std::uint16_t* pixels) {
  pbildfeld f = newBildfeld();
  // Copies exactly kMapPixels values; a null source leaves the new frame all zeros.
  if (pixels) std::copy(pixels, pixels + kMapPixels, f.get());
  return f;
}

// The frame itself, or its box mean of the given radius in a new frame.
pbildfeld smoothed(const pbildfeld& f, int radius) {
  pbildfeld src = orZeros(f);
  // With radius 0 the frame that is returned is the caller's own, shared and not copied, so it
  // must not be written to.
  if (radius == 0) return src;
  pbildfeld dst = newBildfeld();
  boxMeanFrame(src, dst, radius);
  return dst;
}

// The extra kernel outputs each parameter needs; ETR asks for Abs, because etrValue combines Yield
// and Abs. Yield is always requested by computePages, and F, Fm', Inh and the header's parameters
// need nothing more.
unsigned wantOf(MapParameter p) {
  switch (p) {
    case MapParameter::Yield: return kWantYield;
    case MapParameter::NPQ: return kWantNPQ;
    case MapParameter::qN: return kWantQN;
    case MapParameter::qP: return kWantQP;
    case MapParameter::qL: return kWantQL;
    case MapParameter::Y_NO: return kWantYNO;
    case MapParameter::Y_NPQ: return kWantYNPQ;
    case MapParameter::Abs: return kWantAbs;
    case MapParameter::PS: return kWantPS;
    case MapParameter::ETR: return kWantAbs;
    default: return 0;
  }
}

// Runs body(rowBegin, rowEnd) over the 480 rows in `jobs` bands at once.
template <typename Body>
void forRowBands(int jobs, const Body& body) {
  // bands is clamped to 1 to 480; with 3 bands rowOf gives 0, 160, 320 and 480, and the calling
  // thread runs band 0 itself.
  const int bands = std::clamp(jobs, 1, static_cast<int>(kMapHeight));
  if (bands == 1) {
    body(std::size_t{0}, kMapHeight);
    return;
  }
  std::vector<std::jthread> threads;
  threads.reserve(static_cast<std::size_t>(bands - 1));
  auto rowOf = [&](int b) { return kMapHeight * static_cast<std::size_t>(b) / bands; };
  // The threads capture body and rowOf by reference; that holds because the jthreads join when the
  // vector is destroyed, before the function returns.
  for (int b = 1; b < bands; ++b) threads.emplace_back([&, b] { body(rowOf(b), rowOf(b + 1)); });
  body(rowOf(0), rowOf(1));
}


// A record's pages as the kernel needs them: its input and the references
// the AOI analysis gave it.
struct RecordSource {
  MapRecordInput input;
  // Keeps the frames alive while input holds raw pointers into them.
  pbildfeld keepF, keepFmp;  // the loaded frames behind input's pointers
  // Left at 1.0 unless the AOI analysis sets it, so a record without references is not scaled.
  double h = 1.0;            // SP correction's factor
  double refYield = 0.0;     // Inh's reference
};

}  // namespace

// The smoothing radius must lie from 0 to kMaxSmoothRadius and an explicit mask threshold must be
// finite; resolveAois is called only for its own checks of the AOI options, and its result is
// dropped.
void checkMapOptions(const MapOptions& options) {
  if (options.smooth < 0 || options.smooth > kMaxSmoothRadius)
    throw OptionError("--smooth " + std::to_string(options.smooth) + ": radius 0 to 20");
  if (options.maskThreshold && !std::isfinite(*options.maskThreshold))
    throw OptionError("--mask-threshold: not a finite number");
  if (options.params.empty()) throw OptionError("--param: no parameter");
  resolveAois(options.analysis);
}

// Only AOI slot 0's Fm' correction goes into a map; the ETR factor is the record's own unless the
// options set one.
MapRecordInput mapRecordInput(std::int32_t number, const TVideoFldat& record) {
  MapRecordInput in;
  in.label = {number, toUtf8(record.Date), toUtf8(record.Time), record.PAR()};
  in.F = record.data.FoStrFrame.get();
  in.Fmp = record.data.FmStrFrame.get();
  in.correction = record.data.FmStr_corr[0];
  in.etrFactor = record.Video_ETR_Korr;
  return in;
}

// Each comma-separated item is one number or a range a-b; the result is sorted with duplicates
// removed, so "3,1-2,3" gives 1, 2, 3. "" and "5-" fail as empty items, and "1-2-3" fails because
// "2-3" is not a number.
std::vector<std::int32_t> parseRecordList(std::string_view text) {
  std::vector<std::int32_t> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
      out.push_back(parseNumber(item, item, text));
    } else {
      const std::int32_t a = parseNumber(item, item.substr(0, dash), text);
      const std::int32_t b = parseNumber(item, item.substr(dash + 1), text);
      if (b < a)
        throw OptionError("--records " + std::string(text) + ": range " + std::string(item) +
                          " ends before it starts");
      // A range far beyond any file is refused before it costs memory.
      if (static_cast<std::int64_t>(b) - a >= 1000000)
        throw OptionError("--records " + std::string(text) + ": range " + std::string(item) +
                          " is too long");
      // The end test comes after the push, so r is never incremented past b; that avoids overflow
      // when b is INT32_MAX.
      for (std::int32_t r = a;; ++r) {
        out.push_back(r);
        if (r == b) break;
      }
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// records and sources run in parallel, one entry per selected record in ascending order; index n
// in computeRecord means the nth selected record, not record number n.
struct MapComputer::State {
  MapOptions options;
  std::vector<Aoi> aois;
  std::vector<MapRecord> records;
  MapRecord headerRecord;
  std::vector<RecordSource> sources;
  std::int32_t recordCount = 0;
  FormulaScale scale;
  bool hasFm = false;
  // One 0 or 1 flag per pixel; pixels that are 0 get NaN in every map.
  std::vector<std::uint8_t> plant;
  // Header frames (smoothed when asked) and the per-pixel values derived
  // from them once for every record.
  pbildfeld red, nir;
  std::vector<double> foSignal, fmSignal;  // the header's Fo and Fm, signal units
  std::vector<double> fo, fm;              // back in pixel units; fm after the SP scale
  // Signal and pixel units of every frame value: pixelToSignal(v) and
  // signalToPixel of that.
  std::vector<double> signalOf, pixelOf;
  int jobs = 1;

  void prepare(const TVideoHeader& header, const TVideoRptSet& set, bool sixteenBitHeader);
  void prepareHeader(const TVideoHeader& header, bool sixteenBitHeader, double headerFo0,
                     double headerFm0);
  void computePages(const RecordSource& src, std::span<float* const> planes) const;
  void computeReferences(const TVideoHeader& header, const TVideoRptSet& set, double& headerFo0,
                         double& headerFm0);
};

void MapComputer::State::prepare(const TVideoHeader& header, const TVideoRptSet& set,
                                 bool sixteenBitHeader) {
  // The options are checked again here, because the header-and-set constructor reaches prepare
  // without checking them first.
  checkMapOptions(options);
  aois = resolveAois(options.analysis);
  recordCount = set.Anzahl();
  std::vector<std::int32_t> selected = options.records;
  // An empty record list selects every record of the file.
  if (selected.empty())
    for (std::int32_t i = 1; i <= recordCount; ++i) selected.push_back(i);
  // Every number is checked against the file's count before any record is used, so one bad number
  // fails the whole selection.
  for (std::int32_t r : selected)
    if (r < 1 || r > recordCount)
      throw OptionError("--records: no record " + std::to_string(r) + " (the file has " +
                        std::to_string(recordCount) + ")");

  for (std::int32_t r : selected) {
    const TVideoFldat* rec = set.record(r);
    if (!rec) throwRangeError();
    RecordSource src;
    src.input = mapRecordInput(r, *rec);
    src.keepF = rec->data.FoStrFrame;
    src.keepFmp = rec->data.FmStrFrame;
    records.push_back(src.input.label);
    sources.push_back(std::move(src));
  }

  // Stay 0 when no analysis runs; prepareHeader runs last because it needs these values for the SP
  // scaling of Fm.
  double headerFo0 = 0.0, headerFm0 = 0.0;
  if (needsAnalysis(options)) computeReferences(header, set, headerFo0, headerFm0);
  prepareHeader(header, sixteenBitHeader, headerFo0, headerFm0);
}

void MapComputer::State::prepareHeader(const TVideoHeader& header, bool sixteenBitHeader,
                                       double headerFo0, double headerFm0) {
  // A value of 0 or below asks for hardware_concurrency, which may itself be 0; the clamp turns
  // that into 1 and caps the count at 64.
  jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency());
  jobs = std::clamp(jobs, 1, 64);
  scale = FormulaScale::current();
  headerRecord = {0, toUtf8(header.Date), toUtf8(header.Time), 0};

  signalOf.resize(kValues);
  pixelOf.resize(kValues);
  // Both tables are filled once for all 65536 values, so each pixel later costs a lookup, not a
  // conversion.
  for (std::size_t v = 0; v < kValues; ++v) {
    signalOf[v] = pixelToSignal(static_cast<double>(v));
    pixelOf[v] = signalToPixel(signalOf[v]);
  }

  // Taken before smoothing, because smoothed replaces an absent Fm with zeros.
  hasFm = static_cast<bool>(header.FmFrame);
  const pbildfeld foFrame = smoothed(header.FoFrame, options.smooth);
  const pbildfeld fmFrame = smoothed(header.FmFrame, options.smooth);
  red = smoothed(header.RedFrame, options.smooth);
  nir = smoothed(header.IRFrame, options.smooth);

  // The plant: T_12 < Fm < T_254 of the header frame's own full scale.
  const double lower = options.maskThreshold.value_or(scale.T12);
  const std::int64_t fullScale = sixteenBitHeader ? MaxPixelValue : 255;
  // The top of the plant range is 254/256 of the header frame's full scale, so in 8-bit frames
  // (256 × 254 / 256 = 254) an Fm of 254 or more falls outside the plant; both bounds are
  // exclusive.
  const std::int64_t upper = (fullScale + 1) * 254 / 256;
  plant.resize(kMapPixels);
  foSignal.resize(kMapPixels);
  fmSignal.resize(kMapPixels);
  fo.resize(kMapPixels);
  fm.resize(kMapPixels);
  for (std::size_t i = 0; i < kMapPixels; ++i) {
    const std::uint16_t vo = foFrame[i], vm = fmFrame[i];
    plant[i] = vm > lower && vm < upper;
    foSignal[i] = signalOf[vo];
    fmSignal[i] = signalOf[vm];
    fo[i] = pixelOf[vo];
    // The SP scaling uses the header's slot-0 Fo and Fm from the reference analysis; with SP
    // correction off, Fm stays in plain pixel units.
    fm[i] = options.analysis.spCorrection ? spScaledFm(pixelOf[vm], headerFo0, headerFm0)
                                          : pixelOf[vm];
  }
}

// The AOI analysis with the options' AOIs and settings, as runAnalysis runs
// it, on a set of its own whose records share the frames of set's: the SP
// correction's factor of AOI 1 and the reference AOI's yield per record, and
// the header's slot-0 Fo and Fm.
void MapComputer::State::computeReferences(const TVideoHeader& header, const TVideoRptSet& set,
                                           double& headerFo0, double& headerFm0) {
  // The reference header is given only the four frames, whose pointers it shares; its computed Fo
  // and Fm are read back after newSet.
  TVideoHeader refHeader;
  refHeader.FoFrame = header.FoFrame;
  refHeader.FmFrame = header.FmFrame;
  refHeader.IRFrame = header.IRFrame;
  refHeader.RedFrame = header.RedFrame;
  TVideoRptSet refSet;
  refSet.SPkorrektur = options.analysis.spCorrection;
  // Without an explicit reference AOI, the set's own default reference number is used.
  if (options.analysis.ref) refSet.setRefNr(*options.analysis.ref);
  for (const Aoi& s : aois) {
    std::unique_ptr<TBereich> b = makeBereich(s);
    refSet.addRange(b);
  }
  refSet.newSet(&refHeader, TsetTyp::OfflineSet, false);
  // Every record of the file, not only the selected ones, is copied into a TVideoFldat_eSP of the
  // reference set, so that set's records are left untouched.
  for (std::int32_t i = 1; i <= recordCount; ++i) {
    auto copy = std::make_shared<TVideoFldat_eSP>();
    set.record(i)->copyTo(copy.get());
    refSet.append(copy);
  }

  // Indexed by record number, with slot 0 unused; each factor stays 1.0 when SP correction is off.
  std::vector<double> h(static_cast<std::size_t>(recordCount) + 1, 1.0);
  // AOI 1's factor for record i, from its area as the calculation of record
  // i used it (its mask when masked), through the record's own slot
  // operations on a scratch copy.
  auto captureFactor = [&](std::int32_t i) {
    if (!options.analysis.spCorrection) return;
    const TBereich& B = *refSet.Bereich(0);
    // When AOI 1 has a mask, the factor is taken over the mask rather than over the whole area.
    const TBereich& A = B.getMask() ? *B.getMask() : B;
    TVideoFldat_eSP scratch;
    refSet.record(i)->copyTo(&scratch);
    scratch.make_FoStr(0, A);
    scratch.make_FmStr(0, A);
    // The factor comes from the slot-0 Fo' and Fm' of the scratch copy, so the record held by the
    // set is not changed.
    h[static_cast<std::size_t>(i)] = zdl::spFactor(scratch.data.FoStr[0], scratch.data.FmStr[0]);
  };
  if (options.analysis.masked) {
    // What sethomogenAOIs(false) does for a moving sample, one record at a
    // time, so that each record's factor is taken while its masks are set.
    refSet.homogenAOI = false;
    for (std::int32_t i = 1; i <= recordCount; ++i) {
      // Each record is recalculated and its factor taken before the next record's masks replace
      // its masks.
      refSet.recalcMaskedRangeSet(i, RangeMaskMode);
      captureFactor(i);
    }
  } else {
    for (std::int32_t i = 1; i <= recordCount; ++i) captureFactor(i);
  }
  for (RecordSource& src : sources) {
    const TVideoFldat& rec = *refSet.record(src.input.label.record);
    src.h = h[static_cast<std::size_t>(src.input.label.record)];
    // The reference AOI number is bounds-checked into the slot range before it indexes the yields.
    src.refYield = rec.data.Yield[checkedIndex(refSet.Y_refNr, 0, kAoiSlots - 1)];
  }
  // These are the values that newSet computed for the reference header.
  headerFo0 = refHeader.Fo[0];
  headerFm0 = refHeader.Fm[0];
}

MapComputer::MapComputer(const std::string& path, const MapOptions& options)
    : state_(std::make_unique<State>()) {
  state_->options = options;
  // Option errors come before the file is read.
  checkMapOptions(options);
  // The file's existence is checked after the options and before any read, so a bad option is
  // reported even for a missing file.
  requireFile(path);
  TVideoHeader header;
  TVideoRptSet set;
  loadFile(path, header, set);
  state_->prepare(header, set, isSixteenBitFile(path));
}

MapComputer::MapComputer(const TVideoHeader& header, const TVideoRptSet& set,
                         bool sixteenBitHeader, const MapOptions& options)
    : state_(std::make_unique<State>()) {
  state_->options = options;
  state_->prepare(header, set, sixteenBitHeader);
}

// Without a set there are no sources, so computeRecord by index always raises a range error;
// records come only as MapRecordInput.
MapComputer::MapComputer(const TVideoHeader& header, bool sixteenBitHeader,
                         const MapOptions& options)
    : state_(std::make_unique<State>()) {
  state_->options = options;
  checkMapOptions(options);
  // SP factors and reference yields need records that go through the AOI analysis, which this
  // header-only form does not have.
  if (needsAnalysis(options))
    throw std::logic_error("maps over the header alone cannot take references from the AOI analysis");
  state_->aois = resolveAois(options.analysis);
  state_->prepareHeader(header, sixteenBitHeader, 0.0, 0.0);
}

MapComputer::~MapComputer() = default;

// True when SP correction is on or Inh is among the parameters, the two cases that read h or
// refYield.
bool MapComputer::needsAnalysis(const MapOptions& options) {
  return options.analysis.spCorrection ||
         std::find(options.params.begin(), options.params.end(), MapParameter::Inh) !=
             options.params.end();
}

const MapOptions& MapComputer::options() const { return state_->options; }
const std::vector<Aoi>& MapComputer::aois() const { return state_->aois; }
const std::vector<MapRecord>& MapComputer::records() const { return state_->records; }
const MapRecord& MapComputer::header() const { return state_->headerRecord; }
std::int32_t MapComputer::recordCount() const { return state_->recordCount; }
std::span<const std::uint8_t> MapComputer::plantMask() const { return state_->plant; }

// at() raises std::out_of_range for an index past the selected records.
double MapComputer::spFactor(std::size_t index) const {
  return state_->sources.at(index).h;
}

double MapComputer::referenceYield(std::size_t index) const {
  return state_->sources.at(index).refYield;
}

// Planes pair with params by position; a null plane or a per-record parameter is skipped, and the
// values are in signal units.
void MapComputer::computeHeader(std::span<float* const> planes) const {
  const State& st = *state_;
  const std::size_t n = std::min(planes.size(), st.options.params.size());
  for (std::size_t p = 0; p < n; ++p) {
    float* out = planes[p];
    const MapParameter param = st.options.params[p];
    if (!out || mapParameterInfo(param).perRecord) continue;
    for (std::size_t i = 0; i < kMapPixels; ++i) {
      if (!st.plant[i]) {
        out[i] = kNaN;
        continue;
      }
      double v = 0.0;
      switch (param) {
        case MapParameter::Fo: v = st.foSignal[i]; break;
        case MapParameter::Fm: v = st.fmSignal[i]; break;
        // The only header parameter left at this point is Fv/Fm.
        default: v = fvFmValue(st.foSignal[i], st.fmSignal[i]); break;
      }
      out[i] = static_cast<float>(v);
    }
  }
}

void MapComputer::computeRecord(std::size_t index, std::span<float* const> planes) const {
  if (index >= state_->sources.size()) throwRangeError();
  state_->computePages(state_->sources[index], planes);
}

// A record given from outside keeps h = 1.0 and refYield = 0, which is why options that need the
// AOI analysis are refused here.
void MapComputer::computeRecord(const MapRecordInput& record, std::span<float* const> planes) const {
  if (needsAnalysis(state_->options))
    throw std::logic_error("this record's references come from the AOI analysis");
  RecordSource src;
  src.input = record;
  state_->computePages(src, planes);
}

void MapComputer::State::computePages(const RecordSource& src, std::span<float* const> planes) const {
  const State& st = *this;
  const std::uint16_t* f = src.input.F;
  const std::uint16_t* fmp = src.input.Fmp;
  pbildfeld fSmooth, fmpSmooth;
  // An absent frame, or any smoothing, goes through a zero-filled copy; with radius 0 and a
  // present frame the record's own pixels are read directly.
  if (!f || st.options.smooth > 0) {
    fSmooth = smoothed(frameOf(f), st.options.smooth);
    f = fSmooth.get();
  }
  if (!fmp || st.options.smooth > 0) {
    fmpSmooth = smoothed(frameOf(fmp), st.options.smooth);
    fmp = fmpSmooth.get();
  }

  struct Output {
    MapParameter param;
    float* plane;
  };
  std::vector<Output> outputs;
  // Yield is always requested, since ETR and Inh are built from it.
  unsigned want = kWantYield;
  const std::size_t n = std::min(planes.size(), st.options.params.size());
  for (std::size_t p = 0; p < n; ++p) {
    const MapParameter param = st.options.params[p];
    if (!planes[p] || !mapParameterInfo(param).perRecord) continue;
    outputs.push_back({param, planes[p]});
    want |= wantOf(param);
  }
  // Returns at once, without touching the frames' tables, when no plane asks for a per-record
  // parameter.
  if (outputs.empty()) return;

  // Fm' of every value the frame holds, in signal units (with slot 0's
  // correction and the SP factor, as the record's slot gets them) and back in
  // pixel units; computed here, so that a failure of the signal scale is
  // raised before any thread starts.
  const std::uint16_t top = *std::max_element(fmp, fmp + kMapPixels);
  // Sized by the largest Fm' pixel, so every pixel can index it; a top of 4000 gives 4001 entries.
  std::vector<double> fmpSignal(static_cast<std::size_t>(top) + 1);
  std::vector<double> fmpPixel(fmpSignal.size());
  for (std::size_t v = 0; v < fmpSignal.size(); ++v) {
    double s = correctedFmStr(st.signalOf[v], src.input.correction);
    // The SP factor is applied in signal units, after slot 0's correction.
    if (st.options.analysis.spCorrection) s *= src.h;
    fmpSignal[v] = s;
    fmpPixel[v] = signalToPixel(s);
  }

  const std::uint16_t* red = st.red.get();
  const std::uint16_t* nir = st.nir.get();
  const double par = src.input.label.par;
  // An ETR factor in the options overrides the record's own.
  const double etrFactor = st.options.analysis.etrFactor.value_or(src.input.etrFactor);
  forRowBands(st.jobs, [&](std::size_t rowBegin, std::size_t rowEnd) {
    // Each band gets its own PulseInputs, so the threads share only read-only state and write
    // disjoint pixel ranges of the planes.
    PulseInputs in;
    in.PAR = par;
    in.hasFm = st.hasFm;
    // Turns the band's rows into pixel indices: rows 160 to 320 cover pixels 102400 to 204800.
    for (std::size_t i = rowBegin * kMapWidth; i < rowEnd * kMapWidth; ++i) {
      if (!st.plant[i]) {
        for (const Output& o : outputs) o.plane[i] = kNaN;
        continue;
      }
      in.Fo = st.fo[i];
      in.Fm = st.fm[i];
      in.F = st.pixelOf[f[i]];
      in.Fmp = fmpPixel[fmp[i]];
      in.red = red[i];
      in.nir = nir[i];
      const PulseValues v = pulseValues(st.scale, in, want);
      for (const Output& o : outputs) {
        double x = 0.0;
        switch (o.param) {
          case MapParameter::F: x = st.signalOf[f[i]]; break;
          case MapParameter::Fmp: x = fmpSignal[fmp[i]]; break;
          case MapParameter::Yield: x = v.Yield; break;
          // The NPQ map stores four times the kernel's NPQ value.
          case MapParameter::NPQ: x = 4.0 * v.NPQ; break;
          case MapParameter::qN: x = v.qN; break;
          case MapParameter::qP: x = v.qP; break;
          case MapParameter::qL: x = v.qL; break;
          case MapParameter::Y_NO: x = v.Y_NO; break;
          case MapParameter::Y_NPQ: x = v.Y_NPQ; break;
          case MapParameter::Abs: x = v.Abs; break;
          case MapParameter::PS: x = v.PS; break;
          case MapParameter::ETR: x = etrValue(par, v.Yield, v.Abs, etrFactor); break;
          case MapParameter::Inh: x = inhibitionValue(src.refYield, v.Yield); break;
          default: break;
        }
        o.plane[i] = static_cast<float>(x);
      }
    }
  });
}

// Matches either name and returns the first stack of that parameter, or null when there is none.
const MapStack* ParameterMaps::find(std::string_view name) const {
  for (const MapStack& s : maps) {
    const MapParameterInfo& info = mapParameterInfo(s.param);
    if (name == info.name || name == info.fileName) return &s;
  }
  return nullptr;
}

ParameterMaps computeMaps(const MapComputer& computer) {
  ParameterMaps out;
  out.aois = computer.aois();
  out.records = computer.records();
  out.plant.assign(computer.plantMask().begin(), computer.plantMask().end());
  const std::vector<MapParameter>& params = computer.options().params;
  const std::size_t recordPages = out.records.size();
  for (MapParameter p : params) {
    MapStack s;
    s.param = p;
    // A per-record parameter gets one page per selected record and a header parameter gets one
    // page; the values start as zeros until they are computed.
    s.pages = static_cast<std::int32_t>(mapParameterInfo(p).perRecord ? recordPages : 1);
    s.values.resize(static_cast<std::size_t>(s.pages) * kMapPixels);
    out.maps.push_back(std::move(s));
  }
  std::vector<float*> planes(params.size(), nullptr);
  // Points each stack of the requested kind at its page and gives the others null, so
  // computeHeader and computeRecord fill only their own parameters; the same planes vector is
  // reused for every page.
  auto planesOf = [&](std::size_t page, bool perRecord) {
    for (std::size_t p = 0; p < params.size(); ++p) {
      MapStack& s = out.maps[p];
      planes[p] = mapParameterInfo(s.param).perRecord == perRecord
                      ? s.values.data() + page * kMapPixels
                      : nullptr;
    }
    return std::span<float* const>(planes);
  };
  computer.computeHeader(planesOf(0, false));
  // Page r holds the rth selected record, in the same order as out.records.
  for (std::size_t r = 0; r < recordPages; ++r) computer.computeRecord(r, planesOf(r, true));
  return out;
}

ParameterMaps computeMaps(const std::string& path, const MapOptions& options) {
  return computeMaps(MapComputer(path, options));
}

ParameterMaps computeMaps(const TVideoHeader& header, const TVideoRptSet& set,
                          bool sixteenBitHeader, const MapOptions& options) {
  return computeMaps(MapComputer(header, set, sixteenBitHeader, options));
}

}  // namespace zdl::analysis
