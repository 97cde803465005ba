// Tests of LoadMeasurement on files made with the model's own writers: the
// variant chosen by the extension, both record layouts, numbering, failures
// part-way through, trailing data and missing files.
#include "filer/LoadMeasurement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "filer/Preamble.h"
#include "runtime/Exception.h"
#include "stream/ItemWriter.h"
#include "stream/MemoryStream.h"
#include "support/TestSupport.h"
#include "support/Failure.h"

namespace zdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::failureOf;

// Fills every one of the kFramePixels pixels of a new frame with v.
pbildfeld uniformFrame(std::uint16_t v) {
  pbildfeld f = newBildfeld();
  for (std::size_t n = 0; n < kFramePixels; ++n) f[n] = v;
  return f;
}

// The inflated content of a measurement: preamble, header with uniform
// frames 1..4 (times scale) and records whose F frame holds 10 + i and Fm'
// frame 20 + i (record i from 1), stored No 9. wide: 16-bit frames where the
// layout has them.
Bytes content(const std::u16string& version, bool wide, int records,
              std::uint16_t scale = 1) {
  // The version strings are compared as text, so "2.53" and later versions get eSP records and
  // "2.52" gets old-layout records.
  const bool esp = version >= u"2.53";
  MemoryStream s;
  WritePreamble(s, version, u"test");
  TVideoHeader h;
  h.Anz = records;
  h.set_Comment(u"leaf");
  h.FoFrame = uniformFrame(1 * scale);
  h.FmFrame = uniformFrame(2 * scale);
  h.IRFrame = uniformFrame(3 * scale);
  h.RedFrame = uniformFrame(4 * scale);
  // wide picks the 16-bit header frames, and saveToStream8 stores them as bytes.
  if (wide) h.saveToStream(s);
  else h.saveToStream8(s);
  for (int i = 1; i <= records; ++i) {
    std::unique_ptr<TVideoFldat> r;
    if (esp) r = std::make_unique<TVideoFldat_eSP>();
    else r = std::make_unique<TVideoFldat_old>();
    r->Date = u"12.12.26";
    r->Time = u"10:00:00";
    // Every record is stored as No 9. The loader test below expects 1, 2, 3, so the stored number
    // is not the one kept.
    r->data.No = 9;
    r->data.PAR = 100 * i;
    r->data.FoStr[0] = 40.0 + i;
    if (esp) r->data.FmStr_corr[0] = 0.0;
    r->data.FoStrFrame = uniformFrame(static_cast<std::uint16_t>(10 + i));
    r->data.FmStrFrame = uniformFrame(static_cast<std::uint16_t>(20 + i));
    // Only eSP records in a narrow file are written with 8-bit frames. Old records always go
    // through saveToStream.
    if (esp && !wide) static_cast<TVideoFldat_eSP&>(*r).saveToStream8(s);
    else r->saveToStream(s);
  }
  return s.bytes();
}

// Measurement files on disk hold the zlib-compressed content.
void writeMeasurement(const std::string& path, const Bytes& inflated) {
  test::writeFileBytes(path, test::zlibCompress(inflated));
}

// A null frame never counts as uniform.
bool isUniform(const pbildfeld& f, std::uint16_t v) {
  if (!f) return false;
  for (std::size_t n = 0; n < kFramePixels; ++n)
    if (f[n] != v) return false;
  return true;
}

// The same bytes are stored under each name. Only ".xzdl", in any letter case, reads 16-bit
// frames. ".zdl" and ".bzdl" read bytes. With no records the set stays empty.
TEST(LoadMeasurementTest, ExtensionChoosesTheFrameVariantOfTheSameContent) {
  test::TempDir tmp;
  // Header frames of 0x0203: 16-bit they are 0x0203, read as bytes they
  // alternate 3 and 2.
  const Bytes inflated = content(u"2.56", true, 0, 0x0203);
  for (const char* name : {"a.xzdl", "A.XZDL", "b.XzDl", "a.zdl", "a.ZDL", "x.bzdl"}) {
    SCOPED_TRACE(name);
    const std::string path = tmp.file(name);
    writeMeasurement(path, inflated);
    TVideoHeader h;
    TVideoRptSet set;
    ASSERT_TRUE(LoadMeasurement(path, h, set));
    // A lower-case copy of the name, so the extension check below ignores letter case.
    const std::string lower = [&] {
      std::string s = name;
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    }();
    if (lower.ends_with(".xzdl")) {
      EXPECT_TRUE(isUniform(h.FoFrame, 0x0203));
      EXPECT_TRUE(isUniform(h.RedFrame, 0x0203 * 4));
    } else {
      EXPECT_EQ(h.FoFrame[0], 3);
      EXPECT_EQ(h.FoFrame[1], 2);
      EXPECT_EQ(h.FoFrame[kFramePixels - 1], 2);
    }
    EXPECT_EQ(h.Comment, u"leaf");
    EXPECT_EQ(set.Anzahl(), 0);
  }
}

// scale 50 makes the header's Fm frame 100. The test expects records numbered 1..3 despite the
// stored 9. Old records read FmStr_corr as -1 and keep FoStr. eSP records read FoStr as 0 although
// 40 + i was set. Fpath is the directory with a trailing slash, Fname is the name without its
// extension, and the header reports no change.
TEST(LoadMeasurementTest, RecordsOfEveryVersionAndVariantAreNumberedFromOne) {
  struct Case {
    const char* name;
    std::u16string version;
    bool wide;  // content written with 16-bit frames where the layout has them
    bool oldLayout;
  };
  const Case cases[] = {
      {"a.xzdl", u"2.56", true, false},
      {"a.zdl", u"2.56", false, false},
      {"b.zdl", u"2.53", false, false},
      {"c.zdl", u"2.52", false, true},
      // Old records keep 8-bit frames in 16-bit files.
      {"c.xzdl", u"2.52", true, true},
  };
  test::TempDir tmp;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + toUtf8(c.version));
    const std::string path = tmp.file(c.name);
    writeMeasurement(path, content(c.version, c.wide, 3, 50));
    TVideoHeader h;
    TVideoRptSet set;
    ASSERT_TRUE(LoadMeasurement(path, h, set));
    EXPECT_EQ(h.Anz, 3);
    EXPECT_EQ(set.Anzahl(), 3);
    EXPECT_EQ(set.Header, &h);
    EXPECT_TRUE(isUniform(h.FmFrame, 100));
    for (std::int32_t i = 1; i <= 3; ++i) {
      const TVideoFldat* r = set.record(i);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->data.No, i);
      EXPECT_EQ(r->PAR(), 100 * i);
      // Each record has exactly one of the two layouts.
      EXPECT_NE(dynamic_cast<const TVideoFldat_old*>(r) != nullptr,
                dynamic_cast<const TVideoFldat_eSP*>(r) != nullptr);
      EXPECT_EQ(dynamic_cast<const TVideoFldat_old*>(r) != nullptr, c.oldLayout);
      EXPECT_EQ(r->data.FmStr_corr[0], c.oldLayout ? -1.0 : 0.0);
      EXPECT_EQ(r->data.FoStr[0], c.oldLayout ? 40.0 + i : 0.0);
      EXPECT_TRUE(isUniform(r->data.FoStrFrame, static_cast<std::uint16_t>(10 + i)));
      EXPECT_TRUE(isUniform(r->data.FmStrFrame, static_cast<std::uint16_t>(20 + i)));
    }
    EXPECT_EQ(set.Fhas_eSP, !c.oldLayout);
    EXPECT_EQ(toUtf8(h.get_Fpath()), tmp.path() + "/");
    EXPECT_EQ(toUtf8(h.get_Fname()), std::string(c.name).substr(0, 1));
    EXPECT_FALSE(h.hasChanged());
  }
}

// 5000 bytes of 0xEE follow the single record that the header counts, and they do not change what
// is loaded.
TEST(LoadMeasurementTest, DataAfterTheLastRecordIsIgnored) {
  test::TempDir tmp;
  Bytes inflated = content(u"2.56", true, 1);
  inflated.insert(inflated.end(), 5000, 0xEE);
  writeMeasurement(tmp.file("t.xzdl"), inflated);
  TVideoHeader h;
  TVideoRptSet set;
  ASSERT_TRUE(LoadMeasurement(tmp.file("t.xzdl"), h, set));
  EXPECT_EQ(set.Anzahl(), 1);
  EXPECT_TRUE(isUniform(set.record(1)->data.FmStrFrame, 21));
}

// The first record stays appended and Anz is lowered to 1 to match. The path and name were already
// set before the read failed.
TEST(LoadMeasurementTest, SecondRecordCutShortFailsAfterTheFirstWasAppended) {
  // Cuts inside the second record's items and inside its last frame; the
  // file's header counts two records.
  struct Case {
    const char* name;
    std::size_t cut;
  };
  const Case cases[] = {{"inside the last frame", 1}, {"inside the items", 2 * 614402 + 50}};
  test::TempDir tmp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes inflated = content(u"2.56", true, 2);
    inflated.resize(inflated.size() - c.cut);
    const std::string path = tmp.file("cut.xzdl");
    writeMeasurement(path, inflated);
    TVideoHeader h;
    TVideoRptSet set;
    // failureOf gives "<class>: <message>" of what the call raised.
    EXPECT_EQ(failureOf([&] { LoadMeasurement(path, h, set); }), "EReadError: Stream-Lesefehler");
    EXPECT_EQ(set.Anzahl(), 1);
    EXPECT_EQ(h.Anz, 1);
    EXPECT_TRUE(isUniform(set.record(1)->data.FoStrFrame, 11));
    EXPECT_EQ(toUtf8(h.get_Fpath()), tmp.path() + "/");
    EXPECT_EQ(h.get_Fname(), u"cut");
  }
}

// Version 2.57 is refused in the preamble, yet Fname has already been taken from the path.
TEST(LoadMeasurementTest, FailureInThePreambleStillNamesTheHeader) {
  test::TempDir tmp;
  MemoryStream s;
  ItemWriter(s).writeString(u"Verdolumen");
  ItemWriter(s).writeString(u"2.57");
  const std::string path = tmp.file("new.zdl");
  writeMeasurement(path, s.bytes());
  TVideoHeader h;
  TVideoRptSet set;
  EXPECT_EQ(failureOf([&] { LoadMeasurement(path, h, set); }),
            "EwrongFileTyp: File version unknown.");
  EXPECT_EQ(h.get_Fname(), u"new");
}

// After a good load, a missing path and a directory named dir.zdl each print the message and
// return false. They leave the header's frame pointer, count, comment and name, and the set's
// records, untouched.
TEST(LoadMeasurementTest, MissingPathChangesNothingAndSaysSo) {
  test::TempDir tmp;
  writeMeasurement(tmp.file("a.xzdl"), content(u"2.56", true, 2));
  TVideoHeader h;
  TVideoRptSet set;
  ASSERT_TRUE(LoadMeasurement(tmp.file("a.xzdl"), h, set));
  const pbildfeld fo = h.FoFrame;
  const TVideoFldat* first = set.record(1);
  std::filesystem::create_directory(tmp.file("dir.zdl"));

  // The directory case shows that a path which exists but is not a file is treated as not found.
  for (const std::string& path : {tmp.file("missing.zdl"), tmp.file("dir.zdl")}) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStdout();
    const bool loaded = LoadMeasurement(path, h, set);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sorry, this file cannot be found.\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(h.FoFrame, fo);
    EXPECT_EQ(h.Anz, 2);
    EXPECT_EQ(h.Comment, u"leaf");
    EXPECT_EQ(h.get_Fname(), u"a");
    EXPECT_EQ(set.Anzahl(), 2);
    EXPECT_EQ(set.record(1), first);
  }
}

// Loading a smaller old-layout file after a three-record eSP file leaves nothing of the first. The
// count, the eSP flag and the name all come from the second file, and record(2) is out of range,
// giving nullptr.
TEST(LoadMeasurementTest, NextLoadReplacesEverythingOfThePreviousFile) {
  test::TempDir tmp;
  writeMeasurement(tmp.file("three.xzdl"), content(u"2.56", true, 3));
  writeMeasurement(tmp.file("one.zdl"), content(u"2.52", false, 1));
  TVideoHeader h;
  TVideoRptSet set;
  ASSERT_TRUE(LoadMeasurement(tmp.file("three.xzdl"), h, set));
  ASSERT_TRUE(set.Fhas_eSP);
  ASSERT_TRUE(LoadMeasurement(tmp.file("one.zdl"), h, set));
  EXPECT_EQ(h.Anz, 1);
  EXPECT_EQ(set.Anzahl(), 1);
  EXPECT_EQ(set.record(2), nullptr);
  EXPECT_FALSE(set.Fhas_eSP);
  EXPECT_EQ(h.get_Fname(), u"one");
}

}  // namespace
}  // namespace zdl
