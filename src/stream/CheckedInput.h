// Compressed input that a DeflateChecker judges, on a thread of its own, before
// the fast inflater may take it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "stream/DeflateChecker.h"

namespace zdl {

// Holds a few chunks of deflate data in order. Each chunk is judged by one
// DeflateChecker before front() hands it out, so the inflater behind never
// takes a byte that the checker has not passed. The first chunk is judged at
// once on the caller's thread; from the second on a checker thread judges
// while the caller inflates what is already judged, since judging costs about
// as much as inflating. Small data (one chunk) thus never starts a thread.
//
// Typical use, by one caller thread:
//   if (input.hasRoom()) input.add(bytes, n);
//   switch (input.front(data, n, wait)) { ... inflate from data ...; input.take(k); }
class CheckedInput {
 public:
  enum class Front {
    Ready,    // data/size give judged bytes of the front chunk
    Pending,  // the front chunk is not judged yet (only without waiting)
    Empty,    // no bytes are held
    Refused,  // the checker refused bytes of the front chunk
  };

  CheckedInput();
  ~CheckedInput();
  CheckedInput(const CheckedInput&) = delete;
  CheckedInput& operator=(const CheckedInput&) = delete;

  // Whether add() may be called: fewer than the most chunks are held.
  bool hasRoom() const;
  // Takes a copy of the next n bytes of the deflate data (n > 0) as a chunk.
  void add(const std::uint8_t* data, std::size_t n);
  // The bytes of the front chunk not taken yet. With wait, waits until the
  // checker has judged that chunk; without, says Pending instead.
  Front front(const std::uint8_t*& data, std::size_t& size, bool wait);
  // The first n bytes that front() gave were taken; a chunk taken whole is
  // given up.
  void take(std::size_t n);

 private:
  struct Chunk {
    std::vector<std::uint8_t> bytes;
    std::size_t taken = 0;
    bool judged = false;
    bool refused = false;
  };

  void judge(Chunk& chunk);
  void checkerLoop();

  DeflateChecker checker_;
  // A ring of chunks: head_ is the front, count_ chunks from it are held, and
  // the first judgedCount_ of those are judged.
  std::vector<Chunk> ring_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::size_t judgedCount_ = 0;
  // A chunk was refused; every later one is refused too. Only the thread
  // that judges touches it.
  bool refused_ = false;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  std::size_t added_ = 0;  // chunks added so far
  bool threaded_ = false;
  bool inlineOnly_ = false;  // no thread could be started
  std::thread thread_;
};

}  // namespace zdl
