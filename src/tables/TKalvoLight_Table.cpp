// Defaults, caption and file comparison of the instrument's light-curve table.
#include "tables/TKalvoLight_Table.h"

#include <string>

#include "platform/LoadIniFile.h"
#include "tables/DefaultIntens.h"

namespace zdl {

void TKalvoLight_Table::Init() {
  TLight_Table::Init();
  SetDefaults();
}

void TKalvoLight_Table::SetDefaults() {
  // Works on this table; the process has one, LightTable.
  const auto& row = DefaultIntens[Model == 4 ? 1 : 0];
  LastStep = 19;
  for (int i = 0; i <= 19; ++i) {
    Intens[i] = row[i];
    Length[i] = 2;
  }
  Length[Model == 4 ? 11 : 12] = 0;
}

UString TKalvoLight_Table::Caption() const {
  if (!FileLoaded) return u"Light Curve Edit";
  return Changed ? FileName + u"*" : FileName;
}

void TKalvoLight_Table::CheckChanged() {
  if (!FileLoaded) return;
  const IniFile file = loadIniFile(toUtf8(Path + FileName));
  Changed = false;
  // Keys count from 1, steps from 0. getIntens raises ERangeError before a
  // LastStep beyond the step arrays could run the loop long.
  for (std::int32_t i = 0; i <= LastStep; ++i) {
    const UString n = ascii(std::to_string(std::int64_t{i} + 1));
    const std::int32_t intens = iniStrToInt(file.readString(u"LightCurve", u"Intens_Step_" + n, n));
    if (intens != getIntens(i)) Changed = true;
    const std::int32_t length = iniStrToInt(file.readString(u"LightCurve", u"Length_Step_" + n, u"1"));
    if (length != getLength(i)) Changed = true;
  }
}

}  // namespace zdl
