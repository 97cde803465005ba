// Initialisation files read from disk, and their integer conversion.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "platform/LoadIniFile.h"
#include "support/TestSupport.h"

namespace zdl {
namespace {

using test::TempDir;

// Writes the bytes unchanged, so cases can hold byte-order marks and NUL bytes.
void writeText(const std::string& path, const std::string& bytes) {
  test::writeFileBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

struct IntCase {
  const char16_t* text;
  std::int32_t value;
};

TEST(IniStrToInt, ValidInvalidAndEmptyTexts) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  // Valid texts allow leading spaces, a sign, and hex with a $, x, X or 0x prefix. Invalid ones
  // give the value of their leading digits with the sign dropped ("-12abc" gives 12). An
  // overflowing number clamps to the int32 maximum, and bad hex digits give 0.
  const IntCase cases[] = {
      {u"12", 12},          {u"  -7", -7},         {u"+5", 5},
      {u"$1F", 31},         {u"x10", 16},          {u"X10", 16},
      {u"0x10", 16},        {u"0X1f", 31},         {u"-$10", -16},
      {u"-2147483648", kMin},
      // Not valid integers: the leading digits count, sign skipped and not applied.
      {u"", 0},             {u"abc", 0},           {u"12abc", 12},
      {u"-12abc", 12},      {u"  34 ", 34},        {u"1.5", 1},
      {u"$1G", 0},          {u"0x1G", 0},          {u"-", 0},
      {u"99999999999", kMax},
  };
  for (const auto& c : cases)
    EXPECT_EQ(iniStrToInt(c.text), c.value) << toUtf8(c.text);
}

// Sections and keys match in any letter case. Lines end at CRLF, LF or a lone CR. Keys and values
// are trimmed, and a line splits at its first '='. Lines before any section, lines starting with
// ';' and lines without '=' add no keys.
TEST(IniFile, SectionsKeysAndValues) {
  TempDir dir;
  writeText(dir.file("a.ini"),
            "orphan=1\r\n"
            "; comment=9\r\n"
            "[LightCurve]\r\n"
            "  Intens_Step_1 =  16  \r\n"
            "intens_step_1=99\r\n"   // a repeated key: the first counts
            "Empty=\n"
            "no equals sign\r"
            "Length_Step_2=a=b\n"
            "[Other]\n"
            "Intens_Step_1=5\n"
            "[lightcurve]\n"         // a repeated section: the first counts
            "Late=1\n");
  const IniFile ini = loadIniFile(dir.file("a.ini"));
  EXPECT_EQ(ini.readString(u"LightCurve", u"Intens_Step_1", u"d"), u"16");
  EXPECT_EQ(ini.readString(u"LIGHTCURVE", u"INTENS_STEP_1", u"d"), u"16");
  EXPECT_EQ(ini.readString(u"LightCurve", u"Empty", u"d"), u"");
  EXPECT_EQ(ini.readString(u"LightCurve", u"Length_Step_2", u"d"), u"a=b");
  EXPECT_EQ(ini.readString(u"LightCurve", u"no equals sign", u"d"), u"d");
  // "Late" belongs to the repeated [lightcurve] section, which is ignored because the first
  // section counts.
  EXPECT_EQ(ini.readString(u"LightCurve", u"Late", u"d"), u"d");
  EXPECT_EQ(ini.readString(u"LightCurve", u"orphan", u"d"), u"d");
  EXPECT_EQ(ini.readString(u"LightCurve", u"; comment", u"d"), u"d");
  EXPECT_EQ(ini.readString(u"Other", u"Intens_Step_1", u"d"), u"5");
  EXPECT_EQ(ini.readString(u"Missing", u"Intens_Step_1", u"d"), u"d");
  EXPECT_TRUE(ini.sectionExists(u"other"));
  EXPECT_FALSE(ini.sectionExists(u"Missing"));

  EXPECT_EQ(ini.readInteger(u"LightCurve", u"Intens_Step_1", 3), 16);
  // An empty value reads as 0 and not as the default; only a missing key gives the default.
  EXPECT_EQ(ini.readInteger(u"LightCurve", u"Empty", 3), 0);
  EXPECT_EQ(ini.readInteger(u"LightCurve", u"Missing", -3), -3);
}

TEST(IniFile, MissingFileAndDirectoryReadAsEmpty) {
  TempDir dir;
  // A file that does not exist and a path that is a directory both load as an empty file, so every
  // lookup returns its default.
  for (const std::string& path : {dir.file("none.ini"), dir.path()}) {
    const IniFile ini = loadIniFile(path);
    EXPECT_FALSE(ini.sectionExists(u"LightCurve")) << path;
    EXPECT_EQ(ini.readString(u"LightCurve", u"Intens_Step_1", u"1"), u"1") << path;
  }
}

struct EncodingCase {
  const char* name;
  std::string bytes;
};

TEST(IniFile, Encodings) {
  using namespace std::string_literals;
  TempDir dir;
  // The same text in four encodings: a single byte 0xE4 with no mark, UTF-8 with its byte-order
  // mark, and UTF-16 little- and big-endian with their marks. Each must read as U+00E4.
  const EncodingCase cases[] = {
      {"ansi", "[S]\nK=\xE4\n"},
      {"utf-8 with mark", "\xEF\xBB\xBF[S]\nK=\xC3\xA4\n"},
      {"utf-16le", "\xFF\xFE[\0S\0]\0\n\0K\0=\0\xE4\0\n\0"s},
      {"utf-16be", "\xFE\xFF\0[\0S\0]\0\n\0K\0=\0\xE4\0\n"s},
  };
  for (const auto& c : cases) {
    writeText(dir.file("e.ini"), c.bytes);
    EXPECT_EQ(loadIniFile(dir.file("e.ini")).readString(u"S", u"K", u"d"), u"\u00E4") << c.name;
  }
}

}  // namespace
}  // namespace zdl
