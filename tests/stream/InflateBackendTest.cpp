// Differential tests of the inflater backends: zlib and ISA-L must deliver the
// same bytes and fail at the same read, on sound, cut and damaged containers.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "stream/CraftedDeflate.h"
#include "stream/InflateStream.h"
#include "stream/MemoryStream.h"
#include "support/TestSupport.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Frame-like data: smooth rows with noise, so that deflate uses dynamic blocks
// of matches and literals, as in measurement files.
Bytes plantLike(std::size_t n, std::uint32_t seed) {
  Bytes b(n);
  std::uint32_t x = seed;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    const std::size_t col = i % 640;
    b[i] = static_cast<std::uint8_t>(60 + (col * 90) / 640 + ((x >> 16) % 9));
    if (i >= 640 && (x >> 8) % 4 == 0) b[i] = b[i - 640];
  }
  return b;
}

// Reads with a mix of item-sized and frame-sized requests until a read comes
// back short or fails; the trace holds what each read gave.
std::string trace(const Bytes& packed, InflateBackend backend) {
  static const std::size_t kPattern[] = {1, 4, 614402, 2, 10, 307201, 1, 65536 + 7, 3, 200000};
  MemoryStream src(packed);
  InflateStream z(src, backend);
  std::ostringstream out;
  Bytes buf(614402);
  for (std::size_t i = 0;; ++i) {
    const std::size_t n = kPattern[i % std::size(kPattern)];
    try {
      const std::size_t got = z.read(buf.data(), n);
      std::uint32_t h = 2166136261u;
      for (std::size_t k = 0; k < got; ++k) h = (h ^ buf[k]) * 16777619u;
      out << got << ':' << h << ' ';
      if (got < n) break;
    } catch (const Exception& e) {
      out << e.className() << ':' << e.what();
      break;
    }
  }
  out << " @" << z.position();
  return out.str();
}

bool haveIsal() { return inflateBackendAvailable(InflateBackend::Isal); }

void expectSame(const Bytes& packed) {
  EXPECT_EQ(trace(packed, InflateBackend::Isal), trace(packed, InflateBackend::Zlib));
}

TEST(InflateBackendTest, DefaultIsIsalWhenBuiltWithIt) {
#ifdef ZDL_HAVE_ISAL
  EXPECT_TRUE(haveIsal());
  EXPECT_EQ(defaultInflateBackend(), InflateBackend::Isal);
#else
  EXPECT_FALSE(haveIsal());
  EXPECT_EQ(defaultInflateBackend(), InflateBackend::Zlib);
#endif
  EXPECT_STREQ(inflateBackendName(InflateBackend::Zlib), "zlib");
  EXPECT_STREQ(inflateBackendName(InflateBackend::Isal), "ISA-L");
}

TEST(InflateBackendTest, SoundContainersAtEveryLevel) {
  if (!haveIsal()) GTEST_SKIP() << "built without ISA-L";
  const Bytes data = plantLike(1500000, 7);
  for (int level : {0, 1, 6, 9}) {
    SCOPED_TRACE(level);
    const Bytes packed = test::zlibCompress(data, level);
    expectSame(packed);
    MemoryStream src(packed);
    InflateStream z(src, InflateBackend::Isal);
    Bytes got(data.size());
    z.readBuffer(got.data(), got.size());
    EXPECT_EQ(got, data);
    EXPECT_EQ(z.backend(), InflateBackend::Isal);  // no hand-over on sound data
  }
}

TEST(InflateBackendTest, CutAnywhere) {
  if (!haveIsal()) GTEST_SKIP() << "built without ISA-L";
  const Bytes packed = test::zlibCompress(plantLike(1300000, 3));
  std::vector<std::size_t> cuts = {0, 1, 2, 3, 7, 100};
  for (std::size_t k = 1; k < 40; ++k) cuts.push_back(packed.size() * k / 40);
  for (std::size_t back = 1; back <= 9; ++back) cuts.push_back(packed.size() - back);
  for (std::size_t cut : cuts) {
    SCOPED_TRACE(cut);
    expectSame(Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut)));
  }
}

TEST(InflateBackendTest, FlippedBits) {
  if (!haveIsal()) GTEST_SKIP() << "built without ISA-L";
  const Bytes packed = test::zlibCompress(plantLike(900000, 11));
  std::mt19937 rng(2026);
  for (int round = 0; round < 150; ++round) {
    Bytes damaged = packed;
    // Half of the damage lands near the start, where block headers sit thickest.
    const std::size_t span = round % 2 ? damaged.size() : std::min<std::size_t>(4096, damaged.size());
    const std::size_t at = rng() % span;
    damaged[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
    SCOPED_TRACE(at);
    expectSame(damaged);
  }
}

TEST(InflateBackendTest, TrailerAndTrailingBytes) {
  if (!haveIsal()) GTEST_SKIP() << "built without ISA-L";
  const Bytes packed = test::zlibCompress(plantLike(700000, 5));
  for (std::size_t back = 1; back <= 4; ++back) {
    SCOPED_TRACE(back);
    Bytes damaged = packed;
    damaged[damaged.size() - back] ^= 0x40;  // Adler-32
    expectSame(damaged);
  }
  Bytes trailing = packed;
  trailing.insert(trailing.end(), {0xde, 0xad, 0xbe, 0xef});
  expectSame(trailing);
}

TEST(InflateBackendTest, HeadersAsZlibJudgesThem) {
  if (!haveIsal()) GTEST_SKIP() << "built without ISA-L";
  const Bytes body = test::zlibCompress(plantLike(5000, 1));
  struct Case {
    const char* name;
    std::uint8_t cmf, flg;
  };
  const Case cases[] = {
      {"default", 0x78, 0x9c},
      {"check value off", 0x78, 0x9d},
      {"method 7", 0x77, 0x09},
      {"256-byte window", 0x08, 0x1d},
      {"64 KiB window", 0x88, 0x1c},
      {"preset dictionary", 0x78, 0xbb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ((c.cmf * 256 + c.flg) % 31 == 0, std::string(c.name) != "check value off");
    Bytes packed = body;
    packed[0] = c.cmf;
    packed[1] = c.flg;
    expectSame(packed);
    expectSame(Bytes(packed.begin(), packed.begin() + 1));
    expectSame(Bytes(packed.begin(), packed.begin() + 4));
  }
  expectSame(Bytes{});
}

// A dynamic block whose literal/length code is incomplete (lengths 1 and 2
// only, Kraft sum 3/4): zlib refuses it at the block header; ISA-L alone would
// decode the five bytes and meet a matching Adler-32.
TEST(InflateBackendTest, IncompleteLiteralCodeAsZlibJudgesIt) {
  if (!haveIsal()) GTEST_SKIP() << "built without ISA-L";
  const Bytes packed = {
      0x78, 0x01,                                      // zlib header
      0x05, 0xc0, 0x01, 0x09, 0x00, 0x00, 0x00,        // final dynamic block, 257 + 1 codes:
      0x80, 0xa0, 0xad, 0xfe, 0x3f, 0x91,              //   'a' length 1, end length 2, dist 0 length 1;
      0x20,                                            //   'a' x 5, end of block (bits run across bytes)
      0x05, 0xb4, 0x01, 0xe6,                          // Adler-32 of "aaaaa"
  };
  EXPECT_EQ(trace(packed, InflateBackend::Zlib), "EZDecompressionError:data error @0");
  expectSame(packed);
}

// Sound, non-final blocks (a sync flush ends them on a byte boundary) and
// what they decode to: put before a crafted block, they move it past the
// first input chunk and past the window's first 32 KiB.
struct Prefix {
  Bytes deflate, data;
};

const Prefix& soundPrefix() {
  static const Prefix prefix = [] {
    Prefix p;
    p.data = plantLike(200000, 13);
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    p.deflate.resize(deflateBound(&z, static_cast<uLong>(p.data.size())) + 64);
    z.next_in = p.data.data();
    z.avail_in = static_cast<uInt>(p.data.size());
    z.next_out = p.deflate.data();
    z.avail_out = static_cast<uInt>(p.deflate.size());
    deflate(&z, Z_SYNC_FLUSH);
    p.deflate.resize(p.deflate.size() - z.avail_out);
    deflateEnd(&z);
    return p;
  }();
  return prefix;
}

// One stream for each way zlib refuses deflate data (and for the look-alikes
// it accepts), alone and after sound blocks, whole and cut anywhere in the
// crafted part: ISA-L gives what zlib gives, read by read.
TEST(InflateBackendTest, CraftedStreamsAsZlibJudgesThem) {
  if (!haveIsal()) GTEST_SKIP() << "built without ISA-L";
  const Prefix& prefix = soundPrefix();
  ASSERT_GT(prefix.deflate.size(), std::size_t(1) << 16);
  for (const auto& c : test::craftedCases()) {
    for (const bool prefixed : {false, true}) {
      SCOPED_TRACE(c.name + (prefixed ? " (after sound blocks)" : ""));
      const Bytes packed = prefixed ? test::craftedContainer(c, prefix.deflate, prefix.data)
                                    : test::craftedContainer(c);
      const std::string z = trace(packed, InflateBackend::Zlib);
      const bool refused = c.refused && !(prefixed && c.atStartOnly);
      EXPECT_EQ(z.find("EZDecompressionError:data error") != std::string::npos, refused) << z;
      EXPECT_EQ(trace(packed, InflateBackend::Isal), z);
      // Cuts in the crafted blocks' last 96 bytes (all of most of them): every
      // one alone, every fifth after the sound blocks.
      const std::size_t from =
          std::max(prefixed ? prefix.deflate.size() + 2 : 0, packed.size() - std::min<std::size_t>(packed.size(), 96));
      for (std::size_t cut = from; cut < packed.size(); cut += prefixed ? 5 : 1) {
        SCOPED_TRACE(cut);
        expectSame(Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut)));
      }
    }
  }
}

TEST(InflateBackendTest, HandOverKeepsTheMessagesOfZlib) {
  if (!haveIsal()) GTEST_SKIP() << "built without ISA-L";
  Bytes packed = test::zlibCompress(plantLike(700000, 9));
  packed[packed.size() - 1] ^= 1;
  MemoryStream src(packed);
  InflateStream z(src, InflateBackend::Isal);
  Bytes got(700000);
  z.readBuffer(got.data(), got.size());
  std::uint8_t b;
  try {
    z.read(&b, 1);
    ADD_FAILURE() << "no failure";
  } catch (const EZDecompressionError& e) {
    EXPECT_STREQ(e.what(), "data error");
  }
  EXPECT_EQ(z.backend(), InflateBackend::Zlib);
}

}  // namespace
}  // namespace zdl
