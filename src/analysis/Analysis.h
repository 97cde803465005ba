// AOI analysis of a measurement: AOIs on its frames, the parameters the record
// set computes for them, and the CSV and JSON tables of the results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/AoiShape.h"
#include "analysis/Measurement.h"
#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"

namespace zdl::analysis {

struct AnalysisOptions {
  std::vector<Aoi> aois;          // numbered from 1 in this order
  std::optional<GridSize> grid;   // its cells follow the AOIs
  bool masked = false;
  bool spCorrection = false;
  std::optional<double> etrFactor;
  std::optional<int> ref;         // reference AOI number, from 1
};

// The AOIs of the options: every AOI in order, then the grid's cells; one
// rectangle over the whole frame when neither is given. OptionError for more
// than 100 AOIs, a reference that names no AOI, or an ETR factor that is not a
// finite number.
std::vector<Aoi> resolveAois(const AnalysisOptions& options);

// The header line of the table, without its line end.
inline constexpr const char* kAnalysisColumns =
    "record,date,time,PAR,aoi,Fo,Fm,Fv/Fm,F,Fm',Y(II),NPQ,qN,qP,qL,Y(NO),Y(NPQ),Abs,PS,ETR,Inh";

// One record and one AOI. Fo, Fm, F and Fm' in signal units; NPQ the NPQ
// itself (4 x the stored slot); the rest the slot values as stored.
struct AnalysisRow {
  std::int32_t record = 0;
  std::string date;
  std::string time;
  std::int32_t par = 0;
  std::int32_t aoi = 0;
  double Fo = 0, Fm = 0, FvFm = 0, F = 0, Fmp = 0, Yield = 0, NPQ = 0, qN = 0, qP = 0, qL = 0,
         Y_NO = 0, Y_NPQ = 0, Abs = 0, PS = 0, ETR = 0, Inh = 0;
};

// The numeric columns after "aoi", in the order of kAnalysisColumns.
struct NumericColumn {
  const char* name;
  double AnalysisRow::*field;
};
inline constexpr NumericColumn kNumericColumns[] = {
    {"Fo", &AnalysisRow::Fo},       {"Fm", &AnalysisRow::Fm},       {"Fv/Fm", &AnalysisRow::FvFm},
    {"F", &AnalysisRow::F},         {"Fm'", &AnalysisRow::Fmp},     {"Y(II)", &AnalysisRow::Yield},
    {"NPQ", &AnalysisRow::NPQ},     {"qN", &AnalysisRow::qN},       {"qP", &AnalysisRow::qP},
    {"qL", &AnalysisRow::qL},       {"Y(NO)", &AnalysisRow::Y_NO}, {"Y(NPQ)", &AnalysisRow::Y_NPQ},
    {"Abs", &AnalysisRow::Abs},     {"PS", &AnalysisRow::PS},       {"ETR", &AnalysisRow::ETR},
    {"Inh", &AnalysisRow::Inh},
};

// The rows of a computed set: record by record, AOI 1 to aoiCount within a record.
std::vector<AnalysisRow> analysisRows(const TVideoHeader& header, const TVideoRptSet& set,
                                      int aoiCount);

// Validates the options, applies the settings to a new set, adds the AOIs,
// builds the model of the measurement (every record computed as it is
// appended), masks the AOIs per record when masked, and returns the rows.
// OptionError or the system's failures; the value's frames are only read.
// Needs the pixel scale of a running system (initPixelScale and
// setFramePixelCount, frame/PixelScale.h).
std::vector<AnalysisRow> runAnalysis(const Measurement& m, const AnalysisOptions& options);

// The same for the file at path: the options are checked first, then the
// file is read (readMeasurement). OptionError, FileError or the system's
// failures.
std::vector<AnalysisRow> runAnalysis(const std::string& path, const AnalysisOptions& options);

// The table as CSV: the header line, then one line per row; every number
// with 6 significant digits and "." as decimal separator; lines end in LF.
std::string analysisCsv(const std::vector<AnalysisRow>& rows);

// The table as a JSON array of objects keyed by the CSV's column names, the
// numbers rounded to 6 significant digits (not finite ones become null).
nlohmann::ordered_json analysisJson(const std::vector<AnalysisRow>& rows);

}  // namespace zdl::analysis
