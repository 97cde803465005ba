// A forward-only stream that inflates a zlib container read from another stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "stream/Inflater.h"
#include "stream/Stream.h"

namespace zdl {

// Reads the inflated bytes of the zlib stream (15-bit window) that the source
// delivers from its current position. The source is read in large chunks and
// is not owned; it must outlive this stream, and nothing else may use it while
// this stream lives (with ISA-L a thread of the engine reads it). Small reads
// are served from an own output buffer, large reads inflate straight into the
// caller's buffer.
//
// Failures: a fault of the inflater raises EZDecompressionError with zlib's
// generic text of the error code (zError, "data error" for corrupt data) at the
// first read that needs a byte the inflater could not produce; bytes decoded
// before the fault are delivered first. Compressed input that ends before the
// zlib stream does is not a fault: reads return what was decoded and then 0,
// so readBuffer raises EReadError "Stream-Lesefehler". After the end of the
// zlib stream reads return 0; bytes after it are never interpreted.
//
// Backends: zlib is the reference. The ISA-L backend gives the same bytes and
// the same failure at the same read: its engine lets every byte pass a
// DeflateChecker (zlib's rules for deflate data) before ISA-L may take it, a
// read returns only when ISA-L has decoded well past its end without
// complaint (or reached a verified end), and whenever the checker or ISA-L
// finds a fault or the input runs out, the stream inflates the source again
// from its start with zlib, skips what it has delivered and goes on with zlib,
// which then judges the data exactly as it always does. The source must
// therefore be able to seek back to where it stood when this stream was made
// (file and memory streams can).
class InflateStream : public Stream {
 public:
  // Raises EZDecompressionError when the inflater cannot be set up.
  explicit InflateStream(Stream& source, InflateBackend backend = defaultInflateBackend());
  ~InflateStream() override;
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  std::size_t read(void* buffer, std::size_t n) override;
  // Not supported: raises EZDecompressionError "Invalid stream operation".
  std::size_t write(const void* buffer, std::size_t n) override;
  // Forward-only: seeking to the current position is a no-op, any other
  // position raises EZDecompressionError "Invalid stream operation".
  void seek(std::int64_t position) override;
  // Number of inflated bytes delivered so far.
  std::int64_t position() const override { return delivered_; }
  // Unknown before the end: raises EZDecompressionError "Invalid stream operation".
  std::int64_t size() const override;

  // The backend running now: the one asked for, or zlib once the stream has
  // handed the data over to it.
  InflateBackend backend() const { return backend_; }

 private:
  enum class State { Running, Ended, Truncated, Failed };

  std::size_t inflateInto(std::uint8_t* dst, std::size_t capacity);
  void confirmAhead();
  void handOverToZlib();

  Stream& source_;
  std::int64_t sourceStart_;
  InflateBackend backend_;
  std::unique_ptr<Inflater> engine_;
  std::size_t holdBack_;  // bytes decoded past a read's end before it returns
  State state_ = State::Running;
  int error_ = 0;
  bool sourceDone_ = false;
  bool restart_ = false;  // the current read starts again after a hand-over
  std::vector<std::uint8_t> in_;
  const std::uint8_t* inNext_ = nullptr;
  std::size_t inLeft_ = 0;
  std::vector<std::uint8_t> out_;
  std::size_t outPos_ = 0;
  std::size_t outEnd_ = 0;
  std::int64_t delivered_ = 0;
};

}  // namespace zdl
