// TVideoRptSet: the set of pulse records of one imaging measurement, with its
// AOI list, the mask and parameter settings and the intensity factors.
#pragma once

#include <memory>
#include <vector>

#include "frame/Bildfeld.h"
#include "graphics/ListBox.h"
#include "range/TBereich.h"
#include "report/TFRptSet.h"
#include "videorpt/RangeMaskType.h"
#include "videorpt/TVideoFldat.h"
#include "videorpt/TVideoHeader.h"

namespace zdl {

class TVideoRptSet : public TFRptSet {
 public:
  // At most this many AOIs; they use the slots 0..99.
  static constexpr std::int32_t kMaxRanges = 100;

  // Empty set: no header, no records, no AOIs; homogenAOI and movingSample
  // true, every other setting off or 0. TheRangeListBox (not owned, may be
  // null) shows the AOI numbers and must outlive the set.
  explicit TVideoRptSet(ListBox* TheRangeListBox = nullptr);

  // Inherited newSet; then the applied factors := Hdr's saved factors and
  // Fhas_eSP := false. Hdr must be a TVideoHeader (else EConvertError). The
  // AOIs and settings stay.
  void newSet(THeader* Hdr, TsetTyp setTyp, bool keepFoFm) override;
  // Computes the record for the set's AOIs with the number it is about to
  // get, then appends it; after the first record of a set with masked AOIs
  // the masks are taken from it. Fldata must be a TVideoFldat (else
  // EConvertError).
  void append(std::shared_ptr<TFldat> Fldata) override;
  // True from 650 records on, or when two whole frames cannot be allocated.
  bool full() const override;

  // The header as the imaging header it is (null without a header).
  TVideoHeader* videoHeader() const { return static_cast<TVideoHeader*>(Header); }
  // Record i (from 1) as the imaging record it is; null when i > Anzahl.
  TVideoFldat* record(std::int32_t i) const { return static_cast<TVideoFldat*>(get_Fldata(i)); }

  // AOI list.

  // The AOI at position i, owned by the set; EListError outside the list.
  TBereich* Bereich(std::int32_t i) const;
  std::int32_t Rangecount() const { return static_cast<std::int32_t>(RangeList.size()); }
  // Whether list box item i is selected (EListError outside its items).
  // Without a list box nothing is selected: false for every AOI position,
  // EListError outside the AOI list.
  bool visibleRange(std::int32_t i) const;
  // Takes B over as AOI number Rangecount() + 1 (B becomes null) and
  // recomputes the header's slot and every record. With 100 AOIs present,
  // or a null B, nothing happens and B stays with the caller; the result
  // says whether B was taken.
  bool addRange(std::unique_ptr<TBereich>& B);
  // Releases the last AOI; nothing is recomputed, its slot keeps old values.
  void deleteLastRange();
  // Releases AOI i, moves the later ones down a slot, recomputes every
  // record. Nothing when i is no position of the list.
  void deleteRange(std::int32_t i);
  // Releases every AOI and zeroes the header's Fo and Fm slots.
  void clearRanges();
  // The masks of all AOIs from Bild: pixels at least Limit; Limit 0 removes
  // them.
  void calcRangeMasks(const pbildfeld& Bild, std::uint8_t Limit);
  // Switches between whole-area (true) and masked AOIs, recomputing masks
  // and records.
  void sethomogenAOIs(bool ishomogen);
  // Masks from record i's frames by Mask, then recomputes record i.
  // ERangeError when record i is not there; EAbstractError for
  // fromPlantdetection while the library is not loaded.
  void recalcMaskedRangeSet(std::int32_t i, RangeMaskType Mask);

  // Parameters.

  // Computes every parameter of one record for the set's AOIs, its No
  // included; with No 1 also the header's Fo and Fm slots. With AOIs and no
  // header: ERangeError, before anything changes.
  void calcRangeSet(TVideoFldat& fldata, std::int32_t No);
  // calcRangeSet of every record, one pass.
  void recalcRangesData();
  // Stores the yield filter and recomputes records 2..Anzahl.
  void setYieldFilter(bool aktiv, std::int32_t Nr);
  // Chooses the reference AOI of the inhibition by its number (slot n - 1);
  // nothing is recomputed.
  void setRefNr(std::int32_t n);
  // Yield of the reference AOI in fldata; ERangeError when Y_refNr is no slot.
  double Y_ref(const TVideoFldat& fldata) const;
  // The ETR factor of every record.
  void setETR_Korr(double x);
  // Largest ETR: record 1 at slot 1, records 2.. at the AOI slots; 0 without
  // records.
  double MaxETR() const;

  // Intensity factors. apply_Fs_Factor and apply_F_Factor are the set's own
  // operations: they hide the base's abstract ones of the same names, so a
  // call through a TFluSet or TFRptSet reference fails with EAbstractError.

  // Scales every record's Fm' frame by c / the header's savedFm_Factor after
  // restoring the unscaled frames (kept in savedFmStrFrame), so factors never
  // compound; a frame that records share is scaled once. Recomputes every
  // record. Nothing without a header. A stored
  // factor of 0 gives no scale: EZeroDivide before anything changes; any
  // other scale that is not finite ERangeError, also before anything changes.
  void apply_Fs_Factor(double c);
  // The same for the F frames with savedFo_Factor and savedFoStrFrame.
  void apply_F_Factor(double c);
  // Restores the Fm' frames from their saved copies (which stay), the
  // header's Fm frame from savedFmFrame, applied_Fm_factor := savedFm_Factor,
  // and recomputes every record. Nothing without a header.
  void undo_Fm_Factor();
  void undo_F_Factor();

  bool Fhas_eSP = false;
  bool homogenAOI = true;
  bool movingSample = true;
  std::vector<std::unique_ptr<TBereich>> RangeList;
  ListBox* RangeListBox = nullptr;
  bool yFilter = false;
  std::int32_t yNr = 0;
  std::int32_t Y_refNr = 0;
  double applied_Fm_factor = 0.0;
  double applied_F_factor = 0.0;
  bool SPkorrektur = false;

 private:
  void calcRangeValues(TVideoFldat& fldat, std::int32_t No);
  void calcInhibition(TVideoFldat& fldat) const;
  // Frame values 0..307,199 times x, rounded halves to even; ERangeError at
  // a result outside 0..65535 (the values before it are scaled). Nothing for
  // an absent frame.
  static void scaleFrame(const pbildfeld& frame, double x);
  // What one intensity factor works on: the header's stored factor, the
  // set's applied factor, the header's frame and its saved copy, the
  // records' frame and its saved copy.
  struct FactorFields {
    double TVideoHeader::*stored;
    double TVideoRptSet::*applied;
    pbildfeld TVideoHeader::*headerFrame;
    pbildfeld TVideoHeader::*savedHeaderFrame;
    pbildfeld VideoDataRec::*frame;
    pbildfeld VideoDataRec::*savedFrame;
  };
  static const FactorFields kFmFactor;  // Fm': savedFm_Factor, FmStrFrame
  static const FactorFields kFFactor;   // F: savedFo_Factor, FoStrFrame
  void applyFactor(const FactorFields& f, double c);
  void undoFactor(const FactorFields& f);
  void renumberRanges();
  // Record i, which must be there (ERangeError otherwise).
  TVideoFldat& recordAt(std::int32_t i) const;
  // The list box's click notification, when there is a list box.
  void clickListBox();
};

}  // namespace zdl
