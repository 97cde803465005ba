// AOI analysis: set-up of the record set, the load and the result tables.
#include "analysis/Analysis.h"

#include <cmath>

#include "analysis/Measurement.h"
#include "analysis/TextFormat.h"
#include "runtime/UString.h"

namespace zdl::analysis {

std::vector<Aoi> resolveAois(const AnalysisOptions& options) {
  if (options.aois.size() > static_cast<std::size_t>(kMaxAois))
    throw OptionError("more than 100 AOIs (the set holds at most 100)");
  std::vector<Aoi> aois = options.aois;
  for (std::size_t k = 0; k < aois.size(); ++k) checkAoi(aois[k], static_cast<int>(k + 1));
  if (options.grid) {
    const GridSize g = *options.grid;
    // A grid given as a value (not parsed from text) is checked here too.
    if (g.columns < 1 || g.rows < 1)
      throw OptionError("grid " + std::to_string(g.columns) + "x" + std::to_string(g.rows) +
                        ": C and R at least 1");
    if (aois.size() + static_cast<std::uint64_t>(g.columns) * static_cast<std::uint64_t>(g.rows) >
        static_cast<std::size_t>(kMaxAois))
      throw OptionError("more than 100 AOIs (the set holds at most 100)");
    for (Aoi& s : gridAois(g)) aois.push_back(std::move(s));
  }
  if (aois.empty()) aois.push_back(wholeFrameAoi());
  if (options.ref && (*options.ref < 1 || *options.ref > static_cast<int>(aois.size())))
    throw OptionError("--ref " + std::to_string(*options.ref) + ": no such AOI (1 to " +
                      std::to_string(aois.size()) + ")");
  if (options.etrFactor && !std::isfinite(*options.etrFactor))
    throw OptionError("--etr-factor: not a finite number");
  return aois;
}

std::vector<AnalysisRow> analysisRows(const TVideoHeader& header, const TVideoRptSet& set,
                                      int aoiCount) {
  std::vector<AnalysisRow> rows;
  for (std::int32_t i = 1; i <= set.Anzahl(); ++i) {
    const TVideoFldat* rec = set.record(i);
    if (!rec) break;
    const VideoDataRec& d = rec->data;
    for (int k = 0; k < aoiCount; ++k) {
      AnalysisRow r;
      r.record = i;
      r.date = toUtf8(rec->Date);
      r.time = toUtf8(rec->Time);
      r.par = rec->PAR();
      r.aoi = k + 1;
      r.Fo = header.get_Fo(k);
      r.Fm = header.get_Fm(k);
      r.FvFm = header.get_FvFm(k);
      r.F = d.FoStr[k];
      r.Fmp = d.FmStr[k];
      r.Yield = d.Yield[k];
      r.NPQ = 4.0 * d.NPQ[k];
      r.qN = d.qN[k];
      r.qP = d.qP[k];
      r.qL = d.qL[k];
      r.Y_NO = d.Y_NO[k];
      r.Y_NPQ = d.Y_NPQ[k];
      r.Abs = d.Abs[k];
      r.PS = d.PS[k];
      r.ETR = rec->ETR(k);
      r.Inh = d.Inh[k];
      rows.push_back(std::move(r));
    }
  }
  return rows;
}

std::vector<AnalysisRow> runAnalysis(const Measurement& m, const AnalysisOptions& options) {
  const std::vector<Aoi> aois = resolveAois(options);
  TVideoHeader header;
  TVideoRptSet set;
  // Everything the computation reads is in place before the records are
  // appended, so that each record is computed once, as it is appended.
  set.SPkorrektur = options.spCorrection;
  if (options.ref) set.setRefNr(*options.ref);
  for (const Aoi& s : aois) {
    std::unique_ptr<TBereich> b = makeBereich(s);
    set.addRange(b);
  }
  loadMeasurementValue(m, header, set);
  if (options.masked) set.sethomogenAOIs(false);
  // The factor belongs to the records, which exist only after the load; the
  // ETR is derived when it is asked for, so nothing needs recomputing.
  if (options.etrFactor) set.setETR_Korr(*options.etrFactor);
  return analysisRows(header, set, static_cast<int>(aois.size()));
}

std::vector<AnalysisRow> runAnalysis(const std::string& path, const AnalysisOptions& options) {
  // Mistakes in the options are reported before the file is read.
  resolveAois(options);
  return runAnalysis(readMeasurement(path), options);
}

std::string analysisCsv(const std::vector<AnalysisRow>& rows) {
  std::string out = kAnalysisColumns;
  out += '\n';
  for (const AnalysisRow& r : rows) {
    out += std::to_string(r.record) + ',' + csvField(r.date) + ',' + csvField(r.time) + ',' +
           std::to_string(r.par) + ',' + std::to_string(r.aoi);
    for (const NumericColumn& c : kNumericColumns) out += ',' + formatG6(r.*c.field);
    out += '\n';
  }
  return out;
}

nlohmann::ordered_json analysisJson(const std::vector<AnalysisRow>& rows) {
  auto out = nlohmann::ordered_json::array();
  for (const AnalysisRow& r : rows) {
    nlohmann::ordered_json o;
    o["record"] = r.record;
    o["date"] = r.date;
    o["time"] = r.time;
    o["PAR"] = r.par;
    o["aoi"] = r.aoi;
    for (const NumericColumn& c : kNumericColumns) {
      const double v = r.*c.field;
      o[c.name] = std::isfinite(v) ? nlohmann::ordered_json(roundG6(v)) : nlohmann::ordered_json(nullptr);
    }
    out.push_back(std::move(o));
  }
  return out;
}

}  // namespace zdl::analysis
