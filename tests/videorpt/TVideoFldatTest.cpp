// Tests of the pulse records: both stored layouts through their own save
// operations, the 8-bit load of newer records, exact sizes, copyTo and the
// failure of data that ends inside a frame.
#include "videorpt/TVideoFldat.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "runtime/Exception.h"
#include "stream/MemoryStream.h"
#include "support/Failure.h"

namespace zdl {
namespace {

using test::failureOf;

// Pixel n holds (n x 11 + seed x 97) mod limit, for example 97 at pixel 0 for seed 1. A limit of
// 256 keeps every pixel within 8 bits. The element at kFramePixels, past the image, takes the
// carried value.
pbildfeld patternFrame(unsigned seed, unsigned limit, std::uint16_t carried) {
  pbildfeld f = newBildfeld();
  for (std::size_t n = 0; n < kFramePixels; ++n)
    f[n] = static_cast<std::uint16_t>((n * 11 + seed * 97) % limit);
  f[kFramePixels] = carried;
  return f;
}

// Compares only the first count elements.
bool sameValues(const pbildfeld& a, const pbildfeld& b, std::size_t count) {
  for (std::size_t n = 0; n < count; ++n)
    if (a[n] != b[n]) return false;
  return true;
}

// A record of the given class with every stored field set.
template <class R>
std::unique_ptr<R> filledRecord(unsigned limit) {
  auto r = std::make_unique<R>();
  r->Date = u"12.12.26";
  r->Time = u"10:01:00";
  r->data.No = 9;
  r->data.PAR = 1250;
  // All 101 slots, 0 to 100, are filled. FmStr_corr slot 0 gets -1, the value of a record without
  // correction; slot k gets 0.05 x k otherwise.
  for (int k = 0; k <= 100; ++k) {
    r->data.FmStr_corr[k] = k == 0 ? -1.0 : 0.05 * k;
    r->data.FoStr[k] = 100 + k;
    r->data.FmStr[k] = 200 + k;
    r->data.Yield[k] = k / 200.0;
    r->data.NPQ[k] = k / 400.0;
  }
  r->data.FoStrFrame = patternFrame(1, limit, 0xBEEF);
  r->data.FmStrFrame = patternFrame(2, limit, 307);
  return r;
}

// Bytes of the date and time items of filledRecord.
std::int64_t dateTimeBytes() {
  // Measures the date and time items by saving a plain TFldat, so the expected sizes follow that
  // serialiser instead of a fixed count.
  TFldat f;
  f.Date = u"12.12.26";
  f.Time = u"10:01:00";
  MemoryStream s;
  f.saveToStream(s);
  return s.size();
}

// The items No 9 and PAR 1250 (2 + 3 bytes).
constexpr std::int64_t kNoParBytes = 5;
// One float item: type byte and 10 bytes.
constexpr std::int64_t kFloatBytes = 11;

TEST(TVideoFldatTest, NewRecordHasNoCorrectionNoFramesAndTheEtrFactor) {
  TVideoFldat_eSP r;
  EXPECT_EQ(r.PAR(), 0);
  EXPECT_EQ(r.data.No, 0);
  EXPECT_EQ(r.Video_ETR_Korr, 0.42);
  // All 101 slots start with correction -1 and zero parameters.
  for (int k = 0; k <= 100; ++k) {
    EXPECT_EQ(r.data.FmStr_corr[k], -1.0) << k;
    EXPECT_EQ(r.data.FoStr[k] + r.data.Yield[k] + r.data.Inh[k], 0.0) << k;
  }
  EXPECT_EQ(r.data.FoStrFrame, nullptr);
  EXPECT_EQ(r.data.FmStrFrame, nullptr);
  EXPECT_EQ(r.data.maskFrame, nullptr);
}

TEST(TVideoFldatTest, ESPRoundTripSixteenBit) {
  auto r = filledRecord<TVideoFldat_eSP>(1024);
  r->data.FmStrFrame[kFramePixels] = 65535;
  MemoryStream s;
  r->saveToStream(s);
  // Each 16-bit frame takes 614402 bytes: 307201 values of 2 bytes, that is the 640 x 480 = 307200
  // pixels plus the carried value.
  const std::int64_t end = dateTimeBytes() + kNoParBytes + 101 * kFloatBytes + 2 * 614402;
  ASSERT_EQ(s.size(), end);
  // The extra byte after the record shows, through the position check, that loading stops exactly
  // at the record's end.
  s.bytes().push_back(0xAA);

  s.seek(0);
  TVideoFldat_eSP loaded;
  // A mask frame present before loading is dropped by the load.
  loaded.data.maskFrame = newBildfeld();
  loaded.loadFromStream(s);
  EXPECT_EQ(s.position(), end);
  EXPECT_EQ(loaded.Date, u"12.12.26");
  EXPECT_EQ(loaded.Time, u"10:01:00");
  EXPECT_EQ(loaded.data.No, 9);
  EXPECT_EQ(loaded.PAR(), 1250);
  EXPECT_EQ(loaded.data.FmStr_corr, r->data.FmStr_corr);
  EXPECT_EQ(loaded.data.maskFrame, nullptr);
  // The parameters an eSP record does not store stay as they were.
  EXPECT_EQ(loaded.data.FoStr[0], 0.0);
  EXPECT_TRUE(sameValues(loaded.data.FoStrFrame, r->data.FoStrFrame, kFrameStoredValues));
  EXPECT_TRUE(sameValues(loaded.data.FmStrFrame, r->data.FmStrFrame, kFrameStoredValues));
  EXPECT_EQ(loaded.data.FoStrFrame[kFramePixels], 0xBEEF);
  EXPECT_EQ(loaded.data.FmStrFrame[kFramePixels], 65535);
}

TEST(TVideoFldatTest, ESPEightBitLoadWidensAndLeavesValue307200) {
  auto r = filledRecord<TVideoFldat_eSP>(256);
  r->data.FoStrFrame[640 * 100 + 3] = 200;
  MemoryStream s;
  r->saveToStream8(s);
  // An 8-bit frame takes 307201 bytes: one per pixel and one more.
  const std::int64_t end = dateTimeBytes() + kNoParBytes + 101 * kFloatBytes + 2 * 307201;
  ASSERT_EQ(s.size(), end);
  s.bytes().push_back(0xAA);

  s.seek(0);
  TVideoFldat_eSP loaded;
  loaded.data.FoStrFrame = newBildfeld();
  // The buffer already present, with a carried value of its own, must be reused.
  loaded.data.FoStrFrame[kFramePixels] = 4321;
  const pbildfeld before = loaded.data.FoStrFrame;
  loaded.loadFromStream8(s);
  EXPECT_EQ(s.position(), end);
  EXPECT_EQ(loaded.data.No, 9);
  EXPECT_EQ(loaded.data.FmStr_corr, r->data.FmStr_corr);
  // The existing buffer is overwritten in place; the carried value stays.
  EXPECT_EQ(loaded.data.FoStrFrame, before);
  EXPECT_EQ(loaded.data.FoStrFrame[kFramePixels], 4321);
  // The Fm frame is allocated by the load, and its carried value is 0.
  EXPECT_EQ(loaded.data.FmStrFrame[kFramePixels], 0);
  EXPECT_EQ(loaded.data.FoStrFrame[640 * 100 + 3], 200);
  EXPECT_TRUE(sameValues(loaded.data.FoStrFrame, r->data.FoStrFrame, kFramePixels));
  EXPECT_TRUE(sameValues(loaded.data.FmStrFrame, r->data.FmStrFrame, kFramePixels));
}

TEST(TVideoFldatTest, OldRoundTripStoresSixteenSlotsAndEightBitFrames) {
  auto r = filledRecord<TVideoFldat_old>(256);
  MemoryStream s;
  r->saveToStream(s);
  // The old layout stores 64 float items, 16 slots each of FoStr, FmStr, Yield and NPQ, followed
  // by two 8-bit frames.
  const std::int64_t end = dateTimeBytes() + kNoParBytes + 64 * kFloatBytes + 2 * 307201;
  ASSERT_EQ(s.size(), end);
  s.bytes().push_back(0xAA);

  s.seek(0);
  TVideoFldat_old loaded;
  // Preset values show which fields the load writes. FmStr_corr is reset to -1, while slots 16 and
  // 100 keep their values.
  loaded.data.FmStr_corr.fill(0.3);
  loaded.data.FoStr[16] = 77;
  loaded.data.NPQ[100] = 88;
  loaded.loadFromStream(s);
  EXPECT_EQ(s.position(), end);
  EXPECT_EQ(loaded.data.No, 9);
  EXPECT_EQ(loaded.PAR(), 1250);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(loaded.data.FoStr[k], 100 + k);
    EXPECT_EQ(loaded.data.FmStr[k], 200 + k);
    EXPECT_EQ(loaded.data.Yield[k], k / 200.0);
    EXPECT_EQ(loaded.data.NPQ[k], k / 400.0);
  }
  // Slots beyond 15 are not stored and keep their values.
  EXPECT_EQ(loaded.data.FoStr[16], 77);
  EXPECT_EQ(loaded.data.NPQ[100], 88);
  for (int k = 0; k <= 100; ++k) EXPECT_EQ(loaded.data.FmStr_corr[k], -1.0) << k;
  EXPECT_TRUE(sameValues(loaded.data.FoStrFrame, r->data.FoStrFrame, kFramePixels));
  EXPECT_TRUE(sameValues(loaded.data.FmStrFrame, r->data.FmStrFrame, kFramePixels));
  EXPECT_EQ(loaded.data.FoStrFrame[kFramePixels], 0);
}

TEST(TVideoFldatTest, OldSaveFailsAtAValueAbove255AfterTheItems) {
  auto r = filledRecord<TVideoFldat_old>(256);
  r->data.FmStrFrame[0] = 256;
  MemoryStream s;
  EXPECT_EQ(failureOf([&] { r->saveToStream(s); }), "ERangeError: Fehler bei Bereichsprüfung");
  // The stream holds the items and the whole Fo frame but no byte of the Fm frame, although the
  // bad value is the first Fm pixel. That frame is checked before any of its bytes reach the
  // stream.
  EXPECT_EQ(s.size(), dateTimeBytes() + kNoParBytes + 64 * kFloatBytes + 307201);
}

TEST(TVideoFldatTest, ESPEightBitSaveFailsAtAValueAbove255AfterTheItems) {
  auto r = filledRecord<TVideoFldat_eSP>(256);
  r->data.FoStrFrame[kFramePixels - 1] = 256;
  MemoryStream s;
  EXPECT_EQ(failureOf([&] { r->saveToStream8(s); }), "ERangeError: Fehler bei Bereichsprüfung");
  // Here the bad value is the last Fo pixel, and no frame byte is written at all.
  EXPECT_EQ(s.size(), dateTimeBytes() + kNoParBytes + 101 * kFloatBytes);
}

TEST(TVideoFldatTest, ESPEightBitSaveWritesAbsentFramesAsZeros) {
  TVideoFldat_eSP r;
  r.data.No = 9;
  r.data.PAR = 1250;
  r.Date = u"12.12.26";
  r.Time = u"10:01:00";
  MemoryStream s;
  r.saveToStream8(s);
  ASSERT_EQ(s.size(), dateTimeBytes() + kNoParBytes + 101 * kFloatBytes + 2 * 307201);
  // Every byte of both frames is 0.
  for (std::size_t n = s.bytes().size() - 2 * 307201; n < s.bytes().size(); ++n)
    ASSERT_EQ(s.bytes()[n], 0) << n;
  // Writing the zeros allocates no frame.
  EXPECT_EQ(r.data.FoStrFrame, nullptr);
}

TEST(TVideoFldatTest, DataEndingInsideAFrameFailsAtOnce) {
  // The record is the last thing on the stream: no later item would notice.
  enum Layout { ESP16, ESP8, Old };
  struct Case {
    const char* name;
    Layout layout;
    std::size_t cut;  // bytes removed from the end
  };
  // Cutting 614402 bytes from a 16-bit eSP record removes the whole Fm' frame. Cutting 2 x 307201
  // + 3 from an old record removes both frames and the last 3 item bytes.
  const Case cases[] = {
      {"eSP 16-bit, last byte", ESP16, 1},
      {"eSP 16-bit, Fm' frame missing", ESP16, 614402},
      {"eSP 16-bit, inside the F frame", ESP16, 614402 + 1000},
      {"eSP 8-bit, pad byte", ESP8, 1},
      {"old, last pixel and pad byte", Old, 2},
      {"old, inside the items", Old, 2 * 307201 + 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream s;
    if (c.layout == ESP16) filledRecord<TVideoFldat_eSP>(1024)->saveToStream(s);
    else if (c.layout == ESP8) filledRecord<TVideoFldat_eSP>(256)->saveToStream8(s);
    else filledRecord<TVideoFldat_old>(256)->saveToStream(s);
    s.bytes().resize(s.bytes().size() - c.cut);
    s.seek(0);
    TVideoFldat_eSP esp;
    TVideoFldat_old old;
    // Each shortened stream must raise the read error rather than load part of a frame.
    EXPECT_EQ(failureOf([&] {
                if (c.layout == ESP16) esp.loadFromStream(s);
                else if (c.layout == ESP8) esp.loadFromStream8(s);
                else old.loadFromStream(s);
              }),
              "EReadError: Stream-Lesefehler");
  }
}

TEST(TVideoFldatTest, CopyToSharesFramesAndKeepsTheTargetsEtrFactor) {
  auto source = filledRecord<TVideoFldat_eSP>(1024);
  source->setETR_KORR(0.5);
  source->data.Abs[3] = 0.84;
  auto target = std::make_unique<TVideoFldat_old>();
  target->setETR_KORR(0.3);
  target->data.FoStrFrame = newBildfeld();

  source->copyTo(target.get());
  EXPECT_EQ(target->Date, u"12.12.26");
  EXPECT_EQ(target->Time, u"10:01:00");
  EXPECT_EQ(target->data.No, 9);
  EXPECT_EQ(target->PAR(), 1250);
  EXPECT_EQ(target->data.FmStr_corr, source->data.FmStr_corr);
  EXPECT_EQ(target->data.Abs[3], 0.84);
  // copyTo keeps the target's own factor, 0.3, rather than the source's 0.5.
  EXPECT_EQ(target->Video_ETR_Korr, 0.3);
  // The frames are shared, not copied: both records hold the same buffers, and the target's former
  // Fo frame is replaced.
  EXPECT_EQ(target->data.FoStrFrame, source->data.FoStrFrame);
  EXPECT_EQ(target->data.FmStrFrame, source->data.FmStrFrame);

  // Either record may go first; the frames live while one refers to them.
  const std::uint16_t expected = source->data.FmStrFrame[1000];
  source.reset();
  // The shared buffer outlives the source record.
  EXPECT_EQ(target->data.FmStrFrame[1000], expected);
  target.reset();

  TVideoFldat_eSP alone;
  // A null target is ignored.
  alone.copyTo(nullptr);
  TFldat plain;
  EXPECT_EQ(failureOf([&] { alone.copyTo(&plain); }), "EConvertError: Ungültige Typumwandlung");
}

}  // namespace
}  // namespace zdl
