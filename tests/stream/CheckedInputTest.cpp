// The judged input between the source and ISA-L: bytes out in the order they
// came, never a byte of a refused chunk or after it, a failing source's
// failure where its bytes would have come, and no hang on the way out.
#include "stream/CheckedInput.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "runtime/Exception.h"
#include "stream/MemoryStream.h"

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
                              0x00,                                         // not final, stored
                              std::uint8_t(len), std::uint8_t(len >> 8),    // LEN
                              std::uint8_t(~len), std::uint8_t(~len >> 8),  // NLEN
                          });
    for (unsigned i = 0; i < len; ++i) out.push_back(next++);
  }
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

// A source that gives at most maxRead bytes a read and fails with EReadError
// once failAt bytes are read.
class Source : public Stream {
 public:
  Source(Bytes bytes, std::size_t maxRead, std::size_t failAt = std::numeric_limits<std::size_t>::max())
      : inner_(std::move(bytes)), maxRead_(maxRead), failAt_(failAt) {}
  std::size_t read(void* buffer, std::size_t n) override {
    if (static_cast<std::size_t>(inner_.position()) >= failAt_) throw EReadError(kReadErrorText);
    const std::size_t left = failAt_ - static_cast<std::size_t>(inner_.position());
    return inner_.read(buffer, std::min({n, maxRead_, left}));
  }
  std::size_t write(const void*, std::size_t) override { return 0; }
  void seek(std::int64_t position) override { inner_.seek(position); }
  std::int64_t position() const override { return inner_.position(); }
  std::int64_t size() const override { return inner_.size(); }

 private:
  MemoryStream inner_;
  std::size_t maxRead_, failAt_;
};

struct Drained {
  Bytes taken;  // what front() handed out, in order
  Front last = Front::Ready;
};

// Takes `bite` bytes at a time from the front, as the inflater does, until
// the end or a refusal.
Drained drain(CheckedInput& input, std::size_t bite) {
  Drained d;
  for (;;) {
    const std::uint8_t* p = nullptr;
    std::size_t size = 0;
    d.last = input.front(p, size);
    if (d.last != Front::Ready) return d;
    const std::size_t n = std::min(size, bite);
    d.taken.insert(d.taken.end(), p, p + n);
    input.take(n);
  }
}

TEST(CheckedInputTest, SoundDataComesOutWholeAndInOrder) {
  // A final empty block, then the trailer's bytes, which nobody judges.
  const Bytes data = storedBlocks(40, 5000, {0x01, 0, 0, 0xff, 0xff, 0xaa, 0xbb});
  // Whole chunks (a thread reads ahead) and short reads (read one at a time).
  for (const std::size_t maxRead : {std::size_t(1) << 20, std::size_t(777)}) {
    for (const std::size_t bite : {std::size_t(3), std::size_t(100000)}) {
      SCOPED_TRACE(testing::Message() << "reads of " << maxRead << ", bites of " << bite);
      Source source(data, maxRead);
      CheckedInput input(source);
      const Drained d = drain(input, bite);
      EXPECT_EQ(d.last, Front::End);
      EXPECT_EQ(d.taken, data);
    }
  }
}

// Everything before the chunk that holds the fault comes out; nothing of that
// chunk or after it does, however far ahead the checker ran.
TEST(CheckedInputTest, NothingOfARefusedChunkOrAfterItComesOut) {
  Bytes data = storedBlocks(30, 4000, {0x07});  // then a final block of the reserved type 3
  const std::size_t faultAt = data.size() - 1;
  ASSERT_GT(faultAt, std::size_t(1) << 16);  // in a chunk that the thread reads
  data.resize(data.size() + 300000, 0);      // more chunks after the faulty one
  const std::size_t chunk = std::size_t(1) << 16;
  for (const std::size_t bite : {std::size_t(1000), std::size_t(1) << 20}) {
    SCOPED_TRACE(bite);
    Source source(data, chunk);
    CheckedInput input(source);
    const Drained d = drain(input, bite);
    EXPECT_EQ(d.last, Front::Refused);
    EXPECT_EQ(d.taken, Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(faultAt / chunk * chunk)));
  }
}

// The bytes read before the failure come out first; the failure itself is
// raised on the caller's thread, and again when asked once more.
TEST(CheckedInputTest, AFailingSourceFailsWhereItsBytesWouldHaveCome) {
  const Bytes data = storedBlocks(60, 5000, {});
  for (const std::size_t failAt : {std::size_t(0), std::size_t(1000), std::size_t(200000)}) {
    SCOPED_TRACE(failAt);
    Source source(data, std::size_t(1) << 16, failAt);
    CheckedInput input(source);
    EXPECT_THROW(drain(input, 4096), EReadError);
    const std::uint8_t* p = nullptr;
    std::size_t size = 0;
    EXPECT_THROW(input.front(p, size), EReadError);
  }
  Source source(data, std::size_t(1) << 16, 200000);
  CheckedInput input(source);
  Bytes taken;
  try {
    for (;;) {
      const std::uint8_t* p = nullptr;
      std::size_t size = 0;
      ASSERT_EQ(input.front(p, size), Front::Ready);
      taken.insert(taken.end(), p, p + size);
      input.take(size);
    }
  } catch (const EReadError&) {
  }
  EXPECT_EQ(taken, Bytes(data.begin(), data.begin() + 200000));
}

TEST(CheckedInputTest, GoesAwayWithChunksNotJudgedOrNotTaken) {
  const Bytes data = storedBlocks(60, 60000, {});
  for (const std::size_t kept : {0, 1, 5}) {
    Source source(data, std::size_t(1) << 16);
    CheckedInput input(source);
    for (std::size_t i = 0; i < kept; ++i) {
      const std::uint8_t* p = nullptr;
      std::size_t size = 0;
      ASSERT_EQ(input.front(p, size), Front::Ready);
      input.take(size);
    }
  }
}

}  // namespace
}  // namespace zdl
