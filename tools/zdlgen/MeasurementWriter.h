// Writes a whole measurement file with the model's own save operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zdl {

struct GeneratorOptions {
  std::string output;              // .xzdl: 16-bit frames; anything else: 8-bit
  std::string version = "2.56";    // version string of the preamble
  int records = 3;
  std::vector<int> par;            // PAR per record, cycled; empty: 100, 200, ...
  std::string date = "12.12.26";   // header date (any of the three forms)
  std::string time = "10:00:00";   // header time; record i is i minutes later
  std::string comment;
  std::string settings;
  int typ = 1;                     // RecordTyp ordinal
  std::uint32_t seed = 1;
  int level = 6;                   // zlib level
  double fmCorr = -1.0;            // FmStr_corr of every slot of eSP records
  bool uniform = false;            // uniform frames instead of synthetic ones
  std::uint16_t uFo = 0, uFm = 0, uIR = 0, uRed = 0, uF = 0, uFmp = 0;
};

// Writes the file; failures of the system are raised.
void writeMeasurement(const GeneratorOptions& o);

}  // namespace zdl
