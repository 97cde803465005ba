// `zdl maps`: options in, the batch library's map outputs, file names out.
#include "MapsCli.h"

#include <cstdio>
#include <new>

#include "analysis/AoiShape.h"
#include "analysis/MeasurementFile.h"
#include "batch/FileConverter.h"
#include "frame/PixelScale.h"
#include "platform/Console.h"
#include "platform/Interrupt.h"
#include "runtime/Exception.h"

namespace zdl::cli {

namespace {

// Exit status for a failure while reading or mapping.
constexpr int kStatusFailure = 1;
// Exit status for a command-line mistake.
constexpr int kStatusOptionError = 2;

// Flushes standard output first, so file names already printed come before the error. Line breaks
// become blanks, and the status is returned so callers can write return fail(...).
int fail(int status, std::string text) {
  std::fflush(stdout);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  writeError("zdl: " + text + "\n");
  return status;
}

}  // namespace

MapsCli::MapsCli(CLI::App& app) {
  command_ = app.add_subcommand(
      "maps",
      "Computes per-pixel parameter maps: one 32-bit float TIFF stack per parameter (an ImageJ\n"
      "stack, one page per record), and as asked pseudocolour pictures, overview sheets and\n"
      "histograms. Outputs appear only when all of them are complete.");
  command_->add_option("FILE", file_, "Measurement file")->required();
  command_->add_option("-o,--out-dir", options_.outDir, "Directory of the outputs (default: beside FILE)")
      ->type_name("DIR");
  command_->add_option("--param", params_,
                       "Parameters, comma-separated (default Fv/Fm,Y(II),NPQ,qP,ETR): Fo, Fm, Fv/Fm "
                       "(the header's), F, Fm', Y(II), NPQ, qN, qP, qL, Y(NO), Y(NPQ), Abs, PS, "
                       "ETR, Inh; the file-safe names (FvFm, YII, Fmp, YNO, YNPQ) work too")
      ->type_name("LIST");
  command_->add_option("--records", records_, "Records to map, e.g. 1,5-8 (default: all)")
      ->type_name("LIST");
  command_
      ->add_option("--aoi", aoiTexts_,
                   "AOI as in analyze (rect:, ellipse:, poly:), repeatable: outlined in the "
                   "pictures, counted in the histograms, AOI 1 the SP correction's reference")
      ->allow_extra_args(false)
      ->type_name("SHAPE");
  command_->add_option("--grid", gridText_, "C x R equal rectangles after the --aoi ones, as in analyze")
      ->type_name("CxR");
  command_->add_flag("--masked", options_.maps.analysis.masked,
                     "Masked AOIs for the references taken from the AOI analysis, as in analyze");
  command_->add_flag("--sp-correction", options_.maps.analysis.spCorrection,
                     "SP correction: AOI 1's factor of each record scales every pixel's Fm'");
  // The option objects are kept to tell whether a value was given. An option left out keeps the
  // library's default.
  etrOption_ = command_->add_option("--etr-factor", etrFactor_,
                                    "ETR factor for pixels without an absorptivity (default 0.42)");
  refOption_ = command_->add_option("--ref", ref_, "Reference AOI of Inh (default 1)")->type_name("N");
  command_->add_option("--smooth", options_.maps.smooth,
                       "Box mean of radius R over every frame before the formulas, 0 to 20 (default 0)")
      ->type_name("R");
  maskOption_ = command_->add_option(
      "--mask-threshold", maskThreshold_,
      "Lower bound of the plant mask: a pixel belongs to the plant when its Fm lies above V "
      "(default 48 at full scale 1023) and below 254/256 of full scale");
  maskOption_->type_name("V");
  command_->add_flag("--png", options_.png, "A pseudocolour picture per parameter and record");
  command_->add_flag("--sheet", options_.sheet, "An overview sheet per parameter, all records");
  command_->add_flag("--hist", options_.hist,
                     "Histograms per record, AOI and parameter as one CSV (with --png also charts)");
  command_->add_option("--colormap", colormap_, "fluor (default), viridis or grey")->type_name("NAME");
  command_->add_option("--range", rangeTexts_,
                       "Colour range of one parameter, e.g. NPQ=0:3 (repeatable)")
      ->allow_extra_args(false)
      ->type_name("NAME=MIN:MAX");
  command_->add_option("-j,--jobs", options_.maps.jobs, "Threads (default: all cores)")->type_name("N");
}

int MapsCli::run() {
  try {
    // Every text option is parsed before any file is read, so any mistake ends with status 2 and
    // no output.
    if (!params_.empty()) options_.maps.params = analysis::parseMapParameterList(params_);
    if (!records_.empty()) options_.maps.records = analysis::parseRecordList(records_);
    for (const std::string& text : aoiTexts_) {
      // Checked before adding, so a 101st --aoi is refused.
      if (options_.maps.analysis.aois.size() >= static_cast<std::size_t>(analysis::kMaxAois))
        throw analysis::OptionError("more than 100 AOIs (the set holds at most 100)");
      options_.maps.analysis.aois.push_back(analysis::parseAoi(text));
    }
    if (!gridText_.empty()) options_.maps.analysis.grid = analysis::parseGrid(gridText_);
    if (*etrOption_) options_.maps.analysis.etrFactor = etrFactor_;
    if (*refOption_) options_.maps.analysis.ref = ref_;
    if (*maskOption_) options_.maps.maskThreshold = maskThreshold_;
    // Only negative counts are refused here; other values go to the library as given.
    if (options_.maps.jobs < 0) throw analysis::OptionError("--jobs: at least 1");
    options_.colormap = picture::parseColormap(colormap_);
    for (const std::string& text : rangeTexts_) options_.ranges.push_back(batch::parseMapRange(text));
  } catch (const analysis::OptionError& e) {
    return fail(kStatusOptionError, e.what());
  }

  // The pixel scale and frame pixel count are set once here, before the map outputs are computed.
  initPixelScale();
  setFramePixelCount();
  installInterruptHandler();
  batch::MapOutputHooks hooks;
  hooks.cancelled = [] { return interruptSignal().load() != 0; };
  try {
    const std::vector<std::string> files = batch::writeMapOutputs(file_, options_, hooks);
    // Names are printed only after writeMapOutputs returns, one per line.
    for (const std::string& f : files) writeLine(f);
    flushOutput();
  } catch (const analysis::OptionError& e) {
    return fail(kStatusOptionError, e.what());
  } catch (const analysis::FileError& e) {
    return fail(kStatusFailure, e.what());
  } catch (const batch::EInterrupted& e) {
    const int status = fail(kStatusFailure, file_ + ": " + e.className() + ": " + e.what());
    if (const int sig = interruptSignal().load(); sig != 0) endByInterrupt(sig);
    return status;
  } catch (const Exception& e) {
    return fail(kStatusFailure, file_ + ": " + e.className() + ": " + e.what());
  } catch (const std::bad_alloc&) {
    // Out-of-memory is reported under the name EOutOfMemory with a fixed text.
    return fail(kStatusFailure, file_ + ": EOutOfMemory: " + kOutOfMemoryText);
  } catch (const std::exception& e) {
    // Any other standard exception gives its own text after the file name.
    return fail(kStatusFailure, file_ + ": " + e.what());
  }
  return 0;
}

}  // namespace zdl::cli
