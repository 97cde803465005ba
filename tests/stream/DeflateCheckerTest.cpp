// The deflate checker on its own: the crafted streams, whole and byte by
// byte, and sound streams of every kind of block in pieces of any size.
#include "stream/DeflateChecker.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "stream/CraftedDeflate.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Verdict = DeflateChecker::Verdict;

// Raw deflate data of bytes, with the given level and strategy.
Bytes rawDeflate(const Bytes& data, int level, int strategy) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy);
  Bytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 64);
  z.next_in = const_cast<Bytes::value_type*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

Bytes sample(std::size_t n) {
  Bytes b(n);
  std::uint32_t x = 5;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = static_cast<std::uint8_t>(i % 640 / 8 + (x >> 16) % 6);
    if (i >= 640 && (x >> 9) % 3 == 0) b[i] = b[i - 640];
  }
  return b;
}

// The verdict after feeding data in pieces of the sizes given (cycled), and
// whether any verdict before the last piece was already final.
Verdict feedInPieces(const Bytes& data, const std::vector<std::size_t>& sizes, bool& earlyEnd) {
  DeflateChecker k;
  Verdict v = Verdict::Open;
  earlyEnd = false;
  std::size_t at = 0;
  for (std::size_t i = 0; at < data.size(); ++i) {
    const std::size_t n = std::min(sizes[i % sizes.size()], data.size() - at);
    v = k.feed(data.data() + at, n);
    at += n;
    if (v == Verdict::End && at < data.size()) earlyEnd = true;
  }
  return v;
}

TEST(DeflateCheckerTest, CraftedStreamsWholeAndByteByByte) {
  for (const auto& c : test::craftedCases()) {
    SCOPED_TRACE(c.name);
    const Bytes d = test::craftedDeflate(c);
    // The trailer is not the checker's business.
    const Verdict expected = c.refused && c.adlerFlip == 0 ? Verdict::Fault : Verdict::End;
    DeflateChecker whole;
    EXPECT_EQ(whole.feed(d.data(), d.size()), expected);
    DeflateChecker bytewise;
    for (std::size_t i = 0; i < d.size(); ++i) {
      const Verdict v = bytewise.feed(&d[i], 1);
      if (expected == Verdict::End) {
        ASSERT_NE(v, Verdict::Fault) << "at byte " << i;
      }
    }
    EXPECT_EQ(bytewise.verdict(), expected);
  }
}

TEST(DeflateCheckerTest, SoundStreamsInPiecesOfAnySize) {
  const Bytes data = sample(400000);
  struct Kind {
    const char* name;
    int level, strategy;
  };
  const Kind kinds[] = {
      {"stored", 0, Z_DEFAULT_STRATEGY},   {"fast", 1, Z_DEFAULT_STRATEGY},
      {"default", 6, Z_DEFAULT_STRATEGY},  {"best", 9, Z_DEFAULT_STRATEGY},
      {"fixed codes", 6, Z_FIXED},         {"Huffman only", 6, Z_HUFFMAN_ONLY},
      {"run lengths", 6, Z_RLE},
  };
  const std::vector<std::vector<std::size_t>> pieces = {
      {1}, {7, 300, 65536, 3}, {65536}, {1 << 20}, {13, 1, 4096, 2, 999}};
  for (const Kind& kind : kinds) {
    const Bytes d = rawDeflate(data, kind.level, kind.strategy);
    for (const auto& sizes : pieces) {
      if (sizes[0] == 1 && d.size() > 200000) continue;  // byte by byte on the smaller ones
      SCOPED_TRACE(std::string(kind.name) + ", first piece " + std::to_string(sizes[0]));
      bool earlyEnd = false;
      EXPECT_EQ(feedInPieces(d, sizes, earlyEnd), Verdict::End);
      EXPECT_FALSE(earlyEnd);
    }
  }
}

TEST(DeflateCheckerTest, BytesAfterTheFinalBlockAreNotJudged) {
  Bytes d = rawDeflate(sample(50000), 6, Z_DEFAULT_STRATEGY);
  d.insert(d.end(), {0xff, 0xff, 0xff, 0xff, 0xee});  // a reserved block type, were it judged
  DeflateChecker k;
  EXPECT_EQ(k.feed(d.data(), d.size()), Verdict::End);
  EXPECT_EQ(k.feed(d.data(), 1), Verdict::End);
}

TEST(DeflateCheckerTest, AFaultStays) {
  const Bytes bad = {0x07};  // final block of the reserved type 3
  const Bytes sound = rawDeflate(sample(1000), 6, Z_DEFAULT_STRATEGY);
  DeflateChecker k;
  EXPECT_EQ(k.feed(bad.data(), bad.size()), Verdict::Fault);
  EXPECT_EQ(k.feed(sound.data(), sound.size()), Verdict::Fault);
  EXPECT_EQ(k.verdict(), Verdict::Fault);
}

TEST(DeflateCheckerTest, NothingFedIsOpen) {
  DeflateChecker k;
  EXPECT_EQ(k.verdict(), Verdict::Open);
  EXPECT_EQ(k.feed(nullptr, 0), Verdict::Open);
}

}  // namespace
}  // namespace zdl
