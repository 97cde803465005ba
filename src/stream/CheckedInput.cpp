// Deflate data judged chunk by chunk, ahead of the inflater that takes it.
#include "stream/CheckedInput.h"

#include <system_error>

namespace zdl {

namespace {

// Chunks held at most: enough for the checker to keep ahead of the inflater
// without holding more than a few hundred KiB of compressed data.
constexpr std::size_t kChunks = 8;

}  // namespace

CheckedInput::CheckedInput() : ring_(kChunks) {}

CheckedInput::~CheckedInput() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool CheckedInput::hasRoom() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_ < ring_.size();
}

// A chunk the checker cannot judge (no memory for the bytes of a cut unit) is
// refused too: the stream then lets zlib judge the data, which needs no
// checker. Nothing may escape the checker thread.
void CheckedInput::judge(Chunk& chunk) {
  if (!refused_) {
    try {
      refused_ =
          checker_.feed(chunk.bytes.data(), chunk.bytes.size()) == DeflateChecker::Verdict::Fault;
    } catch (...) {
      refused_ = true;
    }
  }
  chunk.refused = refused_;
}

void CheckedInput::add(const std::uint8_t* data, std::size_t n) {
  // Only this thread changes count_ and the free slots, so the slot after the
  // held chunks is this thread's to fill without the lock.
  std::size_t held;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held = count_;
  }
  Chunk& chunk = ring_[(head_ + held) % ring_.size()];
  chunk.bytes.assign(data, data + n);
  chunk.taken = 0;
  chunk.refused = false;
  // The first chunk is judged here, so that small data needs no thread; so
  // is every chunk when no thread can be had.
  if (!threaded_ && added_++ > 0 && !inlineOnly_) {
    try {
      thread_ = std::thread([this] { checkerLoop(); });
      threaded_ = true;
    } catch (const std::system_error&) {
      inlineOnly_ = true;
    }
  }
  if (!threaded_) {
    judge(chunk);
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    ++judgedCount_;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
  }
  changed_.notify_all();
}

CheckedInput::Front CheckedInput::front(const std::uint8_t*& data, std::size_t& size, bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (count_ == 0) return Front::Empty;
  if (judgedCount_ == 0) {
    if (!wait) return Front::Pending;
    changed_.wait(lock, [&] { return judgedCount_ > 0; });
  }
  const Chunk& chunk = ring_[head_];
  if (chunk.refused) return Front::Refused;
  data = chunk.bytes.data() + chunk.taken;
  size = chunk.bytes.size() - chunk.taken;
  return Front::Ready;
}

void CheckedInput::take(std::size_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  Chunk& chunk = ring_[head_];
  chunk.taken += n;
  if (chunk.taken < chunk.bytes.size()) return;
  head_ = (head_ + 1) % ring_.size();
  --count_;
  --judgedCount_;
}

// Judges the held chunks in order as they come. The chunk being judged lies
// past the judged ones, where the caller's thread neither reads nor writes.
void CheckedInput::checkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || judgedCount_ < count_; });
    if (stop_) return;
    Chunk& chunk = ring_[(head_ + judgedCount_) % ring_.size()];
    lock.unlock();
    judge(chunk);
    lock.lock();
    ++judgedCount_;
    changed_.notify_all();
  }
}

}  // namespace zdl
