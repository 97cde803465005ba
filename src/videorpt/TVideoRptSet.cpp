// The imaging record set: creation, a new set, append and the record limit.
#include "videorpt/TVideoRptSet.h"

#include <cstdlib>
#include <new>

#include "runtime/Checked.h"
#include "runtime/Exception.h"

namespace zdl {

namespace {
constexpr std::int32_t kMaxRecords = 650;
}

TVideoRptSet::TVideoRptSet(ListBox* TheRangeListBox) : RangeListBox(TheRangeListBox) {}

void TVideoRptSet::newSet(THeader* Hdr, TsetTyp setTyp, bool keepFoFm) {
  auto* header = dynamic_cast<TVideoHeader*>(Hdr);
  if (!header) throw EConvertError("Ungültige Typumwandlung");
  TFRptSet::newSet(Hdr, setTyp, keepFoFm);
  applied_Fm_factor = header->savedFm_Factor;
  applied_F_factor = header->savedFo_Factor;
  Fhas_eSP = false;
}

void TVideoRptSet::append(std::shared_ptr<TFldat> Fldata) {
  auto* rec = dynamic_cast<TVideoFldat*>(Fldata.get());
  if (!rec) throw EConvertError("Ungültige Typumwandlung");
  data_changed = true;
  calcRangeSet(*rec, checkedAdd(Anzahl(), 1));
  TFRptSet::append(Fldata);
  if (Anzahl() == 1 && !homogenAOI) sethomogenAOIs(false);
  if (rec->data.FmStr_corr[0] != -1.0) Fhas_eSP = true;
}

bool TVideoRptSet::full() const {
  if (Anzahl() >= kMaxRecords) return true;
  // A trial allocation of two whole frames; a failure is absorbed.
  void* a = std::malloc(kFrameValues * sizeof(std::uint16_t));
  void* b = std::malloc(kFrameValues * sizeof(std::uint16_t));
  const bool ok = a && b;
  std::free(a);
  std::free(b);
  return !ok;
}

}  // namespace zdl
