// Values from a file never allocate ahead of the data that justifies them:
// huge string lengths and a huge record count over a compression bomb fail
// with "Stream-Lesefehler" at the end of the data, holding only what was read.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filer/LoadMeasurement.h"
#include "filer/Preamble.h"
#include "runtime/Exception.h"
#include "stream/InflateStream.h"
#include "stream/ItemReader.h"
#include "stream/MemoryStream.h"
#include "support/TestSupport.h"
#include "videorpt/TVideoFldat.h"
#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"

namespace zdl {
namespace {

constexpr std::int32_t kHugeAnz = std::numeric_limits<std::int32_t>::max();

struct LengthCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

// String items whose length field promises far more than follows.
const LengthCase kHugeLengths[] = {
    {"vaLString", {12, 0xff, 0xff, 0xff, 0x7f, 'a', 'b', 'c'}},
    {"vaWString", {18, 0xff, 0xff, 0xff, 0x7f, 'a', 0}},
    {"vaUTF8String", {20, 0xff, 0xff, 0xff, 0x7f, 0xc3, 0xa4}},
    {"vaString", {6, 0xff, 'x'}},
};

TEST(ResourceBounds, HugeStringLengthFailsAtTheEndOfTheData) {
  for (const auto& c : kHugeLengths) {
    SCOPED_TRACE(c.name);
    MemoryStream s(c.bytes);
    ItemReader reader(s);
    try {
      reader.readString();
      ADD_FAILURE() << "no failure";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Stream-Lesefehler");
    }
  }
}

struct BombCase {
  const char* name;
  const char* version;
  bool sixteenBit;  // frame variant of the header (and of eSP records)
  int records;      // complete records in the data
};

const BombCase kBombs[] = {
    {"old records, 8-bit header", "2.52", false, 3},
    {"old records, 16-bit header", "2.52", true, 2},
    {"eSP records, 8-bit", "2.53", false, 3},
    {"eSP records, 16-bit", "2.56", true, 2},
    {"no records", "2.56", false, 0},
};

// A measurement whose header says kHugeAnz records and whose data holds
// c.records complete records of zero frames, zlib-compressed.
std::vector<std::uint8_t> bomb(const BombCase& c, std::size_t* inflatedSize) {
  MemoryStream out;
  WritePreamble(out, fromUtf8(c.version), u"");
  TVideoHeader header;
  header.Anz = kHugeAnz;
  if (c.sixteenBit) header.saveToStream(out);
  else header.saveToStream8(out);
  const bool old = std::string(c.version) == "2.52";
  for (int r = 0; r < c.records; ++r) {
    // Frames absent: each is written as zeros.
    TVideoFldat_old oldRecord;
    TVideoFldat_eSP espRecord;
    TVideoFldat& rec = old ? static_cast<TVideoFldat&>(oldRecord) : espRecord;
    rec.Date = u"12.12.26";
    rec.Time = u"10:00:00";
    rec.data.No = r + 1;
    rec.data.PAR = 100;
    if (!old && !c.sixteenBit) espRecord.saveToStream8(out);
    else rec.saveToStream(out);
  }
  *inflatedSize = out.bytes().size();
  return test::zlibCompress(out.bytes(), 9);
}

TEST(ResourceBounds, CompressionBombWithHugeAnzHoldsOnlyTheRecordsRead) {
  for (const auto& c : kBombs) {
    SCOPED_TRACE(c.name);
    std::size_t inflatedSize = 0;
    MemoryStream container(bomb(c, &inflatedSize));
    // The point of a bomb: far more inflated data than container bytes.
    EXPECT_GT(inflatedSize, 100 * container.bytes().size());
    InflateStream inflated(container);
    TVideoHeader header;
    TVideoRptSet set;
    try {
      loadMeasurementStream(inflated, c.sixteenBit, header, set);
      ADD_FAILURE() << "no failure";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Stream-Lesefehler");
    }
    EXPECT_EQ(inflated.position(), static_cast<std::int64_t>(inflatedSize));
    EXPECT_EQ(set.Anzahl(), c.records);
    EXPECT_EQ(header.Anz, c.records);
    EXPECT_EQ(set.Fl.size(), static_cast<std::size_t>(TFRptSet::kGrowth));
    for (int i = 1; i <= c.records; ++i) {
      const auto* rec = dynamic_cast<const TVideoFldat*>(set.get_Fldata(i));
      ASSERT_NE(rec, nullptr);
      EXPECT_EQ(rec->data.No, i);
      EXPECT_TRUE(rec->data.FoStrFrame && rec->data.FmStrFrame);
    }
  }
}

}  // namespace
}  // namespace zdl
