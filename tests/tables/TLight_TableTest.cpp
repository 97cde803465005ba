// Step operations and Reset of the light-curve table.
#include <gtest/gtest.h>

#include <limits>

#include "runtime/Exception.h"
#include "tables/TLight_Table.h"

namespace zdl {
namespace {

// Sets LastStep directly and fills all 21 slots with Intens[i] = 100 + i and Length[i] = 200 + i,
// so each read shows which slot it came from: step 19 gives 119 and 219.
TLight_Table tableWithSteps(std::int32_t lastStep) {
  TLight_Table t;
  t.LastStep = lastStep;
  for (int i = 0; i <= 20; ++i) {
    t.Intens[i] = 100 + i;
    t.Length[i] = 200 + i;
  }
  return t;
}

TEST(TLight_Table, ValidAndInvalidSteps) {
  TLight_Table t = tableWithSteps(19);
  EXPECT_EQ(t.getIntens(0), 100);
  EXPECT_EQ(t.getIntens(19), 119);
  EXPECT_EQ(t.getLength(19), 219);
  // A step below 0 or above LastStep is not an error here. It reads as intens 0 and length 1, and
  // that includes the most negative int32.
  for (std::int32_t i : {-1, 20, 25, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_EQ(t.getIntens(i), 0) << i;
    EXPECT_EQ(t.getLength(i), 1) << i;
  }

  t.Changed = true;
  t.setIntens(3, -5);
  t.setLength(3, 7);
  EXPECT_EQ(t.getIntens(3), -5);
  EXPECT_EQ(t.getLength(3), 7);
  EXPECT_TRUE(t.Changed);

  // Changed is cleared first, so the last check shows that refused writes leave both the arrays
  // and the flag untouched. Step 20 is refused because LastStep is 19, even though the arrays have
  // a slot 20.
  t.Changed = false;
  const TLight_Table before = t;
  t.setIntens(25, 1);
  t.setLength(-1, 1);
  t.setIntens(20, 1);
  EXPECT_EQ(t.Intens, before.Intens);
  EXPECT_EQ(t.Length, before.Length);
  EXPECT_FALSE(t.Changed);
}

TEST(TLight_Table, StepsBeyondTheArraysOrALastStepBeyondAByteFail) {
  // A LastStep of 30 reaches past the 21 slots. Step 20 still reads, and step 31 is above LastStep
  // so it gives 0. Steps 21 to 30 pass the LastStep check and then throw ERangeError rather than
  // being ignored.
  TLight_Table t = tableWithSteps(30);
  EXPECT_EQ(t.getIntens(20), 120);
  EXPECT_EQ(t.getIntens(31), 0);
  EXPECT_THROW(t.getIntens(21), ERangeError);
  EXPECT_THROW(t.setLength(30, 1), ERangeError);

  // With LastStep above 255, every call throws, even for step 0 or -1. So LastStep itself is
  // checked before the step is.
  t.LastStep = 256;
  EXPECT_THROW(t.getIntens(0), ERangeError);
  EXPECT_THROW(t.getLength(-1), ERangeError);
  EXPECT_THROW(t.setIntens(500, 1), ERangeError);
  try {
    t.setLength(0, 1);
    FAIL() << "no failure";
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Fehler bei Bereichsprüfung");
  }
}

TEST(TLight_Table, InitResetsTheFileButKeepsTheSteps) {
  TLight_Table t = tableWithSteps(5);
  t.Path = u"/data/";
  t.FileName = u"curve.ini";
  t.FileLoaded = true;
  t.Changed = true;
  // Init clears FileLoaded, Changed and FileName, but Path, LastStep and the step values stay as
  // they were.
  t.Init();
  EXPECT_FALSE(t.FileLoaded);
  EXPECT_FALSE(t.Changed);
  EXPECT_EQ(t.FileName, u"");
  EXPECT_EQ(t.Path, u"/data/");
  EXPECT_EQ(t.LastStep, 5);
  EXPECT_EQ(t.getIntens(5), 105);
}

}  // namespace
}  // namespace zdl
