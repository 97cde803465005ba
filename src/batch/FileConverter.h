// Converting one measurement file into one TIFF: read ahead on one thread,
// write on the calling thread, output renamed into place when complete.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "batch/Convert.h"
#include "filer/MeasurementReader.h"
#include "runtime/Exception.h"

namespace zdl::batch {

// The failure of a conversion stopped from outside (Ctrl-C, SIGTERM, a
// cancelled run).
class EInterrupted : public Exception {
 public:
  using Exception::Exception;
  const char* className() const noexcept override { return "EInterrupted"; }
};

// What a running conversion shows the progress display; written by the job,
// read by anyone.
struct JobProgress {
  std::atomic<std::int64_t> framesDone{0};
  std::atomic<std::int64_t> frameCount{0};
  std::atomic<std::int64_t> bytesWritten{0};
};

struct FileJob {
  std::string input;
  std::string output;
  Format format = Format::ImageJ;
  Compression compression = Compression::None;
};

// The page labels of the ImageJ format: "Fo", "Fm", "NIR", "Red", then
// "F <n>" and "Fm' <n>" for record n.
std::string pageLabel(const FrameTag& tag);

// Converts job.input into job.output. Never raises: the outcome, failures
// included (class and message of the system's failure, "EOutOfMemory" for
// memory, "EInterrupted" when stop was set), is the result. A failed
// conversion leaves no output and no temporary file, and an existing file of
// the output's name as it was.
ConvertResult convertFile(const FileJob& job, const std::atomic<bool>& stop, JobProgress& progress);

}  // namespace zdl::batch
