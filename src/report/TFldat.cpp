// TFldat: the record base and the date-and-time part of every stored record.
#include "report/TFldat.h"

#include "stream/ItemReader.h"
#include "stream/ItemWriter.h"

namespace zdl {

void TFldat::copyTo(TFldat* Fldata) const {
  if (Fldata == nullptr) return;
  Fldata->Date = Date;
  Fldata->Time = Time;
}

std::int32_t TFldat::PAR() const { return 0; }

void TFldat::saveToStream(Stream& S) {
  ItemWriter w(S);
  w.writeString(Date);
  w.writeString(Time);
}

void TFldat::loadFromStream(Stream& S) {
  ItemReader r(S);
  Date = r.readString();
  Time = r.readString();
}

}  // namespace zdl
