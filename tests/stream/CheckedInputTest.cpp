// The judged input between the reader and ISA-L: bytes out in the order they
// came, never a byte of a refused chunk or after it, and no hang on the way out.
#include "stream/CheckedInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Front = CheckedInput::Front;

// Raw deflate data: `blocks` non-final stored blocks of `len` bytes each
// (bytes numbered from 0 in the order they come), then `tail`.
Bytes storedBlocks(int blocks, unsigned len, const Bytes& tail) {
  Bytes out;
  std::uint8_t next = 0;
  for (int b = 0; b < blocks; ++b) {
    out.insert(out.end(), {
                              0x00,                                // not final, stored
                              std::uint8_t(len), std::uint8_t(len >> 8),  // LEN
                              std::uint8_t(~len), std::uint8_t(~len >> 8),  // NLEN
                          });
    for (unsigned i = 0; i < len; ++i) out.push_back(next++);
  }
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

struct Drained {
  Bytes taken;        // what front() handed out, in order
  bool refused = false;
};

// Adds data in chunks of `chunk` bytes while there is room, taking `bite`
// bytes at a time from the front in between (waiting only when nothing could
// be added), as the inflater does; stops at the first refusal.
Drained drain(const Bytes& data, std::size_t chunk, std::size_t bite) {
  CheckedInput input;
  Drained d;
  std::size_t at = 0;
  for (;;) {
    bool added = false;
    if (at < data.size() && input.hasRoom()) {
      const std::size_t n = std::min(chunk, data.size() - at);
      input.add(data.data() + at, n);
      at += n;
      added = true;
    }
    const std::uint8_t* p = nullptr;
    std::size_t size = 0;
    const Front f = input.front(p, size, !added);
    if (f == Front::Refused) {
      d.refused = true;
      return d;
    }
    if (f == Front::Empty && at == data.size()) return d;
    if (f != Front::Ready) continue;
    const std::size_t n = std::min(size, bite);
    d.taken.insert(d.taken.end(), p, p + n);
    input.take(n);
  }
}

TEST(CheckedInputTest, SoundDataComesOutWholeAndInOrder) {
  const Bytes data = storedBlocks(40, 5000, {0x01, 0, 0, 0xff, 0xff, 0xaa, 0xbb});  // final empty block, trailer
  for (const std::size_t chunk : {std::size_t(13), std::size_t(777), std::size_t(65536)}) {
    for (const std::size_t bite : {std::size_t(3), std::size_t(100000)}) {
      SCOPED_TRACE(testing::Message() << "chunk " << chunk << ", bite " << bite);
      const Drained d = drain(data, chunk, bite);
      EXPECT_FALSE(d.refused);
      EXPECT_EQ(d.taken, data);
    }
  }
}

// Everything before the chunk that holds the fault comes out; nothing of that
// chunk or after it does, however far ahead the checker ran.
TEST(CheckedInputTest, NothingOfARefusedChunkOrAfterItComesOut) {
  const std::size_t chunk = 4096;
  Bytes data = storedBlocks(30, 4000, {0x07});  // final block of the reserved type 3
  const std::size_t faultAt = data.size() - 1;
  data.resize(data.size() + 50000, 0);  // more chunks after the faulty one
  for (const std::size_t bite : {std::size_t(1000), std::size_t(1) << 20}) {
    SCOPED_TRACE(bite);
    const Drained d = drain(data, chunk, bite);
    EXPECT_TRUE(d.refused);
    EXPECT_EQ(d.taken, Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(faultAt / chunk * chunk)));
  }
}

TEST(CheckedInputTest, GoesAwayWithChunksNotJudgedOrNotTaken) {
  const Bytes data = storedBlocks(60, 60000, {});
  for (const std::size_t kept : {0, 1, 5}) {
    CheckedInput input;
    for (std::size_t at = 0; at < data.size() && input.hasRoom(); at += 65536)
      input.add(data.data() + at, std::min<std::size_t>(65536, data.size() - at));
    for (std::size_t i = 0; i < kept; ++i) {
      const std::uint8_t* p = nullptr;
      std::size_t size = 0;
      ASSERT_EQ(input.front(p, size, true), Front::Ready);
      input.take(size);
    }
  }
}

}  // namespace
}  // namespace zdl
