// The process-wide light-curve table.
#include "tables/LightTable.h"

namespace zdl {

TKalvoLight_Table LightTable;

void releaseLightTable() {
  LightTable.Path = UString();
  LightTable.FileName = UString();
}

}  // namespace zdl
