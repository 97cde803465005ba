// Tests of the inflating stream: delivery, end of stream and failure points.
#include "stream/InflateStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "stream/MemoryStream.h"
#include "support/TestSupport.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Data that compresses but is not trivially repetitive.
Bytes sampleData(std::size_t n) {
  Bytes b(n);
  std::uint32_t x = 12345;
  for (auto& v : b) {
    x = x * 1103515245u + 12345u;
    v = static_cast<std::uint8_t>((x >> 16) % 7 + 'a');
  }
  return b;
}

// Collects the stream by reading chunk bytes at a time; a read that returns fewer than asked ends
// the loop. If the length is an exact multiple of chunk, one extra read returns 0 and ends it.
Bytes readAll(InflateStream& z, std::size_t chunk) {
  Bytes all, buf(chunk);
  for (;;) {
    const std::size_t got = z.read(buf.data(), chunk);
    all.insert(all.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < chunk) break;
  }
  return all;
}

// Catches only E and returns its text; any other exception passes through and fails the test. When
// f raises nothing, the sentinel text makes the EXPECT_EQ show a clear mismatch.
template <class E>
std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "<no failure>";
}

// Chunk sizes range from single bytes to more than the whole 300000 bytes. At 200001 the second
// read returns the remaining 99999. At 1 << 20 the first read is already short.
TEST(InflateStreamTest, DeliversTheDataInAnyReadSize) {
  const Bytes data = sampleData(300000);
  const Bytes packed = test::zlibCompress(data);
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096},
                            std::size_t{65536}, std::size_t{200001}, std::size_t{1} << 20}) {
    SCOPED_TRACE(chunk);
    MemoryStream src(packed);
    InflateStream z(src);
    EXPECT_EQ(readAll(z, chunk), data);
    // The position counts decoded bytes, not bytes taken from the compressed source.
    EXPECT_EQ(z.position(), static_cast<std::int64_t>(data.size()));
  }
}

// The six steps add up to 170007 bytes, so the last call asks for the remaining 329993 at once.
// readBuffer wants the full count, so any lost or repeated byte either fails or breaks the
// comparison.
TEST(InflateStreamTest, MixedSmallAndLargeReadsKeepTheOrder) {
  const Bytes data = sampleData(500000);
  MemoryStream src(test::zlibCompress(data));
  InflateStream z(src);
  Bytes got(data.size());
  std::size_t at = 0;
  for (std::size_t step : {1, 3, 100000, 1, 70000, 2}) {
    z.readBuffer(got.data() + at, step);
    at += step;
  }
  z.readBuffer(got.data() + at, got.size() - at);
  EXPECT_EQ(got, data);
}

TEST(InflateStreamTest, ReadsAfterTheEndReturnZeroAndTrailingBytesAreIgnored) {
  const Bytes data = sampleData(1000);
  Bytes packed = test::zlibCompress(data);
  // These bytes follow the end of the zlib stream; the read must stop at the stream's end without
  // raising a fault for them.
  packed.insert(packed.end(), {0xde, 0xad, 0xbe, 0xef, 0x00});
  MemoryStream src(packed);
  InflateStream z(src);
  Bytes got(data.size() + 10);
  // A request 10 bytes larger than the data still returns just the data's length.
  EXPECT_EQ(z.read(got.data(), got.size()), data.size());
  EXPECT_EQ(z.read(got.data(), 1), 0u);
  // Once at the end, read reports 0 but readBuffer raises the read error, because it must deliver
  // the exact count.
  EXPECT_EQ(failureOf<EReadError>([&] { z.readBuffer(got.data(), 1); }), "Stream-Lesefehler");
}

TEST(InflateStreamTest, DamageAfterThePartReadIsNotReported) {
  const Bytes data = sampleData(1000);
  Bytes packed = test::zlibCompress(data);
  // This byte lies in the checksum that is checked only after the last data byte, so decoding
  // succeeds until something asks for more.
  packed[packed.size() - 1] ^= 0xff;  // Adler-32 trailer
  MemoryStream src(packed);
  InflateStream z(src);
  Bytes got(data.size());
  z.readBuffer(got.data(), got.size());
  EXPECT_EQ(got, data);
  // Only the read that wants more than was decoded sees the fault.
  EXPECT_EQ(failureOf<EZDecompressionError>([&] { z.read(got.data(), 1); }), "data error");
}

TEST(InflateStreamTest, BytesBeforeAFaultAreDeliveredFirst) {
  // A stored block of 5 bytes that is not final, then a block of reserved type.
  const Bytes packed = {0x78, 0x01,                     // zlib header
                        0x00, 0x05, 0x00, 0xfa, 0xff,   // stored, not final, LEN 5, NLEN
                        'h',  'e',  'l',  'l',  'o',
                        0x07};                          // final block of reserved type 3
  // Both a 1-byte and a 128 KiB request must fail once "hello" has gone. A large buffer must not
  // turn the fault into a short read.
  for (std::size_t big : {std::size_t{1}, std::size_t{1} << 17}) {
    SCOPED_TRACE(big);
    MemoryStream src(packed);
    InflateStream z(src);
    Bytes got(5);
    z.readBuffer(got.data(), 5);
    EXPECT_EQ(std::string(got.begin(), got.end()), "hello");
    Bytes more(big);
    EXPECT_EQ(failureOf<EZDecompressionError>([&] { z.read(more.data(), big); }), "data error");
  }
}

// Each input fails on its first 1-byte read, and the message is zlib's own text.
TEST(InflateStreamTest, CorruptOrForeignDataFailsWithTheInflaterText) {
  Bytes badBlock = test::zlibCompress(sampleData(1000));
  badBlock[2] = 0x07;  // first block: final, reserved type 3
  const std::string text = "plain text, no zlib header";
  const Bytes foreign(text.begin(), text.end());
  const Bytes needsDictionary = {0x78, 0xbb, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00};
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  const Case cases[] = {
      {"corrupt deflate", badBlock, "data error"},
      {"not zlib", foreign, "data error"},
      {"preset dictionary", needsDictionary, "need dictionary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream src(c.bytes);
    InflateStream z(src);
    std::uint8_t b;
    EXPECT_EQ(failureOf<EZDecompressionError>([&] { z.read(&b, 1); }), c.message);
  }
}

TEST(InflateStreamTest, InputThatEndsEarlyGivesAShortReadNotAFault) {
  const Bytes data = sampleData(100000);
  const Bytes packed = test::zlibCompress(data);
  // The cuts cover empty input, one byte, part of the zlib header, the middle of the data, and the
  // trailer.
  for (std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{2}, packed.size() / 2,
                           packed.size() - 1}) {
    SCOPED_TRACE(keep);
    MemoryStream src(Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(keep)));
    InflateStream z(src);
    Bytes got(data.size());
    const std::size_t n = z.read(got.data(), got.size());
    EXPECT_LE(n, data.size());  // a cut in the trailer still yields every data byte
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n), data.begin()));
    // After a cut, the stream acts as if it ended there: read returns 0 and readBuffer fails. No
    // decompression error is raised.
    EXPECT_EQ(z.read(got.data(), 1), 0u);
    EXPECT_EQ(failureOf<EReadError>([&] { z.readBuffer(got.data(), 1); }), "Stream-Lesefehler");
  }
}

TEST(InflateStreamTest, StartsAtTheSourcePositionAndIsForwardOnly) {
  const Bytes data = sampleData(100);
  Bytes packed = {9, 9, 9};
  const Bytes z1 = test::zlibCompress(data);
  packed.insert(packed.end(), z1.begin(), z1.end());
  MemoryStream src(packed);
  // The inflater begins at the source's current position, which skips the three leading 9s.
  src.seek(3);
  InflateStream z(src);
  Bytes got(10);
  z.readBuffer(got.data(), got.size());
  EXPECT_EQ(got, Bytes(data.begin(), data.begin() + 10));
  // Seeking is accepted only to the current decoded position (10 here). Seeking back, writing and
  // asking the size all fail with the same text.
  z.seek(10);  // where it stands: allowed
  const char* invalid = "Invalid stream operation";
  EXPECT_EQ(failureOf<EZDecompressionError>([&] { z.seek(0); }), invalid);
  EXPECT_EQ(failureOf<EZDecompressionError>([&] { z.write(got.data(), 1); }), invalid);
  EXPECT_EQ(failureOf<EZDecompressionError>([&] { (void)z.size(); }), invalid);
}

}  // namespace
}  // namespace zdl
