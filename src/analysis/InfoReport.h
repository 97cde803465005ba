// The summary of a measurement file: version, frame variant, header fields
// and records, and its text and JSON forms (what `zdl info` prints).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"

namespace zdl::analysis {

struct InfoRecord {
  std::int32_t number = 0;
  std::string date;
  std::string time;
  std::optional<std::string> isoDateTime;  // absent where the texts do not parse
  std::optional<double> seconds;           // time(i); absent where it cannot be taken
  std::int32_t par = 0;
};

struct InfoReport {
  std::string file;
  std::int32_t version = 0;
  int headerFrameBits = 8;
  int recordFrameBits = 8;
  int typ = 0;
  std::string typStr;
  std::int32_t anz = 0;
  std::int32_t parMin = 0;
  std::int32_t parMax = 0;
  std::string date;
  std::string time;
  std::optional<std::string> isoDateTime;
  std::string comment;
  std::string settings;
  double fFactor = 1.0;
  double fmFactor = 1.0;
  std::int32_t logTau = 0;
  int tFaktor = 0;
  std::vector<InfoRecord> records;
};

// The report of a loaded header and set; version is the file's version
// number. Dates and times that do not parse leave their ISO text and the
// seconds absent; nothing here fails on them. referenceYear places two-digit
// years.
InfoReport makeInfoReport(const std::string& file, std::int32_t version, const TVideoHeader& header,
                          const TVideoRptSet& set, int referenceYear = currentYear());

// The report's header part, without records, of a header loaded from file
// (anz is the header's Anz as it stands).
InfoReport makeInfoHeader(const std::string& file, std::int32_t version, const TVideoHeader& header,
                          int referenceYear = currentYear());

// The report line of record number (from 1) of that header; the same values
// makeInfoReport gives it.
InfoRecord makeInfoRecord(std::int32_t number, const TVideoHeader& header,
                          const TVideoFldat& record, int referenceYear = currentYear());

// Reads the file and makes its report (FileError, or the system's failures).
InfoReport readInfo(const std::string& path);

// The report as lines of text, each ending in LF.
std::string infoText(const InfoReport& r);

// The report as one JSON object: the same fields, an ISO text that does not
// parse as "", seconds that cannot be taken as null.
nlohmann::ordered_json infoJson(const InfoReport& r);

}  // namespace zdl::analysis
