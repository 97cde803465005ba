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

void TVideoRptSet::apply_Fs_Factor(double c) {
  TVideoHeader* const hdr = videoHeader();
  if (!hdr) return;
  const double x = factorScale(c, hdr->savedFm_Factor);
  undo_Fm_Factor();
  applied_Fm_factor = c;
  const std::int32_t n = Anzahl();
  std::unordered_set<const std::uint16_t*> scaled;
  for (std::int32_t i = 1; i <= n; ++i) {
    VideoDataRec& d = recordAt(i).data;
    if (!firstVisit(scaled, d.FmStrFrame)) continue;
    if (!d.savedFmStrFrame) d.savedFmStrFrame = newBildfeld();
    copyFrame(d.FmStrFrame, d.savedFmStrFrame);
    scaleFrame(d.FmStrFrame, x);
  }
  recalcRangesData();
}

void TVideoRptSet::apply_F_Factor(double c) {
  TVideoHeader* const hdr = videoHeader();
  if (!hdr) return;
  const double x = factorScale(c, hdr->savedFo_Factor);
  undo_F_Factor();
  applied_F_factor = c;
  const std::int32_t n = Anzahl();
  std::unordered_set<const std::uint16_t*> scaled;
  for (std::int32_t i = 1; i <= n; ++i) {
    VideoDataRec& d = recordAt(i).data;
    if (!firstVisit(scaled, d.FoStrFrame)) continue;
    if (!d.savedFoStrFrame) d.savedFoStrFrame = newBildfeld();
    copyFrame(d.FoStrFrame, d.savedFoStrFrame);
    scaleFrame(d.FoStrFrame, x);
  }
  recalcRangesData();
}

void TVideoRptSet::undo_Fm_Factor() {
  TVideoHeader* const hdr = videoHeader();
  if (!hdr) return;
  applied_Fm_factor = hdr->savedFm_Factor;
  if (hdr->savedFmFrame) copyFrame(hdr->savedFmFrame, hdr->FmFrame);
  const std::int32_t n = Anzahl();
  for (std::int32_t i = 1; i <= n; ++i) {
    VideoDataRec& d = recordAt(i).data;
    if (d.savedFmStrFrame) copyFrame(d.savedFmStrFrame, d.FmStrFrame);
  }
  recalcRangesData();
}

void TVideoRptSet::undo_F_Factor() {
  TVideoHeader* const hdr = videoHeader();
  if (!hdr) return;
  applied_F_factor = hdr->savedFo_Factor;
  if (hdr->savedFoFrame) copyFrame(hdr->savedFoFrame, hdr->FoFrame);
  const std::int32_t n = Anzahl();
  for (std::int32_t i = 1; i <= n; ++i) {
    VideoDataRec& d = recordAt(i).data;
    if (d.savedFoStrFrame) copyFrame(d.savedFoStrFrame, d.FoStrFrame);
  }
  recalcRangesData();
}

}  // namespace zdl
