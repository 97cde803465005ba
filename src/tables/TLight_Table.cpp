// The light-curve table's step operations.
#include "tables/TLight_Table.h"

#include "runtime/Checked.h"

namespace zdl {

void TLight_Table::Init() { Reset(); }

void TLight_Table::Reset() {
  FileLoaded = false;
  FileName.clear();
  Changed = false;
}

bool TLight_Table::validStep(std::int32_t i) const {
  // Steps form a set of byte values, so a LastStep beyond a byte cannot be
  // represented.
  if (LastStep > 255) throwRangeError();
  return i >= 0 && i <= LastStep;
}

std::int32_t TLight_Table::getIntens(std::int32_t i) const {
  if (!validStep(i)) return 0;
  return Intens[checkedIndex(i, 0, 20)];
}

std::int32_t TLight_Table::getLength(std::int32_t i) const {
  if (!validStep(i)) return 1;
  return Length[checkedIndex(i, 0, 20)];
}

void TLight_Table::setIntens(std::int32_t i, std::int32_t v) {
  if (validStep(i)) Intens[checkedIndex(i, 0, 20)] = v;
}

void TLight_Table::setLength(std::int32_t i, std::int32_t v) {
  if (validStep(i)) Length[checkedIndex(i, 0, 20)] = v;
}

}  // namespace zdl
