// Tests of the map outputs: names and contents of every kind of output, the
// histogram CSV against the plant, ranges, and the all-or-nothing commit
// (a failure or a cancellation leaves the files that were there untouched and
// no temporary file behind).
#include "batch/MapOutputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "batch/FileConverter.h"
#include "filer/Preamble.h"
#include "stream/MemoryStream.h"
#include "support/Failure.h"
#include "support/TestSupport.h"
#include "videorpt/TVideoFldat.h"
#include "videorpt/TVideoHeader.h"
#include "videorpt/VideoScene.h"

namespace zdl::batch {
namespace {

namespace fs = std::filesystem;
using analysis::MapParameter;

// A frame holding inside in the block x 100..299, y 100..199 and outside elsewhere.
pbildfeld block(std::uint16_t inside, std::uint16_t outside) {
  pbildfeld f = newBildfeld();
  for (std::size_t i = 0; i < kFramePixels; ++i) {
    const std::size_t x = i % 640, y = i / 640;
    f[i] = (x >= 100 && x < 300 && y >= 100 && y < 200) ? inside : outside;
  }
  return f;
}

// A 16-bit version 2.56 measurement: a plant block of 200 x 100 pixels (Fo
// 200, Fm 1000, near-infrared 100, red 10) and records with F 300 and Fm' 500.
void writeLeaf(const std::string& path, const std::vector<int>& pars) {
  MemoryStream s;
  WritePreamble(s, u"2.56", u"test");
  TVideoHeader h;
  h.Anz = static_cast<std::int32_t>(pars.size());
  h.Date = u"12.12.26";
  h.Time = u"10:00:00";
  h.FoFrame = block(200, 5);
  h.FmFrame = block(1000, 20);
  h.IRFrame = block(100, 30);
  h.RedFrame = block(10, 10);
  h.saveToStream(s);
  for (std::size_t i = 0; i < pars.size(); ++i) {
    TVideoFldat_eSP r;
    r.Date = u"12.12.26";
    r.Time = ascii(("10:0" + std::to_string(i + 1) + ":00").c_str());
    r.data.PAR = pars[i];
    r.data.FoStrFrame = block(300, 5);
    r.data.FmStrFrame = block(500, 10);
    r.saveToStream(s);
  }
  test::writeFileBytes(path, test::zlibCompress(s.bytes()));
}

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class MapOutputsTest : public test::PixelScaleTest {};

TEST_F(MapOutputsTest, EveryOutputUnderItsName) {
  test::TempDir tmp;
  writeLeaf(tmp.file("leaf.xzdl"), {100, 600});
  MapOutputOptions o;
  o.maps.params = {MapParameter::FvFm, MapParameter::Yield, MapParameter::ETR};
  o.maps.analysis.aois = {{analysis::AoiShape::Rectangle, {{50, 50}, {199, 149}}}};
  o.outDir = tmp.file("maps");
  o.png = o.sheet = o.hist = true;
  const std::vector<std::string> written = writeMapOutputs(tmp.file("leaf.xzdl"), o);
  const std::string d = tmp.file("maps/");
  EXPECT_EQ(written, (std::vector<std::string>{
                         d + "leaf_FvFm.tif", d + "leaf_YII.tif", d + "leaf_ETR.tif",
                         d + "leaf_FvFm.png", d + "leaf_FvFm_hist.png", d + "leaf_YII_1.png",
                         d + "leaf_YII_1_hist.png", d + "leaf_YII_2.png", d + "leaf_YII_2_hist.png",
                         d + "leaf_ETR_1.png", d + "leaf_ETR_1_hist.png", d + "leaf_ETR_2.png",
                         d + "leaf_ETR_2_hist.png", d + "leaf_FvFm_sheet.png",
                         d + "leaf_YII_sheet.png", d + "leaf_ETR_sheet.png", d + "leaf_hist.csv"}));
  std::vector<std::string> names;
  for (const std::string& w : written) names.push_back(fs::path(w).filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(filesIn(tmp.file("maps")), names);  // nothing else, no temporary file

  // The CSV: per record and AOI (the rectangle holds 100 x 50 plant pixels)
  // 100 bins that add up to the AOI's plant pixels.
  std::ifstream csv(d + "leaf_hist.csv");
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "record,aoi,param,bin_low,bin_high,count");
  std::map<std::string, long> sums;
  std::vector<std::string> order;
  while (std::getline(csv, line)) {
    std::istringstream in(line);
    std::string rec, aoi, param, low, high, count;
    std::getline(in, rec, ',');
    std::getline(in, aoi, ',');
    std::getline(in, param, ',');
    std::getline(in, low, ',');
    std::getline(in, high, ',');
    std::getline(in, count, ',');
    const std::string key = rec + "," + aoi + "," + param;
    if (sums.find(key) == sums.end()) order.push_back(key);
    sums[key] += std::stol(count);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"0,1,Fv/Fm", "1,1,Y(II)", "1,1,ETR", "2,1,Y(II)",
                                             "2,1,ETR"}));
  for (const auto& [key, n] : sums) EXPECT_EQ(n, 100 * 50) << key;
}

TEST_F(MapOutputsTest, RangesAndTheirDefaults) {
  EXPECT_EQ(mapRange(MapParameter::NPQ, {}, 0).max, 4.0);
  EXPECT_EQ(mapRange(MapParameter::Inh, {}, 0).min, -1.0);
  EXPECT_EQ(mapRange(MapParameter::Fmp, {}, 0).max, 5.0);
  EXPECT_EQ(mapRange(MapParameter::ETR, {}, 123.5).max, 123.5);
  EXPECT_EQ(mapRange(MapParameter::PS, {}, 0.0).max, 1.0);
  EXPECT_EQ(mapRange(MapParameter::ETR, {{MapParameter::ETR, 10, 20}}, 123.5).min, 10.0);
  const MapRange r = parseMapRange("Y(II)=-0.5:1e0");
  EXPECT_EQ(r.param, MapParameter::Yield);
  EXPECT_EQ(r.min, -0.5);
  EXPECT_EQ(r.max, 1.0);
  struct Bad {
    const char* text;
    const char* message;
  };
  const Bad bad[] = {
      {"NPQ", "--range NPQ: NAME=MIN:MAX expected"},
      {"NPQ=1", "--range NPQ=1: NAME=MIN:MAX expected"},
      {"NPQ=2:1", "--range NPQ=2:1: MIN must lie below MAX"},
      {"NPQ=1:1", "--range NPQ=1:1: MIN must lie below MAX"},
      {"NPQ=a:1", "--range NPQ=a:1: \"a\" is not a finite number"},
      {"NPQ=0:inf", "--range NPQ=0:inf: \"inf\" is not a finite number"},
      {"X=0:1", "--param X: unknown parameter (Fo, Fm, Fv/Fm, F, Fm', Y(II), NPQ, qN, qP, qL, "
                "Y(NO), Y(NPQ), Abs, PS, ETR, Inh)"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    try {
      parseMapRange(b.text);
      ADD_FAILURE() << "no failure";
    } catch (const analysis::OptionError& e) {
      EXPECT_STREQ(e.what(), b.message);
    }
  }
}

// Old outputs stay byte for byte when a run fails late, and no temporary
// file stays: a cancellation after the pages, an output that cannot be made.
TEST_F(MapOutputsTest, AFailedRunLeavesTheOldFilesAsTheyWere) {
  test::TempDir tmp;
  writeLeaf(tmp.file("leaf.xzdl"), {100, 600, 900});
  const std::string d = tmp.file("maps/");
  fs::create_directories(d);
  test::writeFileBytes(d + "leaf_YII.tif", {'o', 'l', 'd'});
  test::writeFileBytes(d + "leaf_NPQ_2.png", {'o', 'l', 'd', '2'});
  MapOutputOptions o;
  o.maps.params = {MapParameter::Yield, MapParameter::NPQ, MapParameter::ETR};
  o.outDir = d;
  o.png = o.sheet = o.hist = true;

  for (int cancelAt : {1, 3, 5, 8}) {
    SCOPED_TRACE(cancelAt);
    int asked = 0;
    MapOutputHooks hooks;
    hooks.cancelled = [&] { return ++asked >= cancelAt; };
    EXPECT_EQ(test::failureOf([&] { writeMapOutputs(tmp.file("leaf.xzdl"), o, hooks); }),
              "EInterrupted: interrupted; no output written");
    EXPECT_EQ(filesIn(d), (std::vector<std::string>{"leaf_NPQ_2.png", "leaf_YII.tif"}));
    EXPECT_EQ(test::readFileBytes(d + "leaf_YII.tif"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  }
  // A directory where the sheet of ETR should go: the commit never starts.
  fs::create_directories(d + "leaf_ETR_sheet.png");
  const std::string failure = test::failureOf([&] { writeMapOutputs(tmp.file("leaf.xzdl"), o); });
  EXPECT_EQ(failure.rfind("EFCreateError: ", 0), 0u) << failure;
  EXPECT_EQ(filesIn(d), (std::vector<std::string>{"leaf_ETR_sheet.png", "leaf_NPQ_2.png",
                                                  "leaf_YII.tif"}));
  EXPECT_EQ(test::readFileBytes(d + "leaf_NPQ_2.png"), (std::vector<std::uint8_t>{'o', 'l', 'd', '2'}));
}

TEST_F(MapOutputsTest, NoRecordsNoPerRecordOutputs) {
  test::TempDir tmp;
  writeLeaf(tmp.file("dark.xzdl"), {});
  MapOutputOptions o;
  o.sheet = true;
  const std::vector<std::string> written = writeMapOutputs(tmp.file("dark.xzdl"), o);
  EXPECT_EQ(written, (std::vector<std::string>{tmp.file("dark_FvFm.tif"),
                                               tmp.file("dark_FvFm_sheet.png")}));
}

// Without the SP correction and Inh the file is read as a stream; with Inh
// it is loaded whole for the AOI analysis. Both give the same stacks, for a
// selection of records and smoothed frames too.
TEST_F(MapOutputsTest, StreamedAndLoadedFilesGiveTheSameStacks) {
  test::TempDir tmp;
  writeLeaf(tmp.file("leaf.xzdl"), {100, 300, 600, 900});
  for (const std::vector<std::int32_t>& records : {std::vector<std::int32_t>{}, {2, 4}}) {
    SCOPED_TRACE(records.size());
    MapOutputOptions streamed;
    streamed.maps.params = {MapParameter::Fm, MapParameter::Yield, MapParameter::NPQ, MapParameter::ETR};
    streamed.maps.records = records;
    streamed.maps.smooth = 3;
    streamed.outDir = tmp.file("streamed");
    MapOutputOptions loaded = streamed;
    loaded.maps.params.push_back(MapParameter::Inh);
    loaded.outDir = tmp.file("loaded");
    writeMapOutputs(tmp.file("leaf.xzdl"), streamed);
    writeMapOutputs(tmp.file("leaf.xzdl"), loaded);
    for (const char* name : {"leaf_Fm.tif", "leaf_YII.tif", "leaf_NPQ.tif", "leaf_ETR.tif"}) {
      SCOPED_TRACE(name);
      const auto a = test::readFileBytes(tmp.file("streamed/") + name);
      EXPECT_GT(a.size(), 1000000u);
      EXPECT_EQ(a, test::readFileBytes(tmp.file("loaded/") + name));
    }
  }
}

}  // namespace
}  // namespace zdl::batch
