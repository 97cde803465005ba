// Tests of TFldat: the date-and-time part of a stored record, copyTo, PAR.
#include "report/TFldat.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Exception.h"
#include "stream/MemoryStream.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each field is a vaString item: tag 6, one length byte, then the characters. Loading stops after
// the second item and leaves a descendant's bytes unread.
TEST(TFldatTest, SaveWritesTwoStringItemsAndLoadReadsExactlyThem) {
  TFldat f;
  f.Date = u"01.02.10";
  f.Time = u"12:01";
  MemoryStream s;
  f.saveToStream(s);
  const Bytes golden = {
      6, 8, '0', '1', '.', '0', '2', '.', '1', '0',  // Date, vaString
      6, 5, '1', '2', ':', '0', '1',                 // Time, vaString
  };
  EXPECT_EQ(s.bytes(), golden);

  Bytes b = golden;
  b.insert(b.end(), {0xAB, 0xCD});  // raw fields of a descendant
  MemoryStream in(b);
  TFldat back;
  back.loadFromStream(in);
  EXPECT_EQ(back.Date, u"01.02.10");
  EXPECT_EQ(back.Time, u"12:01");
  EXPECT_EQ(in.position(), static_cast<std::int64_t>(golden.size()));
}

TEST(TFldatTest, LoadFailures) {
  // The stream ends inside Date's characters.
  MemoryStream truncated(Bytes{6, 8, '0', '1'});
  TFldat f;
  try {
    f.loadFromStream(truncated);
    FAIL() << "no failure";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream-Lesefehler");
  }
  // Tag 2 stands where a string item is expected.
  MemoryStream wrongType(Bytes{2, 8});
  try {
    f.loadFromStream(wrongType);
    FAIL() << "no failure";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Ungültiger Eigenschaftswert");
  }
}

TEST(TFldatTest, CopyToAndPar) {
  TFldat a;
  a.Date = u"d";
  a.Time = u"t";
  TFldat b;
  a.copyTo(&b);
  EXPECT_EQ(b.Date, u"d");
  EXPECT_EQ(b.Time, u"t");
  // copyTo with a null target does nothing. The base PAR is 0.
  a.copyTo(nullptr);
  EXPECT_EQ(a.PAR(), 0);
}

}  // namespace
}  // namespace zdl
