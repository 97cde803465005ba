// The run: inputs found, outputs planned, jobs on worker threads, progress
// and cancellation on the calling thread.
#include "batch/Convert.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "batch/FileConverter.h"
#include "batch/InputFinder.h"
#include "batch/OutputPlan.h"
#include "platform/File.h"

namespace zdl::batch {

namespace {

// Bounds each wait of the calling thread, so the progress hook and the cancellation hook are both
// called about ten times a second even when no file ends.
constexpr auto kTick = std::chrono::milliseconds(100);

// Builds the result of a file that planning decided without a job. A planning error makes it
// Failed with that error's class and message. Otherwise the file was marked to be skipped, so it
// is Skipped. convert calls this only for entries that have skip or an error class set.
ConvertResult plannedResult(const PlannedFile& p) {
  ConvertResult r;
  r.input = p.input;
  r.output = p.output;
  if (!p.errorClass.empty()) {
    r.status = Status::Failed;
    r.errorClass = p.errorClass;
    r.errorMessage = p.errorMessage;
  } else {
    r.status = Status::Skipped;
  }
  return r;
}

// The files handed to the workers and what they report back, shared between
// the workers and the calling thread.
class Run {
 public:
  // jobs, slots and weights are parallel vectors indexed by the job number k. progress_ is sized
  // once here; JobProgress holds atomics, which cannot be moved, so the vector cannot be grown
  // afterwards.
  Run(std::vector<FileJob> jobs, std::vector<std::size_t> slots, std::vector<std::int64_t> weights)
      : jobs_(std::move(jobs)), slots_(std::move(slots)), weights_(std::move(weights)),
        progress_(jobs_.size()) {}

  // Worker: takes jobs until none is left.
  void work() {
    for (;;) {
      // The atomic counter hands each job index to exactly one worker. Workers that draw an index
      // past the end simply return, so several workers overshooting is harmless.
      const std::size_t k = next_.fetch_add(1);
      if (k >= jobs_.size()) return;
      ConvertResult r;
      // Once stop is set, a job that has not begun is reported as interrupted without opening its
      // input. Only conversions already running see stop between frames.
      if (stop_.load()) {
        r.input = jobs_[k].input;
        r.output = jobs_[k].output;
        r.status = Status::Failed;
        r.errorClass = "EInterrupted";
        r.errorMessage = "interrupted before it started";
      } else {
        // progress_[k] is shared with measure, which reads it from the calling thread while this
        // conversion runs.
        r = convertFile(jobs_[k], stop_, progress_[k]);
      }
      {
        std::lock_guard lock(mutex_);
        // Only the push is made under the lock; the notify follows once the lock is released, so
        // the woken thread does not block on it again.
        finished_.push_back({k, std::move(r)});
      }
      changed_.notify_all();
    }
  }

  void stop() { stop_.store(true); }

  // Calling thread: waits a tick or until a file ends; returns the results
  // that arrived.
  std::vector<std::pair<std::size_t, ConvertResult>> wait() {
    std::unique_lock lock(mutex_);
    // Returns when a result is waiting or after one tick, whichever comes first. The predicate
    // guards against spurious wake-ups.
    changed_.wait_for(lock, kTick, [&] { return !finished_.empty(); });
    // Drains every result that has arrived since the last call, so several files ending within one
    // tick are all handed back together.
    std::vector<std::pair<std::size_t, ConvertResult>> out(finished_.begin(), finished_.end());
    finished_.clear();
    return out;
  }

  // Maps job index k back to its position in the plan, which is also its position in the results.
  std::size_t slotOf(std::size_t k) const { return slots_[k]; }

  // Output bytes so far, and the share of the input bytes worked through
  // (running files counted by the frames they have written).
  void measure(std::int64_t& bytes, double& share, std::int64_t totalWeight,
               const std::vector<bool>& done) const {
    // Bytes are summed over all jobs, finished or not. For work, a finished job counts its full
    // weight and a running one counts weight × framesDone / frameCount. Example: weights 100 and
    // 300, the first job done and the second at 30 of 60 frames, give 100 + 150 = 250, so the
    // share is 250/400 = 0.625. A job whose frame count is still 0 has not opened its input yet
    // and adds nothing.
    bytes = 0;
    double work = 0;
    for (std::size_t k = 0; k < jobs_.size(); ++k) {
      bytes += progress_[k].bytesWritten.load();
      if (done[k]) {
        work += static_cast<double>(weights_[k]);
      } else {
        const std::int64_t n = progress_[k].frameCount.load();
        if (n > 0)
          work += static_cast<double>(weights_[k]) *
                  static_cast<double>(progress_[k].framesDone.load()) / static_cast<double>(n);
      }
    }
    // With no jobs the total weight is 0 and the share is reported as complete. min keeps rounding
    // from pushing the share above 1.
    share = totalWeight > 0 ? std::min(1.0, work / static_cast<double>(totalWeight)) : 1.0;
  }

 private:
  std::vector<FileJob> jobs_;
  std::vector<std::size_t> slots_;    // index of each job's result
  std::vector<std::int64_t> weights_; // input sizes
  std::vector<JobProgress> progress_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::size_t, ConvertResult>> finished_;
};

// A weight is at least 1, so an empty input still moves the estimate when it ends. Any failure to
// open the file also gives 1, leaving the real error to the conversion itself.
std::int64_t fileSize(const std::string& path) {
  // A coarse weight for the progress estimate; unreadable files weigh 1.
  try {
    File f(path, File::Mode::Read);
    return std::max<std::int64_t>(f.size(), 1);
  } catch (...) {
    return 1;
  }
}

}  // namespace

std::string ConvertResult::error() const {
  // Results that did not fail have no error text, whatever their error fields hold.
  if (status != Status::Failed) return {};
  return errorClass + ": " + errorMessage;
}

const char* statusName(Status status) {
  switch (status) {
    case Status::Converted: return "converted";
    case Status::Skipped: return "skipped";
    case Status::Failed: return "failed";
  }
  // Reached only by a value outside the three enumerators.
  return "failed";
}

std::vector<ConvertResult> convert(const std::vector<std::string>& inputs,
                                   const ConvertOptions& options, const ConvertHooks& hooks) {
  // Checked before any input is looked for, so a bad combination of options touches no file.
  if (options.format == Format::Plain && options.compression != Compression::None)
    throw OptionError("--compress applies to the imagej format only");
  const auto start = std::chrono::steady_clock::now();
  const std::vector<PlannedFile> plan =
      planOutputs(findInputs(inputs, options.recursive), options.outDir, options.update);

  // One result per planned file, filled by slot. Because the vector is never resized afterwards,
  // the pointers handed to the progress hook stay valid.
  std::vector<ConvertResult> results(plan.size());
  std::vector<bool> done(plan.size(), false);
  std::vector<FileJob> jobs;
  std::vector<std::size_t> slots;
  std::vector<std::int64_t> weights;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    // Skipped files and files that failed in planning get their result now and no job. Every other
    // file becomes one job, with its plan index stored in slots.
    if (plan[i].skip || !plan[i].errorClass.empty()) {
      results[i] = plannedResult(plan[i]);
      continue;
    }
    jobs.push_back({plan[i].input, plan[i].output, options.format, options.compression});
    slots.push_back(i);
    weights.push_back(fileSize(plan[i].input));
  }
  std::int64_t totalWeight = 0;
  for (std::int64_t w : weights) totalWeight += w;

  ConvertProgress progress;
  progress.total = plan.size();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // progress.finished points into results; it is set to null for the periodic reports.
  auto report = [&](const ConvertResult* finished) {
    if (!hooks.progress) return;
    progress.finished = finished;
    progress.elapsed = elapsed();
    hooks.progress(progress);
  };
  // Files decided without a job count as ended first, in input order.
  std::vector<bool> jobDone(jobs.size(), false);
  // These files are reported before any worker starts, in plan order, each one raising done by 1.
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].skip || !plan[i].errorClass.empty()) {
      ++progress.done;
      report(&results[i]);
    }
  }

  Run run(jobs, slots, weights);
  // hardware_concurrency may return 0, so at least one worker is used. Capping the workers at the
  // job count means a run with no jobs starts no thread, and the loop below is skipped.
  std::size_t workers = static_cast<std::size_t>(
      options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency()));
  workers = std::min(workers, jobs.size());
  bool stopped = false;
  // The hook is asked until it first returns true. After that the run is stopped once, and the
  // hook is never called again.
  auto lookForCancel = [&] {
    if (!stopped && hooks.cancelled && hooks.cancelled()) {
      run.stop();
      stopped = true;
    }
  };
  // A run cancelled before it starts converts nothing: no file may begin in
  // the tick before the first look at the hook.
  lookForCancel();
  {
    // The jthreads join when this block ends. That happens only after every job's result has been
    // taken, so a worker can at most still be returning from work().
    std::vector<std::jthread> threads;
    for (std::size_t w = 0; w < workers; ++w) threads.emplace_back([&run] { run.work(); });
    std::size_t remaining = jobs.size();
    while (remaining > 0) {
      for (auto& [k, r] : run.wait()) {
        const std::size_t slot = run.slotOf(k);
        // The result is moved into the plan slot, while jobDone is indexed by job number; these
        // two indices differ whenever some planned files got no job.
        results[slot] = std::move(r);
        jobDone[k] = true;
        --remaining;
        ++progress.done;
        run.measure(progress.bytesWritten, progress.fraction, totalWeight, jobDone);
        report(&results[slot]);
      }
      lookForCancel();
      // Re-measured on every tick, so the periodic report shows frames written by files that are
      // still running.
      run.measure(progress.bytesWritten, progress.fraction, totalWeight, jobDone);
      // The last pass already reported its final files through the loop above, so no empty report
      // follows them.
      if (remaining > 0) report(nullptr);
    }
  }
  return results;
}

nlohmann::ordered_json convertJson(const std::vector<ConvertResult>& results) {
  nlohmann::ordered_json j;
  j["files"] = nlohmann::ordered_json::array();
  std::size_t counts[3] = {0, 0, 0};
  for (const ConvertResult& r : results) {
    nlohmann::ordered_json f;
    f["input"] = r.input;
    f["output"] = r.output;
    f["pages"] = r.pages;
    f["bytes"] = r.bytes;
    // Seconds are rounded to milliseconds; for example, 1.23456 becomes round(1234.56) / 1000 =
    // 1.235.
    f["seconds"] = std::round(r.seconds * 1000.0) / 1000.0;
    f["status"] = statusName(r.status);
    f["error"] = r.status == Status::Failed ? nlohmann::ordered_json(r.error())
                                            : nlohmann::ordered_json(nullptr);
    j["files"].push_back(std::move(f));
    // Counts are indexed by the enumerator's value: Converted 0, Skipped 1, Failed 2. This follows
    // the order in which Status declares them.
    ++counts[static_cast<int>(r.status)];
  }
  j["converted"] = counts[0];
  j["skipped"] = counts[1];
  j["failed"] = counts[2];
  return j;
}

std::string summaryLine(const std::vector<ConvertResult>& results) {
  std::size_t counts[3] = {0, 0, 0};
  // Uses the same indexing by enumerator value as convertJson.
  for (const ConvertResult& r : results) ++counts[static_cast<int>(r.status)];
  return std::to_string(counts[0]) + " converted, " + std::to_string(counts[1]) + " skipped, " +
         std::to_string(counts[2]) + " failed";
}

}  // namespace zdl::batch
