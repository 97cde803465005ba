// The measurement value: its frames, fields and page order, and the AOI
// analysis of a value against that of the file it came from.
#include "analysis/Measurement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/MeasurementFile.h"
#include "filer/Preamble.h"
#include "frame/PixelScale.h"
#include "stream/MemoryStream.h"
#include "support/TestSupport.h"

namespace zdl::analysis {
namespace {

pbildfeld uniformFrame(std::uint16_t v) {
  pbildfeld f = newBildfeld();
  for (std::size_t n = 0; n < kFramePixels; ++n) f[n] = v;
  return f;
}

// A 16-bit file of version 2.56 (or 2.52 with oldLayout: records in the old
// layout with 8-bit frames): header frames uniform 200, 1000, 100, 10 (Fm with a
// darker left half), record i F 300 + i and Fm' 500 + 10 i, PAR 100 i.
void writeFile(const std::string& path, int records, bool oldLayout = false) {
  MemoryStream s;
  WritePreamble(s, oldLayout ? u"2.52" : u"2.56", u"test");
  TVideoHeader h;
  h.Anz = records;
  h.set_Date(u"12.12.26");
  h.set_time(u"10:00:00");
  h.set_Comment(u"leaf");
  h.FoFrame = uniformFrame(200);
  h.FmFrame = uniformFrame(1000);
  for (std::size_t n = 0; n < kFramePixels; ++n)
    if (n % kFrameWidth < kFrameWidth / 2) h.FmFrame[n] = 800;
  h.IRFrame = uniformFrame(100);
  h.RedFrame = uniformFrame(10);
  h.saveToStream(s);
  for (int i = 1; i <= records; ++i) {
    std::unique_ptr<TVideoFldat> r;
    if (oldLayout) r = std::make_unique<TVideoFldat_old>();
    else r = std::make_unique<TVideoFldat_eSP>();
    r->Date = u"12.12.26";
    r->Time = ascii("10:0" + std::to_string(i) + ":00");
    r->data.PAR = 100 * i;
    if (!oldLayout) r->data.FmStr_corr[1] = 0.25;
    r->data.FoStrFrame = uniformFrame(static_cast<std::uint16_t>(oldLayout ? 30 + i : 300 + i));
    r->data.FmStrFrame = uniformFrame(static_cast<std::uint16_t>(oldLayout ? 50 + i : 500 + 10 * i));
    r->saveToStream(s);
  }
  test::writeFileBytes(path, test::zlibCompress(s.bytes()));
}

// The analysis as the loader computes it: settings and AOIs on the set, then
// the file loaded into it, each record computed as it is appended.
std::string analysisWhileLoading(const std::string& path, const AnalysisOptions& o) {
  const std::vector<Aoi> aois = resolveAois(o);
  TVideoHeader header;
  TVideoRptSet set;
  set.SPkorrektur = o.spCorrection;
  if (o.ref) set.setRefNr(*o.ref);
  for (const Aoi& a : aois) {
    std::unique_ptr<TBereich> b = makeBereich(a);
    set.addRange(b);
  }
  loadFile(path, header, set);
  if (o.masked) set.sethomogenAOIs(false);
  if (o.etrFactor) set.setETR_Korr(*o.etrFactor);
  return analysisCsv(analysisRows(header, set, static_cast<int>(aois.size())));
}

class MeasurementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initPixelScale();
    setFramePixelCount();
  }
  test::TempDir tmp;
};

TEST_F(MeasurementTest, FramesFieldsAndPagesOfTheFile) {
  const std::string path = tmp.file("leaf.xzdl");
  writeFile(path, 2);
  const Measurement m = readMeasurement(path);
  EXPECT_EQ(m.info.version, 256);
  EXPECT_EQ(m.info.headerFrameBits, 16);
  EXPECT_EQ(m.info.comment, "leaf");
  ASSERT_EQ(m.info.records.size(), 2u);
  ASSERT_EQ(m.records.size(), 2u);
  EXPECT_EQ(m.info.records[1].par, 200);
  EXPECT_EQ(m.records[0].fmPrimeCorrection[1], 0.25);
  EXPECT_EQ(m.records[0].fmPrimeCorrection[0], -1.0);

  const std::vector<SharedFrame> pages = pageFrames(m);
  const std::vector<std::string> labels = pageLabels(m);
  ASSERT_EQ(pages.size(), 8u);
  EXPECT_EQ(labels, (std::vector<std::string>{"Fo", "Fm", "NIR", "Red", "F 1", "Fm' 1", "F 2",
                                              "Fm' 2"}));
  const std::uint16_t expected[] = {200, 1000, 100, 10, 301, 510, 302, 520};
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(labels[p]);
    ASSERT_TRUE(pages[p]);
    EXPECT_EQ(pages[p][kFramePixels - 1], expected[p]);
  }
  EXPECT_EQ(m.fm[0], 800);
  EXPECT_EQ(pages[4].get(), m.records[0].f.get());  // shared, not copied
}

TEST_F(MeasurementTest, AnalysisOfTheValueEqualsTheAnalysisWhileLoading) {
  struct Case {
    const char* name;
    bool oldLayout;
    bool masked;
    bool spCorrection;
  };
  const Case cases[] = {
      {"a.xzdl", false, false, false},
      {"b.xzdl", false, true, true},
      {"c.xzdl", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp.file(c.name);
    writeFile(path, 3, c.oldLayout);
    AnalysisOptions o;
    o.aois = {parseAoi("ellipse:100,100,500,400")};
    o.grid = GridSize{2, 1};
    o.masked = c.masked;
    o.spCorrection = c.spCorrection;
    o.etrFactor = 0.5;
    o.ref = 2;
    const std::string fromFile = analysisWhileLoading(path, o);
    ASSERT_EQ(analysisCsv(runAnalysis(path, o)), fromFile);

    // The value needs the file no more: it holds everything the analysis reads.
    const Measurement m = readMeasurement(path);
    std::filesystem::remove(path);
    EXPECT_EQ(analysisCsv(runAnalysis(m, o)), fromFile);
    // Analysing twice leaves the value as it was.
    EXPECT_EQ(analysisCsv(runAnalysis(m, o)), fromFile);
    EXPECT_EQ(m.records[0].f[0], c.oldLayout ? 31 : 301);
  }
}

TEST_F(MeasurementTest, MissingFileAndOptionMistakes) {
  EXPECT_THROW(readMeasurement(tmp.file("none.zdl")), FileError);
  const std::string path = tmp.file("a.xzdl");
  writeFile(path, 1);
  const Measurement m = readMeasurement(path);
  AnalysisOptions o;
  o.ref = 3;
  EXPECT_THROW(runAnalysis(m, o), OptionError);
  // Options are checked before the file is looked at.
  EXPECT_THROW(runAnalysis(tmp.file("none.zdl"), o), OptionError);
}

}  // namespace
}  // namespace zdl::analysis
