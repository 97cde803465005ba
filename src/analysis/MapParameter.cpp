// The map parameters' catalogue and the parsing of their names.
#include "analysis/MapParameter.h"

#include <algorithm>
#include <string>

#include "analysis/AoiShape.h"

namespace zdl::analysis {

namespace {

using enum MapParameter;

// mapParameterInfo indexes this table by the enum's value, so the rows must stay in the enum's
// order; each row is id, name, fileName, perRecord, rangeMin, rangeMax, autoRange.
constexpr MapParameterInfo kParameters[] = {
    {Fo, "Fo", "Fo", false, 0.0, 5.0, false},
    {Fm, "Fm", "Fm", false, 0.0, 5.0, false},
    {FvFm, "Fv/Fm", "FvFm", false, 0.0, 1.0, false},
    {F, "F", "F", true, 0.0, 5.0, false},
    {Fmp, "Fm'", "Fmp", true, 0.0, 5.0, false},
    {Yield, "Y(II)", "YII", true, 0.0, 1.0, false},
    {NPQ, "NPQ", "NPQ", true, 0.0, 4.0, false},
    {qN, "qN", "qN", true, 0.0, 1.0, false},
    {qP, "qP", "qP", true, 0.0, 1.0, false},
    {qL, "qL", "qL", true, 0.0, 1.0, false},
    {Y_NO, "Y(NO)", "YNO", true, 0.0, 1.0, false},
    {Y_NPQ, "Y(NPQ)", "YNPQ", true, 0.0, 1.0, false},
    {Abs, "Abs", "Abs", true, 0.0, 1.0, false},
    {PS, "PS", "PS", true, 0.0, 1.0, true},
    {ETR, "ETR", "ETR", true, 0.0, 1.0, true},
    {Inh, "Inh", "Inh", true, -1.0, 1.0, false},
};

// Lists the analyze names of every row, separated by ", ", for the unknown-parameter message.
std::string knownNames() {
  std::string names;
  for (const MapParameterInfo& p : kParameters) {
    if (!names.empty()) names += ", ";
    names += p.name;
  }
  return names;
}

}  // namespace

std::span<const MapParameterInfo> mapParameters() { return kParameters; }

// There is no bounds check; the result is right only while the table keeps the enum's order.
const MapParameterInfo& mapParameterInfo(MapParameter p) {
  return kParameters[static_cast<std::size_t>(p)];
}

// The match is exact and case-sensitive, against either the analyze name or the file-safe name;
// the first row that matches is returned.
MapParameter parseMapParameter(std::string_view name) {
  for (const MapParameterInfo& p : kParameters)
    if (name == p.name || name == p.fileName) return p.id;
  throw OptionError("--param " + std::string(name) + ": unknown parameter (" + knownNames() + ")");
}

// Splits on commas; an empty item anywhere throws, which covers an empty list, a leading or
// trailing comma and ",,"; "NPQ,FvFm,NPQ" gives NPQ, FvFm.
std::vector<MapParameter> parseMapParameterList(std::string_view list) {
  std::vector<MapParameter> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item =
        list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (item.empty()) throw OptionError("--param: empty name in \"" + std::string(list) + "\"");
    const MapParameter p = parseMapParameter(item);
    // A repeated parameter keeps its first place and is not appended again.
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

std::vector<MapParameter> defaultMapParameters() {
  return {FvFm, Yield, NPQ, qP, ETR};
}

}  // namespace zdl::analysis
