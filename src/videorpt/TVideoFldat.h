// TVideoFldat: one saturation-pulse record of an imaging measurement (F and
// Fm' frames, PAR, per-AOI parameters), and its two stored layouts.
#pragma once

#include "report/TFldat.h"
#include "videorpt/VideoDataRec.h"

namespace zdl {

class TBereich;

class TVideoFldat : public TFldat {
 public:
  // No and PAR 0, every slot 0 except FmStr_corr (-1.0 = no correction), all
  // frames absent, Video_ETR_Korr 0.42.
  TVideoFldat();

  // Nothing when Fldata is null; otherwise Date, Time and the whole data
  // record, frame references included, go into Fldata (which must be a
  // TVideoFldat, else EConvertError). The frames are then shared: each
  // buffer is released once, when its last record goes. Video_ETR_Korr is
  // not copied.
  void copyTo(TFldat* Fldata) const override;
  std::int32_t PAR() const override { return data.PAR; }

  void setETR_KORR(double x) { Video_ETR_Korr = x; }

  // Per-AOI slots; a slot outside 0..100 raises ERangeError.

  // FoStr[i] := the signal of B's mean over FoStrFrame (0 when absent).
  void make_FoStr(std::int32_t i, const TBereich& B);
  // FmStr[i] := the signal of B's mean over FmStrFrame, plus FmStr_corr[i]
  // unless that is -1.0 (no correction).
  void make_FmStr(std::int32_t i, const TBereich& B);
  // Electron transport rate of slot m: PAR * Yield * 0.5 * Abs with an
  // absorptivity, else PAR * Yield * Video_ETR_Korr.
  double ETR(std::int32_t m) const;

  VideoDataRec data;
  double Video_ETR_Korr = 0.42;

 protected:
  // The items after the date and time: No, PAR and the layout's floats.
  void loadItemsESP(Stream& S);
  void loadItemsOld(Stream& S);
  // The date, the time and the items of the newer layout: No, PAR and the
  // FmStr_corr slots.
  void saveHeadESP(Stream& S);
};

// Records of files of version 253 and above: FmStr_corr slots as items, frames
// 16-bit (.xzdl) or 8-bit (other files).
class TVideoFldat_eSP : public TVideoFldat {
 public:
  // 16-bit frames. EReadError when the data ends inside an item or a frame.
  void loadFromStream(Stream& S) override;
  // 16-bit frames; absent frames are written as zeros.
  void saveToStream(Stream& S) override;
  // 8-bit frames widened without scaling.
  void loadFromStream8(Stream& S);
  // The layout loadFromStream8 reads: the same items, then the frames
  // narrowed to 8 bits. ERangeError at a value above 255, after the items
  // were written. Absent frames are written as zeros.
  void saveToStream8(Stream& S);
  // The record's items without its frames (either frame variant); the stream
  // is left on the F frame block. The frames stay as they were.
  void loadItems(Stream& S);
};

// Records of files below version 253: 16 groups of FoStr, FmStr, Yield, NPQ
// and 8-bit frames in every file variant.
class TVideoFldat_old : public TVideoFldat {
 public:
  // After the load FmStr_corr is -1.0 in every slot; slots 16 to 100 of the
  // four stored arrays keep their values.
  void loadFromStream(Stream& S) override;
  // The frames narrowed to 8 bits; ERangeError at a value above 255, after
  // the items were written. Absent frames are written as zeros.
  void saveToStream(Stream& S) override;
  // The record's items without its frames; the stream is left on the F frame
  // block. The frames stay as they were.
  void loadItems(Stream& S);
};

}  // namespace zdl
