// The parameters a map can show: their names as `zdl analyze` prints them,
// their file-safe names, whether they belong to the header or to each record,
// and the colour range they are shown in unless the caller fixes one.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace zdl::analysis {

enum class MapParameter {
  Fo, Fm, FvFm,                                       // the header's
  F, Fmp, Yield, NPQ, qN, qP, qL, Y_NO, Y_NPQ, Abs, PS, ETR, Inh,  // each record's
};

struct MapParameterInfo {
  MapParameter id;
  const char* name;      // as in analyze's columns: "Fv/Fm", "Y(II)", "Fm'"
  const char* fileName;  // in output names: "FvFm", "YII", "Fmp"
  bool perRecord;        // false: one page, from the header's frames
  // The default colour range. With autoRange the top is the largest plant
  // value over the selected records instead (ETR and PS; 1 when that is 0).
  double rangeMin;
  double rangeMax;
  bool autoRange;
};

// Every parameter, in the order of analyze's columns.
std::span<const MapParameterInfo> mapParameters();
const MapParameterInfo& mapParameterInfo(MapParameter p);

// The parameter named name (its analyze name or its file-safe name, exactly).
// OptionError "--param <name>: unknown parameter (Fo, Fm, ...)" otherwise.
MapParameter parseMapParameter(std::string_view name);
// A comma-separated list of names, each once (a repeated name counts once,
// at its first place); OptionError for an empty list or an unknown name.
std::vector<MapParameter> parseMapParameterList(std::string_view list);
// Fv/Fm, Y(II), NPQ, qP, ETR.
std::vector<MapParameter> defaultMapParameters();

}  // namespace zdl::analysis
