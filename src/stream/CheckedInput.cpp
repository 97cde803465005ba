// Deflate data read and judged chunk by chunk, ahead of the inflater that takes it.
#include "stream/CheckedInput.h"

#include <system_error>

namespace zdl {

namespace {

// The size of one read from the source.
constexpr std::size_t kChunkBytes = 1 << 16;
// Chunks held at most: enough for the checker to keep ahead of the inflater
// without holding more than a few hundred KiB of compressed data.
constexpr std::size_t kChunks = 8;

}  // namespace

CheckedInput::CheckedInput(Stream& source) : source_(source), ring_(kChunks) {}

CheckedInput::~CheckedInput() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// Reads the next chunk into the slot and judges it. A chunk the checker
// cannot judge (no memory for the bytes of a cut unit) is refused: the
// stream then lets zlib judge the data, which needs no checker. Nothing may
// escape the checker thread.
void CheckedInput::fill(Chunk& chunk) {
  chunk.taken = 0;
  chunk.refused = false;
  chunk.end = false;
  chunk.failure = nullptr;
  try {
    chunk.bytes.resize(kChunkBytes);
    chunk.bytes.resize(source_.read(chunk.bytes.data(), kChunkBytes));
  } catch (...) {
    chunk.bytes.clear();
    chunk.failure = std::current_exception();
    return;
  }
  if (chunk.bytes.empty()) {
    chunk.end = true;
    return;
  }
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

CheckedInput::Front CheckedInput::front(const std::uint8_t*& data, std::size_t& size) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (count_ == 0 && !threaded_ && !lastFilled_) {
    // No thread yet: this one reads and judges the chunk, and starts the
    // thread for the rest when it came whole.
    Chunk& chunk = ring_[head_];
    fill(chunk);
    ++count_;
    lastFilled_ = chunk.end || chunk.failure;
    if (!lastFilled_ && chunk.bytes.size() == kChunkBytes) {
      try {
        thread_ = std::thread([this] { checkerLoop(); });
        threaded_ = true;
      } catch (const std::system_error&) {
        // No thread to be had: the chunks are read here, one at a time.
      }
    }
  }
  changed_.wait(lock, [&] { return count_ > 0; });
  const Chunk& chunk = ring_[head_];
  if (chunk.failure) std::rethrow_exception(chunk.failure);
  if (chunk.end) return Front::End;
  if (chunk.refused) return Front::Refused;
  data = chunk.bytes.data() + chunk.taken;
  size = chunk.bytes.size() - chunk.taken;
  return Front::Ready;
}

void CheckedInput::take(std::size_t n) {
  if (n == 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Chunk& chunk = ring_[head_];
    chunk.taken += n;
    if (chunk.taken < chunk.bytes.size()) return;
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
  changed_.notify_all();
}

// Fills the free slots in order until the source ends or fails. The slot
// being filled lies past the filled ones, where the caller neither reads nor
// writes.
void CheckedInput::checkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!lastFilled_) {
    changed_.wait(lock, [&] { return stop_ || count_ < ring_.size(); });
    if (stop_) return;
    Chunk& chunk = ring_[(head_ + count_) % ring_.size()];
    lock.unlock();
    fill(chunk);
    lock.lock();
    ++count_;
    lastFilled_ = chunk.end || chunk.failure;
    changed_.notify_all();
  }
}

}  // namespace zdl
