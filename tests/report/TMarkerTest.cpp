// Tests of TMarker: construction and loading of position and text.
#include "report/TMarker.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Exception.h"
#include "stream/ItemWriter.h"
#include "stream/MemoryStream.h"

namespace zdl {
namespace {

// Construction alone sets the position and text, with no stream involved.
TEST(TMarkerTest, ConstructionKeepsPositionAndText) {
  const TMarker m(2.5, u"Licht an");
  EXPECT_EQ(m.getPosition(), 2.5);
  EXPECT_EQ(m.getText(), u"Licht an");
}

// The extra 0x77 byte after the two items must stay unread; the final position check shows the
// load stops right after the string item.
TEST(TMarkerTest, LoadReadsAFloatAndAStringItemOnly) {
  MemoryStream s;
  ItemWriter w(s);
  w.writeFloat(-12.25);
  w.writeString(u"Pulse \u00e4");
  const auto end = s.position();
  s.bytes().push_back(0x77);
  s.seek(0);
  TMarker m(0, u"");
  m.loadFromStream(s);
  EXPECT_EQ(m.Position, -12.25);
  EXPECT_EQ(m.Text, u"Pulse \u00e4");
  EXPECT_EQ(s.position(), end);
}

// In these bytes, 2 starts a one-byte integer item and 6 a short string with a length byte. An
// integer where the position belongs is widened to 7.0. A string in that place raises EReadError.
TEST(TMarkerTest, LoadAcceptsIntegerPositionsAndRejectsStrings) {
  MemoryStream ints(std::vector<std::uint8_t>{2, 7, 6, 1, 'x'});
  TMarker m(0, u"");
  m.loadFromStream(ints);
  EXPECT_EQ(m.Position, 7.0);
  EXPECT_EQ(m.Text, u"x");
  MemoryStream bad(std::vector<std::uint8_t>{6, 1, 'x'});
  EXPECT_THROW(m.loadFromStream(bad), EReadError);
}

}  // namespace
}  // namespace zdl
