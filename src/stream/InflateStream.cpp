// Inflating stream over a zlib container.
#include "stream/InflateStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "runtime/Exception.h"

namespace zdl {

namespace {

constexpr std::size_t kInputChunk = 1 << 16;
constexpr std::size_t kOutputBuffer = 1 << 17;
// How far ISA-L must have decoded past a read's end before the read returns.
// Where zlib stops at corrupt data, ISA-L may go on for a while before it
// notices; in differential runs over damaged files it went on for at most
// about 10 KiB.
constexpr std::size_t kIsalHoldBack = 1 << 16;
constexpr const char* kInvalidOperationText = "Invalid stream operation";

}  // namespace

InflateStream::InflateStream(Stream& source, InflateBackend backend)
    : source_(source),
      sourceStart_(source.position()),
      backend_(inflateBackendAvailable(backend) ? backend : InflateBackend::Zlib),
      engine_(makeInflater(backend_, source)),
      holdBack_(backend_ == InflateBackend::Zlib ? 0 : kIsalHoldBack),
      in_(kInputChunk),
      out_(kOutputBuffer) {}

InflateStream::~InflateStream() = default;

// Inflates into dst until at least one byte is produced or nothing more can
// be: the end of the zlib stream, the end of the compressed input, or a fault.
// With ISA-L, a fault or the end of the input hands over to zlib instead and
// returns 0 with restart_ set.
std::size_t InflateStream::inflateInto(std::uint8_t* dst, std::size_t capacity) {
  std::size_t produced = 0;
  while (produced == 0 && state_ == State::Running) {
    if (inLeft_ == 0 && !sourceDone_ && !engine_->readsSource()) {
      const std::size_t got = source_.read(in_.data(), in_.size());
      if (got == 0) sourceDone_ = true;
      inNext_ = in_.data();
      inLeft_ = got;
    }
    // Called even without new input: the inflater may still hold output.
    const Inflater::Step step = engine_->inflate(inNext_, inLeft_, dst, capacity, produced);
    switch (step) {
      case Inflater::Step::Progress:
        break;
      case Inflater::Step::End:
        state_ = State::Ended;
        break;
      case Inflater::Step::NeedInput:
        // Wait for the next chunk, or stop short when the source has none
        // left (an engine that reads the source itself says so this way).
        if (!sourceDone_ && !engine_->readsSource()) break;
        if (backend_ != InflateBackend::Zlib) {
          handOverToZlib();
          return 0;
        }
        state_ = State::Truncated;
        break;
      case Inflater::Step::Fault:
        if (backend_ != InflateBackend::Zlib) {
          handOverToZlib();
          return 0;
        }
        state_ = State::Failed;
        error_ = engine_->faultCode();
        break;
    }
  }
  return produced;
}

// Starts over with zlib from the source's start and skips the bytes that
// earlier reads delivered; the current read begins again.
void InflateStream::handOverToZlib() {
  backend_ = InflateBackend::Zlib;
  // The old engine goes first (it may read the source on a thread of its
  // own until then), and zlib reads the source from here on.
  engine_ = makeInflater(InflateBackend::Zlib, source_);
  holdBack_ = 0;
  restart_ = true;
  source_.seek(sourceStart_);
  sourceDone_ = false;
  inLeft_ = 0;
  outPos_ = outEnd_ = 0;
  auto skip = static_cast<std::uint64_t>(delivered_);
  while (skip > 0 && state_ == State::Running)
    skip -= inflateInto(out_.data(), static_cast<std::size_t>(
                                         std::min<std::uint64_t>(skip, out_.size())));
  if (skip > 0) {
    // zlib stops before the bytes already delivered: a damage that ISA-L
    // decoded past for longer than the hold-back. Report it as zlib would.
    if (state_ != State::Failed) error_ = Z_DATA_ERROR;
    state_ = State::Failed;
  }
}

// Makes sure the inflater has decoded holdBack_ bytes past what is delivered,
// or stopped; a hand-over on the way sets restart_.
void InflateStream::confirmAhead() {
  while (state_ == State::Running && outEnd_ - outPos_ < holdBack_ && !restart_) {
    if (outPos_ > 0) {
      std::memmove(out_.data(), out_.data() + outPos_, outEnd_ - outPos_);
      outEnd_ -= outPos_;
      outPos_ = 0;
    }
    outEnd_ += inflateInto(out_.data() + outEnd_, out_.size() - outEnd_);
  }
}

std::size_t InflateStream::read(void* buffer, std::size_t n) {
  auto* dst = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  for (;;) {
    while (done < n && !restart_) {
      if (outPos_ < outEnd_) {
        const std::size_t k = std::min(n - done, outEnd_ - outPos_);
        std::memcpy(dst + done, out_.data() + outPos_, k);
        outPos_ += k;
        done += k;
        continue;
      }
      if (state_ != State::Running) break;
      if (n - done >= out_.size()) {
        done += inflateInto(dst + done, n - done);
      } else {
        outPos_ = 0;
        outEnd_ = inflateInto(out_.data(), out_.size());
      }
    }
    if (done == n && n > 0 && !restart_) confirmAhead();
    if (!restart_) break;
    restart_ = false;
    done = 0;
  }
  if (done < n && state_ == State::Failed) throw EZDecompressionError(zError(error_));
  delivered_ += static_cast<std::int64_t>(done);
  return done;
}

std::size_t InflateStream::write(const void*, std::size_t) {
  throw EZDecompressionError(kInvalidOperationText);
}

void InflateStream::seek(std::int64_t position) {
  if (position != delivered_) throw EZDecompressionError(kInvalidOperationText);
}

std::int64_t InflateStream::size() const { throw EZDecompressionError(kInvalidOperationText); }

}  // namespace zdl
