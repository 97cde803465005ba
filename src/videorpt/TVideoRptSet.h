// TVideoRptSet: the set of pulse records of one imaging measurement.
#pragma once

#include <memory>

#include "report/TFRptSet.h"
#include "videorpt/TVideoFldat.h"
#include "videorpt/TVideoHeader.h"

namespace zdl {

class TVideoRptSet : public TFRptSet {
 public:
  // Empty set: no header, no records; homogenAOI and movingSample true, every
  // other setting off or 0.
  TVideoRptSet();

  // Inherited newSet; then the applied factors := Hdr's saved factors and
  // Fhas_eSP := false. Hdr must be a TVideoHeader (else EConvertError).
  void newSet(THeader* Hdr, TsetTyp setTyp, bool keepFoFm) override;
  // Computes the record for the set's AOIs with the number it is about to
  // get, then appends it. Fldata must be a TVideoFldat (else EConvertError).
  void append(std::shared_ptr<TFldat> Fldata) override;
  // True from 650 records on, or when two whole frames cannot be allocated.
  bool full() const override;

  // The header as the imaging header it is (null without a header).
  TVideoHeader* videoHeader() const { return static_cast<TVideoHeader*>(Header); }
  // Record i (from 1) as the imaging record it is; null when i > Anzahl.
  TVideoFldat* record(std::int32_t i) const { return static_cast<TVideoFldat*>(get_Fldata(i)); }

  // Computes every parameter of one record (its No included).
  void calcRangeSet(TVideoFldat& fldata, std::int32_t No);

  bool Fhas_eSP = false;
  bool homogenAOI = true;
  bool movingSample = true;
  bool yFilter = false;
  std::int32_t yNr = 0;
  std::int32_t Y_refNr = 0;
  double applied_Fm_factor = 0.0;
  double applied_F_factor = 0.0;
  bool SPkorrektur = false;
};

}  // namespace zdl
