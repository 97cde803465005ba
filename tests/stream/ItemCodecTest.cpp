// Streamed items: every accepted form reads, the writer picks the right form,
// and bad items fail with the system's texts.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Exception.h"
#include "stream/ItemReader.h"
#include "stream/ItemWriter.h"
#include "stream/MemoryStream.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs fill on a writer over a fresh memory stream and returns exactly the bytes it wrote.
Bytes written(void (*fill)(ItemWriter&)) {
  MemoryStream s;
  ItemWriter w(s);
  fill(w);
  return s.bytes();
}

TEST(ItemWriter, IntegerForms) {
  struct Case { std::int32_t v; Bytes bytes; };
  // The values sit on each side of a width boundary (127/-128 against -129, 32767 against 40000,
  // -32769). A writer that picks a form one size off fails.
  const Case cases[] = {
      {127, {2, 127}},
      {-128, {2, 0x80}},
      {-129, {3, 127, 255}},
      {32767, {3, 0xFF, 0x7F}},
      {40000, {4, 0x40, 0x9C, 0, 0}},
      {-32769, {4, 0xFF, 0x7F, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    MemoryStream s;
    ItemWriter(s).writeInteger(c.v);
    EXPECT_EQ(s.bytes(), c.bytes) << c.v;
    // Reads back from the start. The position check shows the reader consumed exactly the item and
    // nothing past it.
    s.seek(0);
    EXPECT_EQ(ItemReader(s).readInteger(), c.v);
    EXPECT_EQ(s.position(), s.size());
  }
}

TEST(ItemWriter, StringForms) {
  EXPECT_EQ(written([](ItemWriter& w) { w.writeString(u""); }), (Bytes{18, 0, 0, 0, 0}));
  EXPECT_EQ(written([](ItemWriter& w) { w.writeString(u"ab"); }), (Bytes{6, 2, 'a', 'b'}));
  // "ä" is 2 UTF-8 bytes for 1 code unit: not shorter than twice, so UTF-16.
  EXPECT_EQ(written([](ItemWriter& w) { w.writeString(u"ä"); }), (Bytes{18, 1, 0, 0, 0, 0xE4, 0}));
  // "aä": 3 UTF-8 bytes < 4, with a high byte: UTF-8 item.
  EXPECT_EQ(written([](ItemWriter& w) { w.writeString(u"aä"); }),
            (Bytes{20, 3, 0, 0, 0, 'a', 0xC3, 0xA4}));
  // 300 does not fit the short form's single length byte, so the long form carries a 4-byte
  // length. 0x2C + 1 * 256 = 300, and 5 header bytes + 300 one-byte characters give 305.
  const Bytes longText = written([](ItemWriter& w) { w.writeString(UString(300, u'x')); });
  ASSERT_EQ(longText.size(), 305u);
  EXPECT_EQ((Bytes(longText.begin(), longText.begin() + 5)), (Bytes{12, 0x2C, 1, 0, 0}));
}

TEST(ItemReader, EveryStringFormReadsTheSame) {
  const Bytes forms[] = {
      {6, 3, 'a', 'b', 'c'},
      {12, 3, 0, 0, 0, 'a', 'b', 'c'},
      {18, 3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0},
      {20, 3, 0, 0, 0, 'a', 'b', 'c'},
  };
  // All four forms, short, long, UTF-16 and UTF-8, must give the same text and end exactly at the
  // item's end.
  for (const auto& f : forms) {
    MemoryStream s(f);
    EXPECT_EQ(ItemReader(s).readString(), u"abc");
    EXPECT_EQ(s.position(), s.size()) << "reads exactly the item";
  }
  // In the short form, a byte above 127 reads as the code unit of the same value. The same "ä"
  // comes from the two-byte UTF-8 item.
  MemoryStream eight(Bytes{6, 1, 0xE4});
  EXPECT_EQ(ItemReader(eight).readString(), u"ä");
  MemoryStream utf8(Bytes{20, 2, 0, 0, 0, 0xC3, 0xA4});
  EXPECT_EQ(ItemReader(utf8).readString(), u"ä");
}

TEST(ItemReader, FloatForms) {
  struct Case { Bytes bytes; double v; };
  const Case cases[] = {
      {{5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, 1.0},
      {{21, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, 1.5},
      {{19, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -2.0},
      {{2, 0xFF}, -1.0},
      {{3, 0x00, 0x01}, 256.0},
      {{4, 0x40, 0x9C, 0, 0}, 40000.0},
  };
  // Besides the 10-byte form and two 8-byte forms, the integer items with type bytes 2, 3 and 4
  // are also accepted where a float is read.
  for (const auto& c : cases) {
    MemoryStream s(c.bytes);
    EXPECT_EQ(ItemReader(s).readFloat(), c.v);
    EXPECT_EQ(s.position(), s.size());
  }
  MemoryStream s;
  // The writer uses the 11-byte item led by type 5. 0.05 must come back exactly equal, so no
  // precision is lost on the way out and back.
  ItemWriter(s).writeFloat(0.05);
  EXPECT_EQ(s.size(), 11);
  EXPECT_EQ(s.bytes()[0], 5);
  s.seek(0);
  EXPECT_EQ(ItemReader(s).readFloat(), 0.05);
}

struct BadCase {
  const char* what;
  Bytes bytes;
  // Selects which reader method the loop calls; any value other than 0 or 1 reads a float.
  int kind;  // 0 string, 1 integer, 2 float
  const char* className;
  const char* message;
};

TEST(ItemReader, BadItemsFail) {
  const BadCase cases[] = {
      {"string given an integer type", {2, 5}, 0, "EReadError", "Ungültiger Eigenschaftswert"},
      {"integer given a string type", {6, 0}, 1, "EReadError", "Ungültiger Eigenschaftswert"},
      {"integer given an extended", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, "EReadError",
       "Ungültiger Eigenschaftswert"},
      {"float given a string", {18, 0, 0, 0, 0}, 2, "EReadError", "Ungültiger Eigenschaftswert"},
      {"unknown type byte", {0}, 2, "EReadError", "Ungültiger Eigenschaftswert"},
      {"no data at all", {}, 0, "EReadError", "Stream-Lesefehler"},
      {"data ends inside the length", {12, 1, 0}, 0, "EReadError", "Stream-Lesefehler"},
      {"data ends inside the text", {6, 5, 'a'}, 0, "EReadError", "Stream-Lesefehler"},
      {"data ends inside an integer", {4, 1, 2}, 1, "EReadError", "Stream-Lesefehler"},
      {"data ends inside an extended", {5, 1, 2, 3}, 2, "EReadError", "Stream-Lesefehler"},
      {"negative length", {12, 0xFF, 0xFF, 0xFF, 0xFF}, 0, "ERangeError",
       "Fehler bei Bereichsprüfung"},
      {"negative wide length", {18, 0, 0, 0, 0x80}, 0, "ERangeError", "Fehler bei Bereichsprüfung"},
      // 2 GiB announced, 3 bytes present: fails without allocating 2 GiB.
      {"length far beyond the data", {20, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'}, 0, "EReadError",
       "Stream-Lesefehler"},
      {"wide length far beyond the data", {18, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}, 0, "EReadError",
       "Stream-Lesefehler"},
  };
  // Each case needs its own stream and reader, so a failed read leaves no state behind for the
  // next case.
  for (const auto& c : cases) {
    MemoryStream s(c.bytes);
    ItemReader r(s);
    try {
      if (c.kind == 0) r.readString();
      else if (c.kind == 1) r.readInteger();
      else r.readFloat();
      // Reached only if the read returned normally. Exceptions not derived from Exception escape
      // the catch and fail the test.
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.className(), c.className) << c.what;
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
}

}  // namespace
}  // namespace zdl
