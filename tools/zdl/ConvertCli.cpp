// `zdl convert`: options in, the batch library's run, lines and JSON out.
#include "ConvertCli.h"

#include <cstdio>
#include <thread>

#include "batch/ProgressText.h"
#include "platform/Console.h"
#include "platform/Interrupt.h"
#include "platform/Terminal.h"
#include "platform/Wildcards.h"

namespace zdl::cli {

namespace {

// Exit status when at least one file failed.
constexpr int kStatusFailure = 1;
// Exit status for options that cannot be combined or that the batch library rejects.
constexpr int kStatusOptionError = 2;

// One line, its own line breaks turned into blanks.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The progress line on standard error, redrawn in place, cleared before any
// other line goes out.
class ProgressLine {
 public:
  // When disabled, show and clear do nothing.
  explicit ProgressLine(bool enabled) : enabled_(enabled) {}

  void show(const batch::ConvertProgress& p) {
    if (!enabled_) return;
    const std::string text = batch::progressText(p);
    std::string line = "\r" + text;
    // Pads with blanks when the new text is shorter than the last one, so no old characters
    // remain. For example, going from 12 characters to 9 adds 3 blanks.
    if (text.size() < shown_) line += std::string(shown_ - text.size(), ' ');
    shown_ = text.size();
    writeError(line);
  }

  void clear() {
    if (!enabled_ || shown_ == 0) return;
    // Overwrites the shown width with blanks and returns to column 0, so the next line starts
    // clean.
    writeError("\r" + std::string(shown_, ' ') + "\r");
    shown_ = 0;
  }

 private:
  bool enabled_;
  // Width of the text on screen now; 0 means nothing to clear.
  std::size_t shown_ = 0;
};

}  // namespace

ConvertCli::ConvertCli(CLI::App& app) {
  command_ = app.add_subcommand(
      "convert",
      "Converts measurement files and directories into TIFF stacks, several files at once.\n"
      "Each output is written to a temporary file and renamed into place when complete.");
  command_->add_option("INPUT", inputs_, "Measurement files (.zdl, .xzdl) and directories")
      ->required();
  command_->add_option("-o,--out-dir", options_.outDir,
                       "Write under DIR, keeping each file's path relative to the directory it "
                       "was found in (default: beside each input)")
      ->type_name("DIR");
  command_->add_flag("-r,--recursive", options_.recursive,
                     "Also take the measurement files of sub-directories");
  command_->add_option("-j,--jobs", options_.jobs, "Files converted at once (default: cores)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  command_->add_option("--format", format_,
                       "imagej: an ImageJ stack with slice labels, info and display range; "
                       "plain: the bytes zdl2tiff writes (default: imagej)")
      ->check(CLI::IsMember({"imagej", "plain"}));
  command_->add_option("--compress", compress_,
                       "none or deflate (TIFF compression 8, imagej format only; default: none)")
      ->check(CLI::IsMember({"none", "deflate"}));
  command_->add_flag("--update", options_.update,
                     "Skip an input whose output exists and is newer than the input");
  command_->add_option("--progress", progress_,
                       "Progress bar on standard error: auto (when it is a terminal), always, "
                       "never (default: auto)")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  command_->add_flag("-q,--quiet", quiet_, "Only the error lines on standard error");
  command_->add_flag("--json", json_, "Print a JSON summary of every file on standard output");
}

int ConvertCli::run() {
  // The option checks admit only the listed words, so every other value is the default.
  options_.format = format_ == "plain" ? batch::Format::Plain : batch::Format::ImageJ;
  options_.compression = compress_ == "deflate" ? batch::Compression::Deflate : batch::Compression::None;
  // Plain with deflate is refused before any work starts, with status 2.
  if (options_.format == batch::Format::Plain && options_.compression != batch::Compression::None) {
    writeError("zdl: --compress deflate applies to --format imagej only\n");
    return kStatusOptionError;
  }
  const bool showProgress =
      !quiet_ && (progress_ == "always" || (progress_ == "auto" && standardErrorIsTerminal()));
  ProgressLine line(showProgress);

  // Installed before the conversion starts, so the cancelled hook can see a signal from the start.
  installInterruptHandler();
  batch::ConvertHooks hooks;
  hooks.progress = [&](const batch::ConvertProgress& p) {
    // A failure first clears the progress line so its error line stands alone, and the line is
    // then redrawn.
    if (p.finished && p.finished->status == batch::Status::Failed) {
      line.clear();
      writeError(oneLine("zdl: " + p.finished->input + ": " + p.finished->error()) + "\n");
    }
    line.show(p);
  };
  // The batch library polls this to stop early after an interrupt.
  hooks.cancelled = [] { return interruptSignal().load() != 0; };

  std::vector<batch::ConvertResult> results;
  try {
    // Wildcards are expanded here before the batch library sees the inputs. Its option errors end
    // with status 2 and no summary.
    results = batch::convert(expandFileArguments(inputs_), options_, hooks);
  } catch (const batch::OptionError& e) {
    writeError(oneLine(std::string("zdl: ") + e.what()) + "\n");
    return kStatusOptionError;
  }
  // Clears the progress line before the JSON and the summary line.
  line.clear();

  if (json_) {
    const std::string text =
        batch::convertJson(results).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
        "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  if (!quiet_) writeError(batch::summaryLine(results) + "\n");
  // The summary is written first, and an interrupted run then ends by its signal instead of
  // returning a status.
  if (const int sig = interruptSignal().load(); sig != 0) endByInterrupt(sig);
  for (const batch::ConvertResult& r : results)
    if (r.status == batch::Status::Failed) return kStatusFailure;
  return 0;
}

}  // namespace zdl::cli
