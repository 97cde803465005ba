// The hand-over between a job's reading thread and its writing thread: a
// few frame buffers that go round, so that one frame is inflated while the
// one before is written, and memory stays at those few buffers.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "filer/MeasurementReader.h"

namespace zdl::batch {

class FrameQueue {
 public:
  struct Frame {
    std::uint16_t* pixels;  // kFramePixels values
    FrameTag tag;
    std::size_t slot;
  };

  // slots buffers of one frame each (at least 2).
  explicit FrameQueue(std::size_t slots);

  // Reading side. A free buffer, or null once the queue is cancelled.
  std::uint16_t* acquire(std::size_t& slot);
  // Hands a filled buffer over.
  void push(const Frame& frame);
  // No further frames: the reader ended, normally or with failure (kept for
  // the writer, who raises it after the frames before it).
  void close(std::exception_ptr failure = nullptr);

  // Writing side. The next frame in order; false when the reader has closed
  // and every frame was taken (the reader's failure is raised then).
  bool take(Frame& frame);
  // Gives a written buffer back.
  void release(const Frame& frame);

  // Both sides: wakes and stops the reader (acquire returns null).
  void cancel();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<std::uint16_t[]>> buffers_;
  std::vector<std::size_t> free_;
  std::deque<Frame> filled_;
  bool closed_ = false;
  bool cancelled_ = false;
  std::exception_ptr failure_;
};

}  // namespace zdl::batch
