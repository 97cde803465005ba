// The record set's intensity factors: scaling the records' F or Fm' frames
// and restoring them.
#include "videorpt/TVideoRptSet.h"

#include <cmath>
#include <unordered_set>

#include "frame/FrameHelpers.h"
#include "frame/RoundHalfEven.h"
#include "runtime/Checked.h"
#include "runtime/Exception.h"

namespace zdl {

namespace {

// The scale c / stored. A stored factor of 0 gives no scale at all, and any
// other scale that is not finite would only fail part-way through a frame:
// both fail here, before a frame or a setting changes.
double factorScale(double c, double stored) {
  if (stored == 0.0) throw EZeroDivide(kZeroDivideText);
  const double x = c / stored;
  if (!std::isfinite(x)) throwRangeError();
  return x;
}

// Records that share a frame (copyTo shares them) must see it scaled once,
// not once per record: true only the first time a buffer comes along.
bool firstVisit(std::unordered_set<const std::uint16_t*>& seen, const pbildfeld& frame) {
  return !frame || seen.insert(frame.get()).second;
}

}  // namespace

void TVideoRptSet::scaleFrame(const pbildfeld& frame, double x) {
  if (!frame) return;
  std::uint16_t* v = frame.get();
  for (std::size_t n = 0; n < kFramePixels; ++n) {
    const double r = roundHalfEven(v[n] * x);
    if (!(r >= 0.0 && r <= 65535.0)) throwRangeError();
    v[n] = static_cast<std::uint16_t>(r);
  }
}

const TVideoRptSet::FactorFields TVideoRptSet::kFmFactor{
    &TVideoHeader::savedFm_Factor, &TVideoRptSet::applied_Fm_factor, &TVideoHeader::FmFrame,
    &TVideoHeader::savedFmFrame,   &VideoDataRec::FmStrFrame,         &VideoDataRec::savedFmStrFrame};

const TVideoRptSet::FactorFields TVideoRptSet::kFFactor{
    &TVideoHeader::savedFo_Factor, &TVideoRptSet::applied_F_factor, &TVideoHeader::FoFrame,
    &TVideoHeader::savedFoFrame,   &VideoDataRec::FoStrFrame,        &VideoDataRec::savedFoStrFrame};

void TVideoRptSet::applyFactor(const FactorFields& f, double c) {
  TVideoHeader* const hdr = videoHeader();
  if (!hdr) return;
  const double x = factorScale(c, hdr->*f.stored);
  undoFactor(f);
  this->*f.applied = c;
  const std::int32_t n = Anzahl();
  std::unordered_set<const std::uint16_t*> scaled;
  for (std::int32_t i = 1; i <= n; ++i) {
    VideoDataRec& d = recordAt(i).data;
    if (!firstVisit(scaled, d.*f.frame)) continue;
    if (!(d.*f.savedFrame)) d.*f.savedFrame = newBildfeld();
    copyFrame(d.*f.frame, d.*f.savedFrame);
    scaleFrame(d.*f.frame, x);
  }
  recalcRangesData();
}

void TVideoRptSet::undoFactor(const FactorFields& f) {
  TVideoHeader* const hdr = videoHeader();
  if (!hdr) return;
  this->*f.applied = hdr->*f.stored;
  if (hdr->*f.savedHeaderFrame) copyFrame(hdr->*f.savedHeaderFrame, hdr->*f.headerFrame);
  const std::int32_t n = Anzahl();
  for (std::int32_t i = 1; i <= n; ++i) {
    VideoDataRec& d = recordAt(i).data;
    if (d.*f.savedFrame) copyFrame(d.*f.savedFrame, d.*f.frame);
  }
  recalcRangesData();
}

void TVideoRptSet::apply_Fs_Factor(double c) { applyFactor(kFmFactor, c); }

void TVideoRptSet::apply_F_Factor(double c) { applyFactor(kFFactor, c); }

void TVideoRptSet::undo_Fm_Factor() { undoFactor(kFmFactor); }

void TVideoRptSet::undo_F_Factor() { undoFactor(kFFactor); }

}  // namespace zdl
