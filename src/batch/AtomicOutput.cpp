// Temporary file, flush to disk, rename.
#include "batch/AtomicOutput.h"

#include <algorithm>
#include <atomic>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "runtime/Exception.h"
#include "runtime/Path.h"

namespace zdl::batch {

namespace {

// Shared by all instances in the process; fetch_add gives each temporary name a distinct number,
// even when constructed from several threads.
std::atomic<std::uint64_t> gTemporaryCount{0};

// 8 << 20 bytes, 8 MiB of written data between writeback requests.
constexpr std::int64_t kWritebackStep = 8 << 20;

[[noreturn]] void cannotCreate(const std::string& path, const std::string& reason) {
  throw EFCreateError("Datei \"" + fullPath(path) + "\" kann nicht erstellt werden. " + reason);
}

}  // namespace

AtomicOutput::AtomicOutput(const std::string& finalPath) : final_(finalPath) {
  const std::string dir = directoryPart(finalPath);
  if (!dir.empty()) {
    const std::string reason = createDirectories(dir);
    if (!reason.empty()) cannotCreate(finalPath, reason);
  }
  // A name nobody else uses: the process id and a counter, and the exclusive
  // create refuses a name that is taken all the same.
  for (int attempt = 0;; ++attempt) {
    temp_ = dir + "." + namePart(finalPath) + "." + std::to_string(processId()) + "-" +
            std::to_string(gTemporaryCount.fetch_add(1)) + ".tmp";
    if (file_.create(temp_)) break;
    // Only a name that already existed is retried, up to 101 tries; any other creation failure
    // ends at once.
    if (!file_.existed() || attempt >= 100) {
      temp_.clear();
      cannotCreate(finalPath, file_.errorText());
    }
  }
}

AtomicOutput::~AtomicOutput() {
  // Output that was never committed is closed and its temporary file removed; the final path is
  // untouched.
  if (committed_ || temp_.empty()) return;
  file_.close();
  removeFile(temp_);
}

// The stream is write-only; every read fails.
std::size_t AtomicOutput::read(void*, std::size_t) { throw EReadError(kReadErrorText); }

std::size_t AtomicOutput::write(const void* buffer, std::size_t n) {
  const std::size_t done = file_.write(buffer, n);
  pos_ += static_cast<std::int64_t>(done);
  // Seeking back can put pos_ below the furthest byte written, so size_ keeps the largest position
  // reached.
  size_ = std::max(size_, pos_);
  // Once 8 MiB have been written since the last request, writeback of that range is started and
  // the mark moves to the current position.
  if (pos_ - handedToDisk_ >= kWritebackStep) {
    file_.startWriteback(handedToDisk_, pos_ - handedToDisk_);
    handedToDisk_ = pos_;
  }
  return done;
}

void AtomicOutput::seek(std::int64_t position) {
  if (!file_.seek(position)) throw EWriteError(kWriteErrorText);
  pos_ = position;
}

void AtomicOutput::finish() {
  // Repeated calls do nothing, so commit after an explicit finish does not sync or close twice.
  if (finished_) return;
  if (!file_.sync() || !file_.close()) throw EWriteError(kWriteErrorText);
  finished_ = true;
}

void AtomicOutput::commit() {
  finish();
  const std::string reason = replaceFile(temp_, final_);
  if (!reason.empty()) cannotCreate(final_, reason);
  // committed_ is set before the directory sync, so the destructor no longer removes the temporary
  // name after the move.
  committed_ = true;
  syncDirectory(directoryPart(final_));
}

}  // namespace zdl::batch
