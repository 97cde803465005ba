// Inflating stream over a zlib container.
#include "stream/InflateStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/Exception.h"

namespace zdl {

namespace {

constexpr std::size_t kInputChunk = 1 << 16;
constexpr std::size_t kOutputBuffer = 1 << 16;
constexpr int kWindowBits = 15;
constexpr const char* kInvalidOperationText = "Invalid stream operation";

}  // namespace

InflateStream::InflateStream(Stream& source)
    : source_(source), in_(kInputChunk), out_(kOutputBuffer) {
  const int rc = inflateInit2(&z_, kWindowBits);
  if (rc != Z_OK) throw EZDecompressionError(zError(rc));
}

InflateStream::~InflateStream() { inflateEnd(&z_); }

// Inflates into dst until at least one byte is produced or nothing more can
// be: the end of the zlib stream, the end of the compressed input, or a fault.
std::size_t InflateStream::inflateInto(std::uint8_t* dst, std::size_t capacity) {
  const auto avail = static_cast<uInt>(
      std::min<std::size_t>(capacity, std::numeric_limits<uInt>::max() / 2));
  z_.next_out = dst;
  z_.avail_out = avail;
  while (z_.avail_out == avail && state_ == State::Running) {
    if (z_.avail_in == 0 && !sourceDone_) {
      const std::size_t got = source_.read(in_.data(), in_.size());
      if (got == 0) sourceDone_ = true;
      z_.next_in = in_.data();
      z_.avail_in = static_cast<uInt>(got);
    }
    // Called even without new input: the inflater may still hold output.
    const int rc = inflate(&z_, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      state_ = State::Ended;
    } else if (rc == Z_BUF_ERROR && z_.avail_in == 0) {
      // No progress without more input: wait for the next chunk, or stop short
      // when the source has none left.
      if (sourceDone_) state_ = State::Truncated;
    } else if (rc != Z_OK) {
      // Z_NEED_DICT counts as a fault too (measurement files use no dictionary),
      // and so does a stall with input left, so the loop cannot spin.
      state_ = State::Failed;
      error_ = rc;
    }
  }
  return avail - z_.avail_out;
}

std::size_t InflateStream::read(void* buffer, std::size_t n) {
  auto* dst = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    if (outPos_ < outEnd_) {
      const std::size_t k = std::min(n - done, outEnd_ - outPos_);
      std::memcpy(dst + done, out_.data() + outPos_, k);
      outPos_ += k;
      done += k;
      continue;
    }
    if (state_ == State::Ended || state_ == State::Truncated) break;
    if (state_ == State::Failed) throw EZDecompressionError(zError(error_));
    if (n - done >= out_.size()) {
      done += inflateInto(dst + done, n - done);
    } else {
      outPos_ = 0;
      outEnd_ = inflateInto(out_.data(), out_.size());
    }
  }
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
