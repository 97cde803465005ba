// One file: the reading thread, the writing loop, the atomic output.
#include "batch/FileConverter.h"

#include <chrono>
#include <new>
#include <thread>

#include "analysis/InfoReport.h"
#include "batch/AtomicOutput.h"
#include "batch/FrameQueue.h"
#include "filer/MeasurementReader.h"
#include "tiffout/StackTiffWriter.h"

namespace zdl::batch {

namespace {

// Frames in flight: one being read, one being written, one spare each way.
constexpr std::size_t kQueueSlots = 4;
// Used for every interruption in this file: on the reading thread, before the output is created,
// and between written frames.
constexpr const char* kInterruptedText = "interrupted; no output written";

// The reading side: every frame of the file into the queue, the record lines
// of the info text on the way.
void readFrames(MeasurementReader& reader, analysis::InfoReport& report, FrameQueue& queue,
                const std::atomic<bool>& stop) {
  // Any failure of reading, interruption included, is handed to the queue. The writer then raises
  // it after the frames that came before it.
  try {
    for (;;) {
      // Checked before every frame, so an interrupted run stops reading without waiting for the
      // writer.
      if (stop.load()) throw EInterrupted(kInterruptedText);
      std::size_t slot = 0;
      std::uint16_t* pixels = queue.acquire(slot);
      // A null buffer means the queue was cancelled because the writer has left. The reader then
      // stops and closes the queue normally.
      if (!pixels) break;
      FrameTag tag;
      if (!reader.next(pixels, tag)) {
        // End of the file: the unused buffer goes back to the free list before the queue is
        // closed.
        queue.release({pixels, tag, slot});
        break;
      }
      // The info record is built right after next, while reader.record() still describes the
      // record of this F frame.
      if (tag.kind == FrameKind::F)
        report.records.push_back(
            analysis::makeInfoRecord(tag.record, reader.header(), *reader.record()));
      queue.push({pixels, tag, slot});
    }
    queue.close();
  } catch (...) {
    queue.close(std::current_exception());
  }
}

// Stops and joins the reading thread on every way out of the conversion.
class ReadingThread {
 public:
  template <class F>
  ReadingThread(FrameQueue& queue, F&& body) : queue_(queue), thread_(std::forward<F>(body)) {}
  // Cancelling first wakes a reader that is blocked in acquire because the writer stopped taking
  // frames. Without it, the join could wait forever.
  ~ReadingThread() {
    queue_.cancel();
    thread_.join();
  }
  ReadingThread(const ReadingThread&) = delete;
  ReadingThread& operator=(const ReadingThread&) = delete;

 private:
  FrameQueue& queue_;
  std::thread thread_;
};

StackFormat stackFormat(Format f) { return f == Format::Plain ? StackFormat::Plain : StackFormat::ImageJ; }

StackCompression stackCompression(Compression c) {
  return c == Compression::Deflate ? StackCompression::Deflate : StackCompression::None;
}

// The frames' full scale: 1023 when any frame of the file is 16-bit.
int fullScale(const MeasurementReader& reader) {
  return reader.headerFrameBits() == 16 || reader.recordFrameBits() == 16 ? 1023 : 255;
}

void convertInto(const FileJob& job, const std::atomic<bool>& stop, JobProgress& progress,
                 ConvertResult& result) {
  MeasurementReader reader(job.input);
  // Set first so that measure can weigh this job's frames as soon as they are written.
  progress.frameCount = reader.frameCount();
  // Checked before the output is created, so a run stopped here leaves not even a temporary file.
  if (stop.load()) throw EInterrupted(kInterruptedText);
  // From here on, any throw destroys the output uncommitted, which removes its temporary file.
  AtomicOutput out(job.output);
  StackTiffWriter writer(out, stackFormat(job.format), stackCompression(job.compression),
                         reader.frameCount());
  analysis::InfoReport report =
      analysis::makeInfoHeader(job.input, reader.version(), reader.header());
  StackMetadata metadata;
  metadata.displayMax = fullScale(reader);
  {
    // The queue is declared before the reading thread, so the thread is cancelled and joined
    // before the queue goes away.
    FrameQueue queue(kQueueSlots);
    ReadingThread reading(queue, [&] { readFrames(reader, report, queue, stop); });
    FrameQueue::Frame frame;
    while (queue.take(frame)) {
      writer.addPage(frame.pixels);
      // The buffer is given back as soon as its page is written, so the reader can inflate the
      // next frame into it.
      queue.release(frame);
      metadata.labels.push_back(pageLabel(frame.tag));
      progress.framesDone.fetch_add(1);
      progress.bytesWritten = writer.size();
      if (stop.load()) throw EInterrupted(kInterruptedText);
    }
  }
  // report.records is filled by the reading thread. It is read only here, after the block's end
  // has joined that thread.
  metadata.info = analysis::infoText(report);
  writer.finish(metadata);
  // Committed only after the writer has finished, so the final name appears with the complete
  // TIFF.
  out.commit();
  progress.bytesWritten = writer.size();
  result.pages = writer.pages();
  result.bytes = writer.size();
}

}  // namespace

std::string pageLabel(const FrameTag& tag) {
  switch (tag.kind) {
    case FrameKind::Fo: return "Fo";
    case FrameKind::Fm: return "Fm";
    case FrameKind::NIR: return "NIR";
    case FrameKind::Red: return "Red";
    // For example, record 3 gives "F 3" and "Fm' 3".
    case FrameKind::F: return "F " + std::to_string(tag.record);
    case FrameKind::FmPrime: return "Fm' " + std::to_string(tag.record);
  }
  return {};
}

ConvertResult convertFile(const FileJob& job, const std::atomic<bool>& stop, JobProgress& progress) {
  const auto start = std::chrono::steady_clock::now();
  ConvertResult result;
  result.input = job.input;
  result.output = job.output;
  try {
    convertInto(job, stop, progress, result);
    result.status = Status::Converted;
  } catch (const Exception& e) {
    result.status = Status::Failed;
    result.errorClass = e.className();
    result.errorMessage = e.what();
  } catch (const std::bad_alloc&) {
    result.status = Status::Failed;
    result.errorClass = "EOutOfMemory";
    result.errorMessage = kOutOfMemoryText;
  } catch (const std::exception& e) {
    result.status = Status::Failed;
    result.errorClass = "Exception";
    result.errorMessage = e.what();
  }
  // A failed file reports no pages and no bytes, whatever was written before the failure. The time
  // is measured in every case.
  if (result.status == Status::Failed) {
    result.pages = 0;
    result.bytes = 0;
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace zdl::batch
