// TFRptSet: a set of records (TFldat and descendants), numbered from 1, in a
// growable array owned by the set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "report/TFldat.h"
#include "report/TFluSet.h"

namespace zdl {

// Seconds from the header's date and time to the record's (DateTimeOf of
// both); 0 when the record is not later. ERangeError / EConvertError for dates
// or times the parser rejects.
double secondsAfterHeader(const THeader& header, const TFldat& record);

class TFRptSet : public TFluSet {
 public:
  // Capacity step of the record array.
  static constexpr std::int32_t kGrowth = 1000;

  // FlMax 1000, Fl 1000 empty slots.
  TFRptSet();
  // Releases the set's share of its records (records shared with another
  // set through copyTo2 live on there); the header is never released.
  ~TFRptSet() override = default;

  // Releases the records in slots 1.. (keepFoFm: slot 0 survives as record
  // 1) or 0.., then the inherited newSet.
  void newSet(THeader* Hdr, TsetTyp TheSetTyp, bool keepFoFm) override;
  // Seconds from the header's date and time to record i's (DateTimeOf of
  // both); 0 when i is outside 1..Anzahl or the record is not later.
  // ERangeError / EConvertError for dates or times the parser rejects.
  double time(std::int32_t i) const override;

  // Virtual operations added here, in slot order after the inherited ones.

  // Stores Fldata as record Anzahl + 1 (the set shares ownership of it; a
  // std::unique_ptr converts) and increments the header's Anz; grows Fl by
  // 1000 slots when it is full. ERangeError without a header or when the
  // header's Anz is no valid slot; EIntOverflow at the 32-bit limit.
  virtual void append(std::shared_ptr<TFldat> Fldata);
  // The largest PAR of records 1..Anzahl; 0 without records. ERangeError when
  // a record the header counts is missing.
  virtual std::int32_t MaxPAR() const;

  // The smallest PAR of records 1..Anzahl; 0 without records.
  std::int32_t MinPAR() const;

  // Record i (from 1), owned by the set; null when i > Anzahl or the slot is
  // empty. i < 1, or a slot beyond the array (a header whose Anz was changed
  // behind the set's back), raises ERangeError. In place of the model's
  // output reference to a slot, the record pointer itself is returned; it
  // stays valid while the set holds the record (growing Fl does not move it).
  TFldat* get_Fldata(std::int32_t i) const;

  // destFset.newSet(Header, SetTyp, false), then destFset.append of this
  // set's records 1..n. Afterwards both sets share the header and the
  // records. The records are taken before newSet runs, so destFset may be
  // this set or hold records of it.
  void copyTo2(TFRptSet& destFset) const;

  std::int32_t FlMax = kGrowth;
  std::vector<std::shared_ptr<TFldat>> Fl;
};

}  // namespace zdl
