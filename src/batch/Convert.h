// `zdl convert` as a library call: measurement files and directories in,
// one TIFF per measurement out, several files at once, each output written to
// a temporary file and renamed into place only when complete.
//
//   zdl::batch::ConvertOptions options;
//   options.outDir = "tiff";
//   options.recursive = true;
//   const auto results = zdl::batch::convert({"day1", "extra.xzdl"}, options);
//   for (const auto& r : results)
//     if (r.status == zdl::batch::Status::Failed) std::cerr << r.input << ": " << r.error() << "\n";
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zdl::batch {

enum class Format {
  ImageJ,  // an ImageJ stack: slice labels, info text, display range, no resolution
  Plain,   // byte for byte what zdl2tiff writes
};

enum class Compression { None, Deflate };

struct ConvertOptions {
  // Outputs go under outDir, keeping each file's path relative to the
  // directory argument it was found in (a file given directly goes straight
  // into outDir); empty: beside each input.
  std::string outDir;
  // Directory arguments contribute the measurement files of their
  // sub-directories too.
  bool recursive = false;
  // Files converted at once; 0 or less: the number of cores.
  int jobs = 0;
  Format format = Format::ImageJ;
  // Deflate (TIFF compression 8, no predictor); ImageJ format only.
  Compression compression = Compression::None;
  // Skip an input whose output exists and is newer than the input.
  bool update = false;
};

// Options that do not go together (deflate with the plain format).
class OptionError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

enum class Status { Converted, Skipped, Failed };

struct ConvertResult {
  std::string input;         // the measurement file (or the argument that named nothing)
  std::string output;        // the TIFF file; empty when none was decided
  std::int64_t pages = 0;    // pages written (converted files)
  std::int64_t bytes = 0;    // size of the TIFF written (converted files)
  double seconds = 0.0;      // wall time of the conversion
  Status status = Status::Failed;
  std::string errorClass;    // failed files: the failure's class, e.g. "EReadError"
  std::string errorMessage;  // failed files: its message

  // "<class>: <message>", empty unless failed.
  std::string error() const;
};

// A snapshot of the run, handed to the progress hook.
struct ConvertProgress {
  std::size_t total = 0;           // files of the run
  std::size_t done = 0;            // converted, skipped or failed so far
  std::int64_t bytesWritten = 0;   // output bytes written so far
  double fraction = 0.0;           // estimated share of the work done, 0..1
  double elapsed = 0.0;            // seconds since the run started
  const ConvertResult* finished = nullptr;  // the file this call reports, if any
};

// Both hooks are called on the thread that called convert, never at the same
// time: progress once for every file that ends (with finished set, in the
// order the files end) and about ten times a second in between; cancelled
// about ten times a second. When cancelled returns true, the running
// conversions stop between frames and leave no output, and the files not yet
// started are failed too; all with the class "EInterrupted".
struct ConvertHooks {
  std::function<void(const ConvertProgress&)> progress;
  std::function<bool()> cancelled;
};

// Finds the inputs, decides every output, then converts with options.jobs
// files at once. Returns one result per file found, in input order (a
// directory's files in byte order of their paths relative to it); an input
// that names nothing is one failed result. Failures of single files are in
// their results; only OptionError is raised (before anything is done).
std::vector<ConvertResult> convert(const std::vector<std::string>& inputs,
                                   const ConvertOptions& options, const ConvertHooks& hooks = {});

// "converted", "skipped" or "failed".
const char* statusName(Status status);

// The results as one JSON object: {"files": [{"input", "output", "pages",
// "bytes", "seconds", "status", "error"}...], "converted": n, "skipped": n,
// "failed": n}; "error" is null unless the file failed.
nlohmann::ordered_json convertJson(const std::vector<ConvertResult>& results);

// "<n> converted, <n> skipped, <n> failed".
std::string summaryLine(const std::vector<ConvertResult>& results);

}  // namespace zdl::batch
