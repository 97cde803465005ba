// Per-pixel parameter maps: for every pixel of the plant, the value the record
// set's calculation gives for a one-pixel AOI at that pixel, as 32-bit floats
// (NaN outside the plant). What one pixel cannot decide alone (the SP
// correction's factor, the reference yield of Inh) comes from the AOI
// analysis run with the same options, exactly as `zdl analyze` runs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/AoiShape.h"
#include "analysis/MapParameter.h"
#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"

namespace zdl::analysis {

// Pixels of one map page: 640 x 480, row after row from the top.
inline constexpr std::size_t kMapWidth = 640;
inline constexpr std::size_t kMapHeight = 480;
inline constexpr std::size_t kMapPixels = kMapWidth * kMapHeight;
// The largest --smooth radius.
inline constexpr int kMaxSmoothRadius = 20;

struct MapOptions {
  // AOIs, grid, --masked, SP correction, ETR factor and reference AOI, with
  // the meaning they have in `zdl analyze`.
  AnalysisOptions analysis;
  // The parameters, in output order; each at most once.
  std::vector<MapParameter> params = defaultMapParameters();
  // Record numbers from 1, ascending, each once; empty: every record.
  std::vector<std::int32_t> records;
  // Box-mean radius applied to every frame before the formulas, 0..20.
  int smooth = 0;
  // Replaces the plant mask's lower bound T_12 (a pixel belongs to the plant
  // when its header Fm value lies strictly above it).
  std::optional<double> maskThreshold;
  // Threads that share one page's rows; 0: one per core.
  int jobs = 0;
};

// OptionError for options that are wrong whatever the file holds: a --smooth
// radius outside 0..20, a mask threshold that is not a finite number, no
// parameter, and the AOI options' own errors (resolveAois).
void checkMapOptions(const MapOptions& options);

// Record numbers from a list such as "1,5-8": ascending, each once.
// OptionError "--records <text>: ..." for anything else (a number below 1, a
// range whose end lies before its start, an empty item).
std::vector<std::int32_t> parseRecordList(std::string_view text);

// A selected record as the pictures label it.
struct MapRecord {
  std::int32_t record = 0;  // number from 1
  std::string date;
  std::string time;
  std::int32_t par = 0;
};

// What the pages of one record are computed from: its frames (640 x 480
// values each, not owned; null reads as zeros) and the items the maps use.
struct MapRecordInput {
  MapRecord label;
  const std::uint16_t* F = nullptr;
  const std::uint16_t* Fmp = nullptr;
  double correction = -1.0;  // the Fm' correction of slot 0 (-1.0: none)
  double etrFactor = 0.42;   // the record's ETR factor; the options' factor wins
};

// The input of a loaded record, numbered number; its frames stay the record's.
MapRecordInput mapRecordInput(std::int32_t number, const TVideoFldat& record);

// A prepared map computation: the measurement's frames (smoothed when asked),
// the plant mask and the per-record references, from which each page is
// computed on demand. Nothing of it changes after construction, so pages may
// be computed from several threads at once.
class MapComputer {
 public:
  // Loads the file at path and prepares the maps. OptionError for options
  // that cannot be used (also a selected record the file does not have),
  // FileError for a missing file, the system's failures for a bad one.
  MapComputer(const std::string& path, const MapOptions& options);
  // The same over a measurement loaded before; header and set are only read
  // (their frames are shared, not copied). sixteenBitHeader: the header's
  // frames are 16-bit (an .xzdl file), which sets the plant mask's upper bound.
  MapComputer(const TVideoHeader& header, const TVideoRptSet& set, bool sixteenBitHeader,
              const MapOptions& options);
  // Over the header alone, for records that come one at a time (a file read
  // as a stream): records() stays empty and recordCount() 0, and every record
  // goes through computeRecord(const MapRecordInput&, ...). Only for options
  // that take nothing from the AOI analysis (needsAnalysis false; else
  // std::logic_error); OptionError as the other constructors.
  MapComputer(const TVideoHeader& header, bool sixteenBitHeader, const MapOptions& options);
  ~MapComputer();

  // True when the maps need references from the AOI analysis over every
  // record: the SP correction, or Inh among the parameters.
  static bool needsAnalysis(const MapOptions& options);
  MapComputer(const MapComputer&) = delete;
  MapComputer& operator=(const MapComputer&) = delete;

  const MapOptions& options() const;
  // The AOIs the analysis used: the options' AOIs and grid cells, or the
  // whole frame when none.
  const std::vector<Aoi>& aois() const;
  // The selected records, in order.
  const std::vector<MapRecord>& records() const;
  // The header's date and time (record 0, PAR 0).
  const MapRecord& header() const;
  // The number of records in the measurement.
  std::int32_t recordCount() const;
  // 1 for the pixels of the plant, 0 elsewhere (kMapPixels values).
  std::span<const std::uint8_t> plantMask() const;
  // The SP correction's factor of selected record index (1 without the
  // correction) and the reference yield of Inh (0 when Inh is not asked for).
  double spFactor(std::size_t index) const;
  double referenceYield(std::size_t index) const;

  // Fills the pages of the header's parameters: planes[p] belongs to
  // options().params[p] and receives kMapPixels floats when that parameter
  // is one of the header's; the other entries are not touched (may be null).
  void computeHeader(std::span<float* const> planes) const;
  // The same for the per-record parameters of selected record index
  // (0 .. records().size() - 1; ERangeError otherwise).
  void computeRecord(std::size_t index, std::span<float* const> planes) const;
  // The same for a record given by its input, when needsAnalysis is false
  // (std::logic_error otherwise); the record's number only labels it.
  void computeRecord(const MapRecordInput& record, std::span<float* const> planes) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// One parameter's pages: one per selected record, or one for a parameter of
// the header.
struct MapStack {
  MapParameter param = MapParameter::FvFm;
  std::int32_t pages = 0;
  std::vector<float> values;  // pages x 480 x 640
};

// Every page of every selected parameter, in memory.
struct ParameterMaps {
  std::vector<Aoi> aois;
  std::vector<MapRecord> records;
  std::vector<MapStack> maps;       // in the order of the options' params
  std::vector<std::uint8_t> plant;  // the plant mask
  // The stack of a parameter by its name or file-safe name; null when absent.
  const MapStack* find(std::string_view name) const;
};

// Loads the file and computes every page; failures as MapComputer's.
ParameterMaps computeMaps(const std::string& path, const MapOptions& options);
// The same over a measurement loaded before.
ParameterMaps computeMaps(const TVideoHeader& header, const TVideoRptSet& set,
                          bool sixteenBitHeader, const MapOptions& options);
// Every page of a prepared computation.
ParameterMaps computeMaps(const MapComputer& computer);

}  // namespace zdl::analysis
