// TFluSet: header attachment, changed flags and the marker list.
#include "report/TFluSet.h"

#include "runtime/Exception.h"
#include "report/DateForms.h"
#include "stream/ItemWriter.h"

namespace zdl {

void TFluSet::newSet(THeader* Hdr, TsetTyp TheSetTyp, bool keepFoFm) {
  Header = Hdr;
  // Anz is set before the markers are cleared. With keepFoFm the first record stays counted as
  // record 1.
  if (Header != nullptr) Header->Anz = keepFoFm ? 1 : 0;
  SetTyp = TheSetTyp;
  data_changed = false;
  clearMarker();
}

bool TFluSet::full() const { return false; }

double TFluSet::time(std::int32_t /*i*/) const { return 0.0; }

void TFluSet::copyTo(TFluSet& Fset) const {
  // copyTo is virtual on the header, so the destination gets the fields that the source header's
  // own type copies.
  if (Header != nullptr && Fset.Header != nullptr) Header->copyTo(*Fset.Header);
  Fset.data_changed = data_changed;
  Fset.SetTyp = SetTyp;
}

// Raises EAbstractError for any c; both factor operations behave the same way.
void TFluSet::apply_Fs_Factor(double /*c*/) { throw EAbstractError(kAbstractErrorText); }

void TFluSet::apply_F_Factor(double /*c*/) { throw EAbstractError(kAbstractErrorText); }

void TFluSet::reset(bool keepFoFm) {
  if (Header != nullptr) Header->reset(keepFoFm);
  data_changed = false;
}

std::int32_t TFluSet::Anzahl() const { return Header != nullptr ? Header->Anzahl() : 0; }

bool TFluSet::needsStoring() const {
  return data_changed || (Header != nullptr && Header->hasChanged());
}

void TFluSet::isStored() {
  data_changed = false;
  if (Header != nullptr) Header->isStored();
}

TDateTime TFluSet::getStartTS() const {
  if (Header == nullptr) return 0.0;
  return DateTimeOf(Header->Date, Header->Time);
}

void TFluSet::addMarker(std::unique_ptr<TMarker> M) {
  if (M) MarkerList.push_back(std::move(M));
}

void TFluSet::newMarker(double Pos, const UString& S) {
  MarkerList.push_back(std::make_unique<TMarker>(Pos, S));
}

TMarker* TFluSet::UserMarker(std::int32_t i) const {
  // Valid indices are 0..MarkCount() - 1; a negative i raises the same error.
  if (i < 0 || i >= MarkCount()) throw EListError(listIndexText(i));
  return MarkerList[static_cast<std::size_t>(i)].get();
}

TMarker* TFluSet::findMarker(double pos) const {
  // The Position comparison is exact, so a computed position that differs by rounding finds no
  // match.
  for (const auto& m : MarkerList)
    if (m->Position == pos) return m.get();
  // This is the fallback to the last marker. On an empty list MarkCount() - 1 is -1, which raises
  // EListError.
  return UserMarker(MarkCount() - 1);
}

void TFluSet::removeMarker(double Pos) {
  // The search runs backwards so the last match is removed. std::next(it).base() is the forward
  // iterator to the same element that it points at.
  for (auto it = MarkerList.rbegin(); it != MarkerList.rend(); ++it) {
    if ((*it)->Position == Pos) {
      MarkerList.erase(std::next(it).base());
      return;
    }
  }
}

void TFluSet::deleteLastMArker() {
  if (!MarkerList.empty()) MarkerList.pop_back();
}

void TFluSet::clearMarker() { MarkerList.clear(); }

void TFluSet::saveMarkerToStream(Stream& Z) const {
  ItemWriter w(Z);
  for (const auto& m : MarkerList) {
    // Each marker writes three items in list order: the class name, then the position, then the
    // text.
    w.writeString(TMarker::kClassName);
    w.writeFloat(m->Position);
    w.writeString(m->Text);
  }
}

}  // namespace zdl
