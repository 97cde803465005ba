// Tests of the preamble: magic, version number, extra strings, failures.
#include "filer/Preamble.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "stream/InflateStream.h"
#include "stream/ItemWriter.h"
#include "stream/MemoryStream.h"
#include "support/TestSupport.h"
#include "support/Failure.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The four string item forms the preamble reader must accept.
enum class Form { String, LString, WString, Utf8String };

// Appends v as four little-endian bytes.
void appendLE32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One string item of ASCII text in the given form.
void appendString(Bytes& b, const std::string& text, Form form) {
  // Each form has a tag byte and a length. A short string has a one-byte length. The long, wide
  // and UTF-8 forms have a 32-bit length. The wide form writes each ASCII character as a low byte
  // then 0, and returns early because the text is already appended.
  switch (form) {
    case Form::String:
      b.push_back(6);
      // The length is cut to one byte, which is enough for the short texts used here.
      b.push_back(static_cast<std::uint8_t>(text.size()));
      break;
    case Form::LString:
      b.push_back(12);
      appendLE32(b, static_cast<std::uint32_t>(text.size()));
      break;
    case Form::WString:
      b.push_back(18);
      appendLE32(b, static_cast<std::uint32_t>(text.size()));
      for (char c : text) b.insert(b.end(), {static_cast<std::uint8_t>(c), 0});
      return;
    case Form::Utf8String:
      b.push_back(20);
      appendLE32(b, static_cast<std::uint32_t>(text.size()));
      break;
  }
  b.insert(b.end(), text.begin(), text.end());
}

// Concatenates one item per string, all in the same form.
Bytes preamble(const std::vector<std::string>& strings, Form form = Form::String) {
  Bytes b;
  for (const auto& s : strings) appendString(b, s, form);
  return b;
}

// Runs f and returns "<class>: <message>", or "" when nothing was raised.
using test::failureOf;

// A byte placed right after the preamble to check where reading stopped.
constexpr std::uint8_t kMarker = 0x99;

// The first, third and fourth characters are joined and parsed as an integer: "2x53" gives "253",
// " .52" gives 52, and "$.FF" gives "$FF", which parses as 255. Fewer than four characters raise a
// range error. A non-number raises a convert error that quotes the joined text.
TEST(PreambleTest, VersionNumberJoinsCharactersOneThreeAndFour) {
  struct Case {
    const char* text;
    std::int32_t number;
    const char* failure;
  };
  const Case cases[] = {
      {"2.53", 253, ""},
      {"2.52", 252, ""},
      {"2x53", 253, ""},  // position 2 is not looked at
      {"2.53 beta", 253, ""},
      {" .52", 52, ""},  // leading blank
      {"-.12", -12, ""},
      {"$.FF", 255, ""},
      {"2.5", 0, "ERangeError: Fehler bei Bereichsprüfung"},
      {"", 0, "ERangeError: Fehler bei Bereichsprüfung"},
      {"2.x3", 0, "EConvertError: '2x3' ist kein gültiger Integerwert"},
      {"a.bc", 0, "EConvertError: 'abc' ist kein gültiger Integerwert"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::int32_t v = 0;
    EXPECT_EQ(failureOf([&] { v = VersionNumber(ascii(c.text)); }), c.failure);
    // The number is only compared when no failure is expected.
    if (!*c.failure) {
      EXPECT_EQ(v, c.number);
    }
  }
}

// From 2.53 on, two extra strings follow the version, while 2.52 has none. In every form the
// stream must stop on the marker, one byte before the end.
TEST(PreambleTest, EveryStringFormReadsTheSameAndLeavesTheStreamOnTheHeader) {
  struct Case {
    std::vector<std::string> strings;
    std::int32_t version;
  };
  const Case cases[] = {
      {{"Verdolumen", "2.52"}, 252},
      {{"Verdolumen", "2.53", "", ""}, 253},
      {{"Verdolumen", "2.56", "first", "second"}, 256},
  };
  for (Form form : {Form::String, Form::LString, Form::WString, Form::Utf8String}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "form " << int(form) << " version " << c.version);
      Bytes b = preamble(c.strings, form);
      b.push_back(kMarker);
      MemoryStream s(b);
      EXPECT_EQ(ReadPreamble(s), c.version);
      EXPECT_EQ(s.position(), static_cast<std::int64_t>(b.size() - 1));
    }
  }
}

// Through the inflating stream, ReadPreamble must consume no byte past its last string, so the
// next byte read is the marker. One extra string holds non-ASCII text.
TEST(PreambleTest, ReadsExactlyThePreambleFromTheInflatingStream) {
  MemoryStream plain;
  ItemWriter w(plain);
  w.writeString(u"Verdolumen");
  w.writeString(u"2.53");
  w.writeString(u"");
  w.writeString(u"Kommentar äöü");
  const std::uint8_t marker = kMarker;
  plain.write(&marker, 1);
  MemoryStream packed(test::zlibCompress(plain.bytes()));
  InflateStream z(packed);
  EXPECT_EQ(ReadPreamble(z), 253);
  std::uint8_t next = 0;
  z.readBuffer(&next, 1);
  EXPECT_EQ(next, kMarker);
}

TEST(PreambleTest, RefusesWrongMagicUnknownVersionAndBrokenItems) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* failure;
  };
  // A non-string item where the magic string is expected.
  Bytes intMagic = {2, 5};
  // A long-string length of 0xffffffff, which raises a range error.
  Bytes negative = preamble({"Verdolumen"});
  negative.push_back(12);
  appendLE32(negative, 0xffffffffu);
  // A length of 0x7fffffff with only four bytes behind it runs past the data.
  Bytes huge = preamble({"Verdolumen"});
  huge.push_back(12);
  appendLE32(huge, 0x7fffffffu);
  huge.insert(huge.end(), {'2', '.', '5', '3'});
  const Case cases[] = {
      {"lower case", preamble({"verdolumen", "2.52"}), "EwrongFileTyp: No Verdolumen file."},
      {"upper case", preamble({"VERDOLUMEN", "2.52"}), "EwrongFileTyp: No Verdolumen file."},
      {"one letter", preamble({"VerdolumeN", "2.52"}), "EwrongFileTyp: No Verdolumen file."},
      {"trailing blank", preamble({"Verdolumen ", "2.52"}), "EwrongFileTyp: No Verdolumen file."},
      {"2.57", preamble({"Verdolumen", "2.57", "", ""}), "EwrongFileTyp: File version unknown."},
      {"3.00", preamble({"Verdolumen", "3.00"}), "EwrongFileTyp: File version unknown."},
      {"short version", preamble({"Verdolumen", "2.5"}), "ERangeError: Fehler bei Bereichsprüfung"},
      {"not an integer", preamble({"Verdolumen", "2.5a"}),
       "EConvertError: '25a' ist kein gültiger Integerwert"},
      {"integer item as magic", intMagic, "EReadError: Ungültiger Eigenschaftswert"},
      {"negative length", negative, "ERangeError: Fehler bei Bereichsprüfung"},
      {"length beyond the data", huge, "EReadError: Stream-Lesefehler"},
      {"empty", {}, "EReadError: Stream-Lesefehler"},
      {"ends inside an item", Bytes{6, 10, 'V', 'e', 'r'}, "EReadError: Stream-Lesefehler"},
      {"extra strings missing", preamble({"Verdolumen", "2.53", ""}),
       "EReadError: Stream-Lesefehler"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream s(c.bytes);
    EXPECT_EQ(failureOf([&] { ReadPreamble(s); }), c.failure);
  }
}

}  // namespace
}  // namespace zdl
