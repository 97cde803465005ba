// Tests of the frame-by-frame reader against LoadMeasurement on the same
// files: every frame, every record's items and every failure the same, for
// both record layouts and both frame variants.
#include "filer/MeasurementReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "filer/LoadMeasurement.h"
#include "filer/Preamble.h"
#include "runtime/Exception.h"
#include "stream/ItemWriter.h"
#include "stream/MemoryStream.h"
#include "support/Failure.h"
#include "support/TestSupport.h"
#include "videorpt/FrameIO.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame of pseudo-random values below limit, different for every seed.
pbildfeld noiseFrame(std::uint32_t seed, std::uint16_t limit) {
  // mt19937 with a fixed seed gives the same frame on every run. The modulo keeps every value
  // below limit.
  pbildfeld f = newBildfeld();
  std::mt19937 gen(seed);
  for (std::size_t n = 0; n < kFramePixels; ++n) f[n] = static_cast<std::uint16_t>(gen() % limit);
  return f;
}

// A measurement of the given version with noise frames (16-bit values where
// the layout stores 16 bits, else bytes) and records of PAR 100 i, one
// minute apart.
// anz: the record count the header stores, when not records.
Bytes content(const std::u16string& version, bool wide, int records, int anz = -1) {
  // Same rule as the loader tests: "2.53" and later, compared as text, get eSP records.
  const bool esp = version >= u"2.53";
  MemoryStream s;
  WritePreamble(s, version, u"test");
  TVideoHeader h;
  // A non-negative anz lets the header claim more records than are written.
  h.Anz = anz >= 0 ? anz : records;
  h.set_Comment(u"leaf");
  // Values stay below 1024 for 16-bit frames and below 256 where bytes are stored, so 8-bit
  // storage loses nothing.
  h.FoFrame = noiseFrame(1, wide ? 1024 : 256);
  h.FmFrame = noiseFrame(2, wide ? 1024 : 256);
  h.IRFrame = noiseFrame(3, wide ? 1024 : 256);
  h.RedFrame = noiseFrame(4, wide ? 1024 : 256);
  if (wide) h.saveToStream(s);
  else h.saveToStream8(s);
  // Only eSP records in a wide file carry 16-bit frames. Old records keep 8-bit frames even in
  // 16-bit files.
  const bool wideRecords = esp && wide;
  for (int i = 1; i <= records; ++i) {
    std::unique_ptr<TVideoFldat> r;
    if (esp) r = std::make_unique<TVideoFldat_eSP>();
    else r = std::make_unique<TVideoFldat_old>();
    r->Date = u"12.12.26";
    // Minutes are the single digit i, which holds for up to 9 records.
    r->Time = u"10:0" + std::u16string(1, char16_t(u'0' + i)) + u":00";
    r->data.No = i;
    r->data.PAR = 100 * i;
    r->data.FoStrFrame = noiseFrame(10 + i, wideRecords ? 1024 : 256);
    r->data.FmStrFrame = noiseFrame(20 + i, wideRecords ? 1024 : 256);
    // Narrow eSP records are written item by item, with the base fields, No, PAR, FmStr_corr and
    // then both frames as bytes. FoStr is not written.
    if (!esp || wide) {
      r->saveToStream(s);
    } else {
      r->TFldat::saveToStream(s);
      ItemWriter w(s);
      w.writeInteger(r->data.No);
      w.writeInteger(r->data.PAR);
      for (double v : r->data.FmStr_corr) w.writeFloat(v);
      writeFrame8(s, r->data.FoStrFrame);
      writeFrame8(s, r->data.FmStrFrame);
    }
  }
  return s.bytes();
}

// Compares the first kFramePixels values of the buffer with the frame.
bool samePixels(const std::vector<std::uint16_t>& a, const pbildfeld& b) {
  for (std::size_t n = 0; n < kFramePixels; ++n)
    if (a[n] != b[n]) return false;
  return true;
}

// Expected stored bits of the header frames and of the record frames for each file variant.
struct VariantCase {
  const char* name;
  std::u16string version;
  bool wide;
  int headerBits;
  int recordBits;
};

// old.xzdl shows the split: 16-bit header frames with 8-bit record frames.
const VariantCase kVariants[] = {
    {"new.xzdl", u"2.56", true, 16, 16},
    {"new.zdl", u"2.56", false, 8, 8},
    {"old.xzdl", u"2.52", true, 16, 8},
    {"old.zdl", u"2.52", false, 8, 8},
};

// frameCount is 4 header frames plus 2 per record, so 10 for 3 records. Frames 0..3 are header
// frames, tagged with kind k and record 0. After that the frames come in pairs: i = (k - 4) / 2 +
// 1, so k = 7 is record 2, with F on even k and Fm' on odd k. The reader's record carries the
// items but no FoStr frame, and after the tenth frame next returns false.
TEST(MeasurementReaderTest, HandsOutWhatTheLoaderLoadsFrameByFrame) {
  test::TempDir tmp;
  for (const VariantCase& c : kVariants) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp.file(c.name);
    test::writeFileBytes(path, test::zlibCompress(content(c.version, c.wide, 3)));
    TVideoHeader header;
    TVideoRptSet set;
    ASSERT_TRUE(LoadMeasurement(path, header, set));

    MeasurementReader reader(path);
    EXPECT_EQ(reader.headerFrameBits(), c.headerBits);
    EXPECT_EQ(reader.recordFrameBits(), c.recordBits);
    EXPECT_EQ(reader.frameCount(), 10);
    EXPECT_EQ(reader.header().Anz, 3);
    EXPECT_EQ(reader.header().Comment, u"leaf");
    EXPECT_EQ(reader.record(), nullptr);
    std::vector<std::uint16_t> pixels(kFramePixels);
    const pbildfeld headerFrames[] = {header.FoFrame, header.FmFrame, header.IRFrame,
                                      header.RedFrame};
    FrameTag tag;
    for (int k = 0; k < 10; ++k) {
      SCOPED_TRACE(k);
      ASSERT_TRUE(reader.next(pixels.data(), tag));
      if (k < 4) {
        EXPECT_EQ(static_cast<int>(tag.kind), k);
        EXPECT_EQ(tag.record, 0);
        EXPECT_TRUE(samePixels(pixels, headerFrames[k]));
        continue;
      }
      const int i = (k - 4) / 2 + 1;
      const TVideoFldat* loaded = set.record(i);
      EXPECT_EQ(tag.record, i);
      EXPECT_EQ(tag.kind, k % 2 == 0 ? FrameKind::F : FrameKind::FmPrime);
      ASSERT_NE(reader.record(), nullptr);
      EXPECT_EQ(reader.record()->data.PAR, loaded->data.PAR);
      EXPECT_EQ(reader.record()->Time, loaded->Time);
      EXPECT_EQ(reader.record()->data.FmStr_corr, loaded->data.FmStr_corr);
      EXPECT_EQ(reader.record()->data.FoStrFrame, nullptr);
      EXPECT_TRUE(samePixels(pixels, k % 2 == 0 ? loaded->data.FoStrFrame
                                                 : loaded->data.FmStrFrame));
    }
    EXPECT_FALSE(reader.next(pixels.data(), tag));
    EXPECT_EQ(reader.framesRead(), 10);
  }
}

// Both cuts raise the same failure in the reader as in the loader.
TEST(MeasurementReaderTest, FailsWhereTheLoaderFails) {
  struct Case {
    const char* name;
    std::size_t cut;  // bytes taken off the end of the inflated content
    std::string failure;
  };
  const Case cases[] = {
      {"inside the last frame", 1, "EReadError: Stream-Lesefehler"},
      {"inside the second record's items", 2 * 614402 + 50, "EReadError: Stream-Lesefehler"},
  };
  test::TempDir tmp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes inflated = content(u"2.56", true, 2);
    inflated.resize(inflated.size() - c.cut);
    const std::string path = tmp.file("cut.xzdl");
    test::writeFileBytes(path, test::zlibCompress(inflated));
    TVideoHeader header;
    TVideoRptSet set;
    EXPECT_EQ(test::failureOf([&] { LoadMeasurement(path, header, set); }), c.failure);
    std::vector<std::uint16_t> pixels(kFramePixels);
    FrameTag tag;
    std::int64_t frames = 0;
    // The reader is built inside the failure check, so a throw from its constructor would be
    // caught here too.
    EXPECT_EQ(test::failureOf([&] {
                MeasurementReader reader(path);
                while (reader.next(pixels.data(), tag)) ++frames;
              }),
              c.failure);
    // The first record's frames come through before the failure.
    EXPECT_GE(frames, 6);
  }
  // Five bytes of plain text fail as soon as the reader is built, with a zlib data error.
  const std::string notZlib = tmp.file("text.zdl");
  test::writeFileBytes(notZlib, {'h', 'e', 'l', 'l', 'o'});
  EXPECT_EQ(test::failureOf([&] { MeasurementReader reader(notZlib); }),
            "EZDecompressionError: data error");
  // rfind(prefix, 0) == 0 checks only that the message starts with the class, since the rest
  // depends on the open failure.
  EXPECT_EQ(test::failureOf([&] { MeasurementReader reader(tmp.file("missing.zdl")); })
                .rfind("EFOpenError: ", 0),
            0u);
}

// frameCount is computed in 64 bits: 4 + 2 * 2147483647 = 4294967298. Reading ends with a read
// error after the 6 frames that exist.
TEST(MeasurementReaderTest, HugeRecordCountIsReadOnlyAsFarAsTheDataGoes) {
  // A header that promises 2,147,483,647 records over the data of one.
  test::TempDir tmp;
  const std::string path = tmp.file("bomb.xzdl");
  test::writeFileBytes(path, test::zlibCompress(content(u"2.56", true, 1, 2147483647)));
  MeasurementReader reader(path);
  EXPECT_EQ(reader.frameCount(), 4 + 2 * std::int64_t(2147483647));
  std::vector<std::uint16_t> pixels(kFramePixels);
  FrameTag tag;
  EXPECT_EQ(test::failureOf([&] {
              while (reader.next(pixels.data(), tag)) {
              }
            }),
            "EReadError: Stream-Lesefehler");
  EXPECT_EQ(reader.framesRead(), 6);
}

}  // namespace
}  // namespace zdl
