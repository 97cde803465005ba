// zdl: inspects, analyses and converts measurement files from the command line.
// Exit status 0 on success, 1 when the file or the system fails, 2 for a
// mistake in the options.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "ConvertCli.h"
#include "MapsCli.h"

#include "analysis/Analysis.h"
#include "analysis/AoiShape.h"
#include "analysis/InfoReport.h"
#include "analysis/MeasurementFile.h"
#include "frame/PixelScale.h"
#include "platform/CommandLine.h"
#include "runtime/Exception.h"

namespace {

using namespace zdl::analysis;

// Exit statuses other than success; main returns 0 itself when it gets to the end without a
// failure.
constexpr int kStatusFailure = 1;
constexpr int kStatusOptionError = 2;

// Output that could not be written: reported like a failure of the file.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Flushes standard output first, so whatever was already printed comes before the error when both
// streams go to one terminal. Newlines and carriage returns in the message become spaces, so a
// failure is always exactly one line "zdl: ...". The status is returned so that callers can write
// `return fail(...)`.
int fail(int status, const std::string& message) {
  std::fflush(stdout);
  std::string line = "zdl: " + message;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "%s\n", line.c_str());
  return status;
}

// Writes text to the file at path, or to standard output when path is empty.
void writeOutput(const std::string& text, const std::string& path) {
  // An empty path means standard output. A short fwrite and a failed fflush both count as
  // failures, because buffered text may only fail once it is flushed.
  if (path.empty()) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      throw OutputError(std::string("standard output: ") + std::strerror(errno));
    return;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw OutputError(path + ": " + std::strerror(errno));
  // errno is saved right after the write because fclose may change it. A failed write reports the
  // saved value; when only the close fails, fclose's errno is used.
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const int savedErrno = errno;
  // The file is closed even after a failed write. fclose is checked as well, since buffered data
  // is only written out there.
  if (std::fclose(f) != 0 || !written)
    throw OutputError(path + ": " + std::strerror(written ? errno : savedErrno));
}

// Indents by two spaces and keeps non-ASCII text as UTF-8 instead of escaping it. A newline is
// added so the output ends with a complete line.
std::string jsonText(const nlohmann::ordered_json& j) {
  // Strings come from the model's UTF-16 texts, converted with replacement
  // characters, so the replace handler is only a safeguard.
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Inspects and analyses chlorophyll-fluorescence imaging measurement files\n"
               "(.zdl with 8-bit frames, .xzdl with 16-bit frames).",
               "zdl"};
  // Exactly one subcommand is required, so when convert and maps were not chosen, info->parsed()
  // being false means analyze.
  app.require_subcommand(1);

  std::string infoFile;
  bool infoJsonFlag = false;
  CLI::App* info = app.add_subcommand(
      "info", "Prints the file's version, frame variant, header fields and one line per record.");
  info->add_option("FILE", infoFile, "Measurement file")->required();
  info->add_flag("--json", infoJsonFlag, "Print one JSON object instead of text");

  // The flags write straight into options. etrFactor and ref are held apart so that the defaults
  // of AnalysisOptions are only replaced when the option was given.
  AnalysisOptions options;
  std::string analyzeFile;
  std::vector<std::string> aoiTexts;
  std::string gridText;
  double etrFactor = 0.0;
  int ref = 0;
  bool analyzeJsonFlag = false;
  std::string outputPath;
  CLI::App* analyze = app.add_subcommand(
      "analyze",
      "Defines AOIs, lets the record set compute every record and prints one CSV row per record "
      "and AOI:\n  " + std::string(kAnalysisColumns));
  analyze->add_option("FILE", analyzeFile, "Measurement file")->required();
  analyze
      ->add_option("--aoi", aoiTexts,
                   "AOI in frame pixels (x 0..639, y 0..479), repeatable: rect:X1,Y1,X2,Y2, "
                   "ellipse:X1,Y1,X2,Y2 (bounding box) or poly:X1,Y1,X2,Y2,X3,Y3,... (3 to 99 "
                   "points); numbered from 1 in the order given")
      ->allow_extra_args(false)
      ->type_name("SHAPE");
  analyze->add_option("--grid", gridText,
                      "C x R equal rectangles over the whole frame, numbered row by row after "
                      "the --aoi ones (e.g. 12x8)")
      ->type_name("CxR");
  analyze->add_flag("--masked", options.masked,
                    "Average the AOIs only over pixels with a valid yield, masks taken from each "
                    "record's own frames");
  analyze->add_flag("--sp-correction", options.spCorrection,
                    "SP correction: AOI 1 is the reference that brings Fm' back to F");
  // The option handles are kept so that it can be tested later whether the option appeared on the
  // command line.
  CLI::Option* etrOption =
      analyze->add_option("--etr-factor", etrFactor,
                          "ETR factor for AOIs without an absorptivity (default 0.42)");
  CLI::Option* refOption =
      analyze->add_option("--ref", ref, "Reference AOI of the inhibition (default 1)")
          ->type_name("N");
  analyze->add_flag("--json", analyzeJsonFlag,
                    "Print a JSON array of objects with the same keys instead of CSV");
  analyze->add_option("-o,--output", outputPath, "Write to FILE instead of standard output")
      ->type_name("FILE");

  // Both register their own subcommands here, which has to happen before app.parse.
  zdl::cli::ConvertCli convert(app);
  zdl::cli::MapsCli maps(app);

  try {
    // The arguments as the platform layer gives them (UTF-8 on every system);
    // CLI11 takes them last first.
    std::vector<std::string> args = zdl::programArguments(argc, argv);
    std::reverse(args.begin(), args.end());
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    // Help and similar requests arrive as a ParseError whose exit code is Success; app.exit prints
    // them and returns 0. Every other parse error exits with status 2.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    return fail(kStatusOptionError, e.what());
  }
  // convert and maps check their own options, write their own output and return their own status;
  // the rest of main serves only info and analyze.
  if (convert.chosen()) return convert.run();
  if (maps.chosen()) return maps.run();
  // An option handle tests true only when the option was given.
  if (*etrOption) options.etrFactor = etrFactor;
  if (*refOption) options.ref = ref;
  try {
    // AOIs are parsed in the order given, so their numbers from 1 follow the command line.
    for (const std::string& text : aoiTexts) {
      // Counted before parsing, so that a long list fails early and cheaply.
      if (options.aois.size() >= static_cast<std::size_t>(kMaxAois))
        throw OptionError("more than 100 AOIs (the set holds at most 100)");
      options.aois.push_back(parseAoi(text));
    }
    // An empty grid text means no grid.
    if (!gridText.empty()) options.grid = parseGrid(gridText);
  } catch (const OptionError& e) {
    // Bad AOI or grid texts exit with status 2 before any file is read.
    return fail(kStatusOptionError, e.what());
  }

  // The imaging module's pixel scale, which the parameter formulas use.
  zdl::initPixelScale();
  zdl::setFramePixelCount();

  // File errors that do not name the file themselves get this name as a prefix.
  const std::string& file = info->parsed() ? infoFile : analyzeFile;
  try {
    if (info->parsed()) {
      const InfoReport report = readInfo(infoFile);
      // info always writes to standard output (empty path).
      writeOutput(infoJsonFlag ? jsonText(infoJson(report)) : infoText(report), "");
    } else {
      const auto rows = runAnalysis(analyzeFile, options);
      // Without -o, outputPath stays empty and the rows go to standard output.
      writeOutput(analyzeJsonFlag ? jsonText(analysisJson(rows)) : analysisCsv(rows), outputPath);
    }
  } catch (const OptionError& e) {
    // Option mistakes that only show up during the analysis still exit with status 2.
    return fail(kStatusOptionError, e.what());
  } catch (const FileError& e) {
    // FileError and OutputError messages already name their file, so they are printed as they are.
    return fail(kStatusFailure, e.what());
  } catch (const OutputError& e) {
    return fail(kStatusFailure, e.what());
  } catch (const zdl::Exception& e) {
    // Other errors of the model are prefixed with the file and the exception's class name.
    return fail(kStatusFailure, file + ": " + e.className() + ": " + e.what());
  } catch (const std::bad_alloc&) {
    // std::bad_alloc is caught before the std::exception handler, which would otherwise take it,
    // and is reported with the fixed out-of-memory text.
    return fail(kStatusFailure, file + ": EOutOfMemory: " + zdl::kOutOfMemoryText);
  } catch (const std::exception& e) {
    // OutputError derives from std::runtime_error, so it has to be caught above this handler.
    return fail(kStatusFailure, file + ": " + e.what());
  }
  return 0;
}
