// The module start-up and exit steps of the process.
#include <gtest/gtest.h>

#include <vector>

#include "frame/PixelScale.h"
#include "platform/ExePath.h"
#include "platform/File.h"
#include "platform/KernelObjects.h"
#include "startup/Startup.h"
#include "support/TestSupport.h"
#include "tables/LightTable.h"
#include "tables/StatusKeys.h"
#include "tables/StatusPanel.h"
#include "tables/TChlcal.h"

namespace zdl {
namespace {

// An ObjectRow is one expected kernel object. Both flags are compared for mutexes too, where the
// rows give false.
struct ObjectRow {
  const char16_t* name;
  KernelObjectKind kind;
  bool manualReset;
  bool initialState;
};

constexpr auto kEvent = KernelObjectKind::Event;
constexpr auto kMutex = KernelObjectKind::Mutex;

// Rows 1, 2 and 6 to 12 of the start-up state, in creation order.
const ObjectRow kObjects[] = {
    {u"VimbaMutex", kMutex, false, false},     {u"TimeoutMutex", kEvent, true, false},
    {u"newhighFrame", kEvent, true, true},     {u"FrameMutex", kMutex, false, false},
    {u"currentFramefree", kEvent, true, true}, {u"CameraRunMutex", kMutex, false, false},
    {u"showFrameMutex", kMutex, false, false}, {u"updatePicture", kMutex, false, false},
    {u"SioMutex", kMutex, false, false},
};

// The size is asserted first, so the loop never indexes past the shorter list. Order matters,
// since rows are compared by position.
void expectObjects(const std::vector<KernelObjectInfo>& list, const std::vector<ObjectRow>& rows) {
  ASSERT_EQ(list.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(toUtf8(rows[i].name));
    EXPECT_EQ(list[i].name, rows[i].name);
    EXPECT_EQ(list[i].kind, rows[i].kind);
    EXPECT_EQ(list[i].manualReset, rows[i].manualReset);
    EXPECT_EQ(list[i].initialState, rows[i].initialState);
  }
}

// One test, because start-up runs once per process.
TEST(Startup, RunsEveryStepOnceAndExitReleases) {
  // A stale log beside the executable lets the test check that start-up deletes it.
  const std::string log = toUtf8(executableDirectory()) + "Vimba.log";
  test::writeFileBytes(log, {'x'});

  // Calling exit before start-up is harmless and creates no objects.
  runExit();  // before start-up: nothing
  EXPECT_TRUE(listKernelObjects().empty());

  // Start-up creates all nine objects in the order of kObjects and removes the log.
  runStartup();
  const std::vector<ObjectRow> all(std::begin(kObjects), std::end(kObjects));
  expectObjects(listKernelObjects(), all);
  EXPECT_FALSE(fileExists(log));

  // These pixel constants are set by start-up and checked with fixed values.
  EXPECT_EQ(MaxPixelValue, 1023);
  EXPECT_EQ(ValueShift, 2);
  EXPECT_EQ(PixelCount, 307200u);

  // The light table's values are checked after start-up, including index 20 and the out-of-range
  // index -1, which give an intensity of 0.
  EXPECT_EQ(LightTable.Model, 0);
  EXPECT_EQ(LightTable.getIntens(11), 16);
  EXPECT_EQ(LightTable.getIntens(20), 0);
  EXPECT_EQ(LightTable.getIntens(-1), 0);
  EXPECT_EQ(LightTable.getLength(12), 0);
  EXPECT_EQ(LightTable.getLength(11), 2);
  EXPECT_EQ(LightTable.getLength(20), 1);
  EXPECT_EQ(LightTable.Caption(), u"Light Curve Edit");
  EXPECT_EQ(StatusKeys.count(), 11u);
  EXPECT_TRUE(StatusKeys.test('V'));
  EXPECT_EQ(FunctionKeys.count(), 11u);
  EXPECT_EQ(reservedStatusBlocks(), 50u);

  // A second run adds nothing and deletes nothing.
  test::writeFileBytes(log, {'x'});
  // Start-up steps run only once, so a second run creates no new objects and leaves the freshly
  // written log in place.
  runStartup();
  expectObjects(listKernelObjects(), all);
  EXPECT_TRUE(fileExists(log));
  deleteFile(log);

  // These names are set here so the test can see runExit clear them.
  LightTable.Path = u"/data/";
  LightTable.FileName = u"curve.ini";
  runExit();
  // Only the timeout event is closed; the others live until the process ends.
  std::vector<ObjectRow> rest = all;
  // Index 1 is TimeoutMutex, which is an event despite its name and the only object exit closes.
  rest.erase(rest.begin() + 1);
  expectObjects(listKernelObjects(), rest);
  EXPECT_EQ(LightTable.Path, u"");
  EXPECT_EQ(LightTable.FileName, u"");
  // Exit also empties every status panel name and the Chlcal frequency text.
  for (const Status& s : StatusPanel) EXPECT_EQ(s.Name, u"");
  EXPECT_EQ(Chlcal.FreqStr, u"");

  // A second exit closes nothing more.
  runExit();
  expectObjects(listKernelObjects(), rest);
}

}  // namespace
}  // namespace zdl
