// TFRptSet: the growable record array, record access, timing and PAR range.
#include "report/TFRptSet.h"

#include <algorithm>

#include "runtime/Checked.h"
#include "report/DateForms.h"

namespace zdl {

TFRptSet::TFRptSet() : Fl(static_cast<std::size_t>(kGrowth)) {}

void TFRptSet::newSet(THeader* Hdr, TsetTyp TheSetTyp, bool keepFoFm) {
  for (std::size_t k = keepFoFm ? 1 : 0; k < Fl.size(); ++k) Fl[k].reset();
  TFluSet::newSet(Hdr, TheSetTyp, keepFoFm);
}

double secondsAfterHeader(const THeader& header, const TFldat& record) {
  const double t0 = DateTimeOf(header.Date, header.Time);
  const double ti = DateTimeOf(record.Date, record.Time);
  return ti > t0 ? (ti - t0) * 86400.0 : 0.0;
}

double TFRptSet::time(std::int32_t i) const {
  if (i < 1 || i > Anzahl()) return 0.0;
  const TFldat* rec = get_Fldata(i);
  if (rec == nullptr) return 0.0;
  return secondsAfterHeader(*Header, *rec);
}

void TFRptSet::append(std::shared_ptr<TFldat> Fldata) {
  if (Header == nullptr) throwRangeError();
  const std::int32_t n = Anzahl();
  // A header whose Anz was set behind the set's back may name a slot that
  // one growth step cannot reach; that fails before anything changes.
  const std::size_t slot = checkedIndex(n, 0, static_cast<std::int64_t>(Fl.size()));
  const std::int32_t next = checkedAdd(n, 1);
  if (slot == Fl.size()) {
    FlMax = checkedInt32(static_cast<std::int64_t>(Fl.size()) + kGrowth);
    Fl.resize(static_cast<std::size_t>(FlMax));
  }
  Fl[slot] = std::move(Fldata);
  Header->Anz = next;
}

namespace {

// Record i of set, which must be there: ERangeError for an empty slot.
const TFldat& recordAt(const TFRptSet& set, std::int32_t i) {
  const TFldat* rec = set.get_Fldata(i);
  if (rec == nullptr) throwRangeError();
  return *rec;
}

}  // namespace

std::int32_t TFRptSet::MaxPAR() const {
  const std::int32_t n = Anzahl();
  if (n < 1) return 0;
  std::int32_t result = recordAt(*this, 1).PAR();
  for (std::int32_t i = 2; i <= n; ++i) result = std::max(result, recordAt(*this, i).PAR());
  return result;
}

std::int32_t TFRptSet::MinPAR() const {
  const std::int32_t n = Anzahl();
  if (n < 1) return 0;
  std::int32_t result = recordAt(*this, 1).PAR();
  for (std::int32_t i = 2; i <= n; ++i) result = std::min(result, recordAt(*this, i).PAR());
  return result;
}

TFldat* TFRptSet::get_Fldata(std::int32_t i) const {
  if (i < 1) throwRangeError();
  if (i > Anzahl()) return nullptr;
  const std::size_t slot = checkedIndex(i - 1, 0, static_cast<std::int64_t>(Fl.size()) - 1);
  return Fl[slot].get();
}

void TFRptSet::copyTo2(TFRptSet& destFset) const {
  const std::int32_t n = Anzahl();
  // Taken first: newSet below empties destFset and resets the shared
  // header's count, and destFset may be this set.
  std::vector<std::shared_ptr<TFldat>> records;
  records.reserve(std::min(static_cast<std::size_t>(std::max(n, 0)), Fl.size()));
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::size_t slot = checkedIndex(k - 1, 0, static_cast<std::int64_t>(Fl.size()) - 1);
    records.push_back(Fl[slot]);
  }
  THeader* const hdr = Header;
  const TsetTyp typ = SetTyp;
  destFset.newSet(hdr, typ, false);
  for (auto& rec : records) destFset.append(std::move(rec));
}

}  // namespace zdl
