// Tests of the plant detection: unassigned library references, the calls and
// their arguments, the file deleted first, the session closed on failure, and
// the plant mask of a record.
#include "videorpt/PlantDetect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/File.h"
#include "support/TestSupport.h"
#include "videorpt/SignalScale.h"
#include "videorpt/TVideoRptSet.h"
#include "videorpt/VideoScene.h"

namespace zdl {
namespace {

using test::failureOf;

// The failure every detection gives while any of the three library references is unassigned.
constexpr const char* kMissing = "EAbstractError: Plant detection library not loaded.";

// What the fake library saw.
struct Calls {
  std::vector<std::string> log;
  std::vector<std::uint8_t> image;
};
// The fakes are plain functions, so they record into this global, and SetUp clears it before each
// test.
Calls calls;

std::int32_t fakeOpen(const char* folder, const char* fileName) {
  calls.log.push_back(std::string("open ") + folder + " " + fileName);
  return 0;
}

// Plant where the image is above 50.
std::int32_t fakeImage(std::uint8_t* image, std::int32_t width, std::int32_t height,
                       std::int32_t mode, std::uint8_t& result) {
  // The incoming result value is logged before the fake overwrites it with 7.
  calls.log.push_back("image " + std::to_string(width) + " " + std::to_string(height) + " " +
                      std::to_string(mode) + " " + std::to_string(result));
  // The image is copied before it is thresholded in place, so a test sees what was passed in.
  calls.image.assign(image, image + width * height);
  for (std::int32_t i = 0; i < width * height; ++i) image[i] = image[i] > 50 ? 1 : 0;
  result = 7;
  return 1;
}

void fakeClose() { calls.log.push_back("close"); }

class PlantDetectTest : public test::PixelScaleTest {
 protected:
  void SetUp() override {
    PixelScaleTest::SetUp();
    calls = Calls{};
  }
  void TearDown() override {
    // Unassigning in TearDown leaves later tests with no library.
    plantDetectOpen = nullptr;
    plantDetectImage = nullptr;
    plantDetectClose = nullptr;
    PixelScaleTest::TearDown();
  }
  void assign() {
    plantDetectOpen = fakeOpen;
    plantDetectImage = fakeImage;
    plantDetectClose = fakeClose;
  }
};

TEST(ToForwardSlashesTest, ReplacesEveryBackslash) {
  EXPECT_EQ(toForwardSlashes(".\\"), "./");
  EXPECT_EQ(toForwardSlashes("C:\\data\\x/y"), "C:/data/x/y");
  EXPECT_EQ(toForwardSlashes(""), "");
}

TEST_F(PlantDetectTest, UnassignedReferencesFailBeforeAnythingHappens) {
  test::TempDir dir;
  const std::string file = dir.file("Plantdetect.txt");
  test::writeFileBytes(file, {1, 2, 3});
  pbildfeld frame = test::uniformFrame(60);
  for (int missing = 0; missing < 3; ++missing) {
    // Each pass assigns all three fakes, then unassigns one.
    assign();
    if (missing == 0) plantDetectOpen = nullptr;
    if (missing == 1) plantDetectImage = nullptr;
    if (missing == 2) plantDetectClose = nullptr;
    EXPECT_EQ(failureOf([&] { detectPlant(frame, dir.path() + "\\"); }), kMissing);
  }
  // No fake ran, the file survives and the frame is unchanged. The reference check therefore comes
  // before the file is deleted and before the library is opened.
  EXPECT_TRUE(calls.log.empty());
  EXPECT_TRUE(fileExists(file));
  EXPECT_EQ(frame[0], 60);
}

TEST_F(PlantDetectTest, RunsTheLibraryOnTheNarrowedFrame) {
  assign();
  test::TempDir dir;
  const std::string file = dir.file("Plantdetect.txt");
  test::writeFileBytes(file, {1});
  pbildfeld frame = test::splitFrame(200, 30);
  frame[kFramePixels] = 999;  // beyond the image: untouched
  detectPlant(frame, dir.path() + "\\");
  // The existing Plantdetect.txt is deleted before the library runs.
  EXPECT_FALSE(fileExists(file));
  // The folder is passed with forward slashes, next to the file name. Then comes the whole 640 x
  // 480 image with mode and result 0, then close.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"open " + dir.path() + "/ Plantdetect.txt",
                                                  "image 640 480 0 0", "close"}));
  ASSERT_EQ(calls.image.size(), kFramePixels);
  EXPECT_EQ(calls.image[0], 200);
  EXPECT_EQ(calls.image[639], 30);
  // 200 is above the fake's limit of 50 and becomes 1; 30 becomes 0.
  EXPECT_EQ(frame[0], 1);
  EXPECT_EQ(frame[639], 0);
  EXPECT_EQ(frame[kFramePixels], 999);
}

TEST_F(PlantDetectTest, AValueAbove255FailsAndTheSessionIsClosed) {
  assign();
  pbildfeld frame = test::uniformFrame(256);
  EXPECT_EQ(failureOf([&] { detectPlant(frame, "./"); }),
            "ERangeError: Fehler bei Bereichsprüfung");
  // The library is opened, the value 256 fails the range check before the image call, and the
  // session is still closed.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"open ./ Plantdetect.txt", "close"}));
  EXPECT_EQ(failureOf([&] { detectPlant(nullptr, "./"); }),
            "ERangeError: Fehler bei Bereichsprüfung");
}

TEST_F(PlantDetectTest, PlantMaskOfARecord) {
  test::TempDir dir;
  TVideoHeader header;
  TVideoRptSet set;
  set.newSet(&header, TsetTyp::OfflineSet, false);
  auto aoi = test::rectangle(300, 0, 339, 9);
  set.addRange(aoi);
  auto rec = std::make_shared<TVideoFldat_eSP>();
  rec->data.FoStrFrame = test::splitFrame(100, 0);
  rec->data.FmStrFrame = test::splitFrame(200, 0);
  set.append(rec);

  // Without the library the recalculation fails and no mask frame is kept.
  EXPECT_EQ(failureOf([&] { set.recalcMaskedRangeSet(1, RangeMaskType::fromPlantdetection); }),
            kMissing);
  EXPECT_EQ(rec->data.maskFrame, nullptr);

  assign();
  set.recalcMaskedRangeSet(1, RangeMaskType::fromPlantdetection);
  ASSERT_NE(rec->data.maskFrame, nullptr);
  EXPECT_EQ(rec->data.maskFrame[0], 2);  // F and Fm' detections summed
  EXPECT_EQ(rec->data.maskFrame[639], 0);
  ASSERT_NE(set.Bereich(0)->getMask(), nullptr);
  // The AOI covers 40 x 10 = 400 pixels, of which the mask keeps 200.
  EXPECT_EQ(set.Bereich(0)->getMask()->Count(), 200);
  EXPECT_EQ(rec->data.FoStr[0], pixelToSignal(100));
  // An existing mask frame is used as it is.
  calls = Calls{};
  set.recalcMaskedRangeSet(1, RangeMaskType::fromPlantdetection);
  EXPECT_TRUE(calls.log.empty());
}

}  // namespace
}  // namespace zdl
