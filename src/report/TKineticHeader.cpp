// TKineticHeader: the kinetic fields, their stream part and the file name.
#include "report/TKineticHeader.h"

#include "stream/ItemReader.h"
#include "stream/ItemWriter.h"

namespace zdl {

TKineticHeader::TKineticHeader() { reset(false); }

void TKineticHeader::reset(bool keepFoFm) {
  // The base reset runs first, so the kinetic defaults are applied after the base fields have been
  // reset.
  THeader::reset(keepFoFm);
  log_tau = 7;
  t_Faktor = 1;
  ML = 0;
  Fname.clear();
}

void TKineticHeader::saveToStream(Stream& S) {
  THeader::saveToStream(S);
  ItemWriter(S).writeInteger(log_tau);
  // t_Faktor is a single raw byte after the log_tau item; loadFromStream reads them in the same
  // order, so both sides must change together.
  S.writeBuffer(&t_Faktor, 1);
}

void TKineticHeader::loadFromStream(Stream& S) {
  THeader::loadFromStream(S);
  log_tau = ItemReader(S).readInteger();
  S.readBuffer(&t_Faktor, 1);
}

void TKineticHeader::copyTo(THeader& newH) const {
  THeader::copyTo(newH);
  // Only ML is copied from the kinetic fields; log_tau, t_Faktor, Fname and Fpath keep the
  // destination's values.
  if (auto* kinetic = dynamic_cast<TKineticHeader*>(&newH)) kinetic->ML = ML;
}

void TKineticHeader::set_Fname(const UString& path, const UString& name) {
  Fname = name;
  Fpath = path;
}

}  // namespace zdl
