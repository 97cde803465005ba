// Compressed input read and judged by a DeflateChecker, on a thread of its
// own, before the fast inflater may take it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "stream/DeflateChecker.h"
#include "stream/Stream.h"

namespace zdl {

// Reads the deflate data from the source's current position in chunks and
// judges each by one DeflateChecker before front() hands it out, so the
// inflater behind never takes a byte that the checker has not passed. The
// first chunk is read and judged on the caller's thread; once a chunk came
// whole, a thread of its own reads and judges the next few chunks while the
// caller inflates the ones judged (judging costs about as much as inflating,
// and the reads leave the inflating thread too). Data of one chunk thus
// starts no thread.
//
// The source is read only by this object until it is destroyed (the thread
// is stopped and joined then), and must outlive it.
//
// Typical use, by one caller thread:
//   const std::uint8_t* data; std::size_t n;
//   while (input.front(data, n) == CheckedInput::Front::Ready) { ...; input.take(k); }
class CheckedInput {
 public:
  enum class Front {
    Ready,    // data/size give judged bytes of the front chunk
    End,      // the source has no more bytes
    Refused,  // the checker refused bytes of the front chunk
  };

  explicit CheckedInput(Stream& source);
  ~CheckedInput();
  CheckedInput(const CheckedInput&) = delete;
  CheckedInput& operator=(const CheckedInput&) = delete;

  // The bytes of the front chunk not taken yet, waiting for the checker when
  // it has not judged that chunk. A failure of the source's read is raised
  // here, where its chunk would have come, and again at every later call.
  Front front(const std::uint8_t*& data, std::size_t& size);
  // The first n bytes that front() gave were taken; a chunk taken whole is
  // given up.
  void take(std::size_t n);

 private:
  struct Chunk {
    std::vector<std::uint8_t> bytes;
    std::size_t taken = 0;
    bool refused = false;
    bool end = false;             // the source had no more: the last chunk
    std::exception_ptr failure;  // the source's read failed: the last chunk
  };

  void fill(Chunk& chunk);
  void checkerLoop();

  Stream& source_;
  DeflateChecker checker_;
  // A chunk was refused or could not be judged; every later one is refused
  // too. Only the thread that fills chunks touches it.
  bool refused_ = false;

  // A ring of chunks: head_ is the front, count_ chunks from it are filled.
  // The filling side writes only the slot after them, the caller only reads
  // the filled ones.
  std::vector<Chunk> ring_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  bool lastFilled_ = false;  // the end or a failure is in the ring

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool threaded_ = false;
  std::thread thread_;
};

}  // namespace zdl
