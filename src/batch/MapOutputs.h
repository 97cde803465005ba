// `zdl maps` as a library call: the parameter maps of one measurement
// written as files. Per parameter a float TIFF stack (an ImageJ stack, one
// page per record, one for the header's parameters), and as asked a
// pseudocolour picture per page, an overview sheet, histogram charts, and one
// CSV of the histograms per record, AOI and parameter. Every file is written
// to a temporary name first; the names are put in place together only when
// every output has been computed, so a failure never leaves new files beside
// stale ones.
//
//   zdl::batch::MapOutputOptions o;
//   o.maps.params = {MapParameter::FvFm, MapParameter::Yield};
//   o.png = true;
//   const std::vector<std::string> files = zdl::batch::writeMapOutputs("leaf.xzdl", o);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/MapParameter.h"
#include "analysis/ParameterMaps.h"
#include "picture/ColorScale.h"

namespace zdl::batch {

// A colour range fixed by the caller for one parameter.
struct MapRange {
  analysis::MapParameter param = analysis::MapParameter::FvFm;
  double min = 0.0;
  double max = 1.0;
};

// "NAME=MIN:MAX", NAME as --param takes it, MIN below MAX, both finite
// numbers. analysis::OptionError "--range <text>: ..." otherwise.
MapRange parseMapRange(std::string_view text);

struct MapOutputOptions {
  analysis::MapOptions maps;
  // Directory of the outputs (created when missing); empty: the
  // measurement's own directory.
  std::string outDir;
  bool png = false;    // a picture per parameter and page
  bool sheet = false;  // an overview sheet per parameter
  bool hist = false;   // the histogram CSV, and with png a chart per parameter and page
  picture::Colormap colormap = picture::Colormap::Fluor;
  std::vector<MapRange> ranges;  // the later of two ranges for one parameter counts
};

struct MapOutputHooks {
  // Asked between pages; true ends the run with EInterrupted, leaving no
  // output behind.
  std::function<bool()> cancelled;
};

// The stem of the output names: the measurement's file name without its
// extension ("data/leaf.xzdl" -> "leaf").
std::string mapOutputStem(const std::string& measurementPath);

// The colour range of a parameter: the caller's, else its default; for ETR
// and PS (autoRange) 0 to plantMax, or 0..1 when that is not above 0.
struct ValueRange {
  double min = 0.0;
  double max = 1.0;
};
ValueRange mapRange(analysis::MapParameter param, const std::vector<MapRange>& ranges,
                    double plantMax);

// Computes and writes every output; returns their paths, in the order they
// were put in place. Failures: analysis::OptionError, analysis::FileError,
// the system's failures (EFCreateError and EWriteError for the outputs),
// EInterrupted when hooks.cancelled said so. Outputs of a failed run are
// removed, and files that existed under their names stay as they were.
std::vector<std::string> writeMapOutputs(const std::string& path, const MapOutputOptions& options,
                                         const MapOutputHooks& hooks = {});

}  // namespace zdl::batch
