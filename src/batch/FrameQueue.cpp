// Frame buffers going round between the reading and the writing thread.
#include "batch/FrameQueue.h"

#include <algorithm>

#include "frame/Bildfeld.h"

namespace zdl::batch {

FrameQueue::FrameQueue(std::size_t slots) {
  // Fewer than two slots are raised to two; for example, 1 gives 2.
  slots = std::max<std::size_t>(slots, 2);
  for (std::size_t i = 0; i < slots; ++i) {
    // The buffers are left uninitialised, since every one is filled by the reader before it is
    // handed over.
    buffers_.push_back(std::make_unique_for_overwrite<std::uint16_t[]>(kFramePixels));
    free_.push_back(i);
  }
}

std::uint16_t* FrameQueue::acquire(std::size_t& slot) {
  std::unique_lock lock(mutex_);
  // Blocks until a buffer is free. Cancellation takes precedence even when a buffer is free.
  changed_.wait(lock, [&] { return cancelled_ || !free_.empty(); });
  if (cancelled_) return nullptr;
  slot = free_.back();
  free_.pop_back();
  return buffers_[slot].get();
}

void FrameQueue::push(const Frame& frame) {
  {
    std::lock_guard lock(mutex_);
    filled_.push_back(frame);
  }
  changed_.notify_all();
}

void FrameQueue::close(std::exception_ptr failure) {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    failure_ = failure;
  }
  changed_.notify_all();
}

bool FrameQueue::take(Frame& frame) {
  std::unique_lock lock(mutex_);
  // Frames pushed before close are still delivered first. The reader's failure is raised only once
  // none are left.
  changed_.wait(lock, [&] { return closed_ || !filled_.empty(); });
  if (!filled_.empty()) {
    frame = filled_.front();
    filled_.pop_front();
    return true;
  }
  if (failure_) std::rethrow_exception(failure_);
  return false;
}

void FrameQueue::release(const Frame& frame) {
  {
    std::lock_guard lock(mutex_);
    // The slot goes back to the free list, and the notify wakes a reader blocked in acquire.
    free_.push_back(frame.slot);
  }
  changed_.notify_all();
}

void FrameQueue::cancel() {
  {
    std::lock_guard lock(mutex_);
    // Stays set for good: every later acquire returns null at once.
    cancelled_ = true;
  }
  changed_.notify_all();
}

}  // namespace zdl::batch
