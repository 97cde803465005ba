// The summary of a measurement file and its text and JSON forms.
#include "analysis/InfoReport.h"

#include <cstdio>

#include "analysis/MeasurementFile.h"
#include "analysis/TextFormat.h"
#include "filer/LoadMeasurement.h"
#include "filer/Preamble.h"
#include "runtime/Exception.h"
#include "report/DateForms.h"

namespace zdl::analysis {

namespace {

// An absent ISO text becomes "", which infoText prints as the key alone and infoJson writes as an
// empty string.
std::string isoOrEmpty(const std::optional<std::string>& iso) { return iso ? *iso : std::string(); }

}  // namespace

InfoReport makeInfoHeader(const std::string& file, std::int32_t version, const TVideoHeader& header,
                          int referenceYear) {
  InfoReport r;
  r.file = file;
  r.version = version;
  // The header's frame width follows isSixteenBitFile of the file; records in files older than
  // kFirstESPVersion stay 8-bit whatever width the header has.
  r.headerFrameBits = isSixteenBitFile(file) ? 16 : 8;
  r.recordFrameBits = version >= kFirstESPVersion ? r.headerFrameBits : 8;
  r.typ = static_cast<int>(header.Typ);
  r.typStr = toUtf8(header.TypStr());
  r.anz = header.Anz;
  r.parMin = header.PARmin;
  r.parMax = header.PARmax;
  r.date = toUtf8(header.Date);
  r.time = toUtf8(header.Time);
  // A date or time the parser rejects is shown as stored only.
  try {
    // referenceYear places two-digit years; on an Exception isoDateTime stays absent and the
    // stored date and time texts are kept.
    r.isoDateTime = isoDateTime(header.get_DateTime(referenceYear));
  } catch (const Exception&) {
  }
  r.comment = toUtf8(header.Comment);
  r.settings = toUtf8(header.Settings);
  r.fFactor = header.savedFo_Factor;
  r.fmFactor = header.savedFm_Factor;
  r.logTau = header.log_tau;
  r.tFaktor = header.t_Faktor;
  return r;
}

InfoRecord makeInfoRecord(std::int32_t number, const TVideoHeader& header,
                          const TVideoFldat& record, int referenceYear) {
  InfoRecord ir;
  ir.number = number;
  ir.date = toUtf8(record.Date);
  ir.time = toUtf8(record.Time);
  ir.par = record.PAR();
  try {
    // Built from the record's own date and time texts, so one record's bad text leaves only its
    // own ISO field empty.
    ir.isoDateTime = isoDateTime(DateTimeOf(record.Date, record.Time, referenceYear));
  } catch (const Exception&) {
  }
  // The seconds parse the header's texts and the record's; either may fail.
  try {
    ir.seconds = secondsAfterHeader(header, record);
  } catch (const Exception&) {
  }
  return ir;
}

InfoReport makeInfoReport(const std::string& file, std::int32_t version, const TVideoHeader& header,
                          const TVideoRptSet& set, int referenceYear) {
  InfoReport r = makeInfoHeader(file, version, header, referenceYear);
  // Records are numbered from 1 up to Anzahl; a null record ends the loop, so the numbers in the
  // report stay contiguous and any records after it are left out.
  for (std::int32_t i = 1; i <= set.Anzahl(); ++i) {
    const TVideoFldat* rec = set.record(i);
    if (!rec) break;
    r.records.push_back(makeInfoRecord(i, header, *rec, referenceYear));
  }
  return r;
}

InfoReport readInfo(const std::string& path) {
  // The version is read from its own opening of the file, before loadFile opens it again; the
  // report uses the current year as reference year.
  const std::int32_t version = readVersionNumber(path);
  TVideoHeader header;
  TVideoRptSet set;
  loadFile(path, header, set);
  return makeInfoReport(path, version, header, set);
}

std::string infoText(const InfoReport& r) {
  std::string out;
  // An empty value prints the key alone, with no trailing spaces; otherwise the key is
  // left-aligned in 11 columns, so "Anz:" becomes "Anz:" plus seven spaces, followed by one more
  // space and the value.
  auto line = [&](const char* key, const std::string& value) {
    if (value.empty()) {
      out += std::string(key) + '\n';
      return;
    }
    char label[24];
    std::snprintf(label, sizeof label, "%-11s", key);
    out += std::string(label) + ' ' + value + '\n';
  };
  // Texts taken from the file go through escapeControls so that control characters cannot break
  // the line layout; the numbers need no escaping.
  line("file:", escapeControls(r.file));
  line("version:", std::to_string(r.version));
  line("frames:", std::to_string(r.headerFrameBits) + "-bit header, " +
                      std::to_string(r.recordFrameBits) + "-bit records");
  line("Typ:", std::to_string(r.typ) + " \"" + r.typStr + "\"");
  line("Anz:", std::to_string(r.anz));
  line("PARmin:", std::to_string(r.parMin));
  line("PARmax:", std::to_string(r.parMax));
  line("date:", escapeControls(r.date));
  line("time:", escapeControls(r.time));
  line("ISO 8601:", isoOrEmpty(r.isoDateTime));
  line("comment:", escapeControls(r.comment));
  line("settings:", escapeControls(r.settings));
  line("F factor:", formatG6(r.fFactor));
  line("Fm factor:", formatG6(r.fmFactor));
  line("log_tau:", std::to_string(r.logTau));
  line("t_Faktor:", std::to_string(r.tFaktor));
  line("records:", std::to_string(r.records.size()));
  // The tab-separated record table follows only when there are records; a record whose seconds
  // cannot be taken gets an empty cell.
  if (!r.records.empty()) {
    out += "record\tdate\ttime\tISO 8601\tseconds\tPAR\n";
    for (const InfoRecord& ir : r.records) {
      out += std::to_string(ir.number) + '\t' + escapeControls(ir.date) + '\t' +
             escapeControls(ir.time) + '\t' + isoOrEmpty(ir.isoDateTime) + '\t' +
             (ir.seconds ? formatSeconds(*ir.seconds) : std::string()) + '\t' +
             std::to_string(ir.par) + '\n';
    }
  }
  return out;
}

// ordered_json keeps keys in insertion order, so the object lists them as written here; the texts
// go in unescaped, since JSON encoding handles their control characters.
nlohmann::ordered_json infoJson(const InfoReport& r) {
  nlohmann::ordered_json j;
  j["file"] = r.file;
  j["version"] = r.version;
  j["headerFrameBits"] = r.headerFrameBits;
  j["recordFrameBits"] = r.recordFrameBits;
  j["Typ"] = r.typ;
  j["TypStr"] = r.typStr;
  j["Anz"] = r.anz;
  j["PARmin"] = r.parMin;
  j["PARmax"] = r.parMax;
  j["date"] = r.date;
  j["time"] = r.time;
  j["dateTime"] = isoOrEmpty(r.isoDateTime);
  j["comment"] = r.comment;
  j["settings"] = r.settings;
  j["F_factor"] = r.fFactor;
  j["Fm_factor"] = r.fmFactor;
  j["log_tau"] = r.logTau;
  j["t_Faktor"] = r.tFaktor;
  // Set to an empty array first, so a report without records gives [] rather than null.
  j["records"] = nlohmann::ordered_json::array();
  for (const InfoRecord& ir : r.records) {
    nlohmann::ordered_json rec;
    rec["record"] = ir.number;
    rec["date"] = ir.date;
    rec["time"] = ir.time;
    rec["dateTime"] = isoOrEmpty(ir.isoDateTime);
    // Seconds are rounded through roundSeconds; a record whose seconds cannot be taken gets null.
    rec["seconds"] = ir.seconds ? nlohmann::ordered_json(roundSeconds(*ir.seconds))
                                : nlohmann::ordered_json(nullptr);
    rec["PAR"] = ir.par;
    j["records"].push_back(std::move(rec));
  }
  return j;
}

}  // namespace zdl::analysis
