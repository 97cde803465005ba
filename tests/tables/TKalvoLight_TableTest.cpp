// Defaults, caption and file comparison of the instrument's light-curve table.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "support/TestSupport.h"
#include "tables/DefaultIntens.h"
#include "tables/TKalvoLight_Table.h"

namespace zdl {
namespace {

using test::TempDir;

// Model is set before Init, because Init chooses the defaults by model.
TKalvoLight_Table initialised(std::uint8_t model = 0) {
  TKalvoLight_Table t;
  t.Model = model;
  t.Init();
  return t;
}

TEST(TKalvoLight_Table, DefaultsOfModel0) {
  const TKalvoLight_Table t = initialised();
  // Steps run from 0 to LastStep. getIntens gives 0 outside that range, and getLength gives 1
  // there, though the array entry at 20 holds 0.
  EXPECT_EQ(t.LastStep, 19);
  EXPECT_EQ(t.getIntens(11), 16);
  EXPECT_EQ(t.getIntens(20), 0);
  EXPECT_EQ(t.getIntens(-1), 0);
  EXPECT_EQ(t.getLength(12), 0);
  EXPECT_EQ(t.getLength(11), 2);
  EXPECT_EQ(t.getLength(20), 1);
  const std::int32_t intens[20] = {0, 2, 4, 6, 8, 10, 11, 12, 13, 14,
                                   15, 16, 15, 14, 13, 12, 11, 10, 8, 6};
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(t.getIntens(i), intens[i]) << i;
    EXPECT_EQ(t.getLength(i), i == 12 ? 0 : 2) << i;
  }
  // Step 20 stays as in a fresh table.
  EXPECT_EQ(t.Intens[20], 0);
  EXPECT_EQ(t.Length[20], 0);
}

TEST(TKalvoLight_Table, DefaultsOfModel4) {
  const TKalvoLight_Table t = initialised(4);
  for (int i = 0; i < 20; ++i) {
    // Model 4 uses the second row of DefaultIntens, and its zero-length step is 11 rather than 12.
    EXPECT_EQ(t.getIntens(i), DefaultIntens[1][i]) << i;
    EXPECT_EQ(t.getLength(i), i == 11 ? 0 : 2) << i;
  }
}

TEST(TKalvoLight_Table, SetIntensOutsideTheStepsChangesNothing) {
  TKalvoLight_Table t = initialised();
  // Kept as a copy, so the arrays can be compared after the rejected write.
  const TKalvoLight_Table before = t;
  t.setIntens(25, 99);
  EXPECT_EQ(t.Intens, before.Intens);
  EXPECT_FALSE(t.Changed);
}

TEST(TKalvoLight_Table, CaptionInItsThreeStates) {
  TKalvoLight_Table t = initialised();
  EXPECT_EQ(t.Caption(), u"Light Curve Edit");
  t.FileName = u"curve.ini";
  t.FileLoaded = true;
  t.Changed = true;
  EXPECT_EQ(t.Caption(), u"curve.ini*");
  t.Changed = false;
  EXPECT_EQ(t.Caption(), u"curve.ini");
}

// The "LightCurve" section of a file whose values equal the defaults of model 0.
std::string defaultsSection() {
  // Step i is stored under key number i + 1, with CRLF line ends. Step 12 has length 0, as in the
  // model 0 defaults.
  std::string s = "[LightCurve]\r\n";
  for (int i = 0; i < 20; ++i) {
    const std::string n = std::to_string(i + 1);
    s += "Intens_Step_" + n + "=" + std::to_string(DefaultIntens[0][i]) + "\r\n";
    s += "Length_Step_" + n + "=" + (i == 12 ? "0" : "2") + "\r\n";
  }
  return s;
}

// A missing line is reported but the test continues, so a case's name shows which text was not
// found.
std::string replaceLine(std::string text, const std::string& line, const std::string& by) {
  const auto at = text.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  return text.replace(at, line.size(), by);
}

struct CheckCase {
  const char* name;
  std::string content;
  bool changed;
};

TEST(TKalvoLight_Table, CheckChangedAgainstFiles) {
  const std::string equal = defaultsSection();
  const CheckCase cases[] = {
      {"equal values", equal, false},
      {"hex and blanks", replaceLine(equal, "Intens_Step_12=16", "Intens_Step_12= $10 "), false},
      {"one intensity differs", replaceLine(equal, "Intens_Step_12=16", "Intens_Step_12=17"), true},
      {"one length differs", replaceLine(equal, "Length_Step_13=0", "Length_Step_13=2"), true},
      // A missing key of step 0 defaults to its key number 1; the table has 0.
      {"missing key of step 0", replaceLine(equal, "Intens_Step_1=0\r\n", ""), true},
      // A missing length key defaults to 1; the table has 2.
      {"missing length key", replaceLine(equal, "Length_Step_1=2\r\n", ""), true},
      // Only the leading digits of an invalid text count.
      {"invalid text", replaceLine(equal, "Intens_Step_12=16", "Intens_Step_12=16abc"), false},
      {"empty section", "[LightCurve]\r\n", true},
  };
  // Every case rewrites the same file in one temporary directory, which is removed when dir goes
  // out of scope.
  TempDir dir;
  for (const auto& c : cases) {
    test::writeFileBytes(dir.file("curve.ini"), std::vector<std::uint8_t>(c.content.begin(), c.content.end()));
    TKalvoLight_Table t = initialised();
    t.Path = ascii(dir.path() + "/");
    t.FileName = u"curve.ini";
    t.FileLoaded = true;
    // Changed starts as the opposite of the expected result, so a CheckChanged that left the flag
    // alone would fail each case.
    t.Changed = !c.changed;
    t.CheckChanged();
    EXPECT_EQ(t.Changed, c.changed) << c.name;
  }
}

TEST(TKalvoLight_Table, CheckChangedMissingKeyOfStep0MatchesTheKeyNumber) {
  // Without the key, step 0 is compared with 1.
  TempDir dir;
  std::string content = replaceLine(defaultsSection(), "Intens_Step_1=0\r\n", "");
  test::writeFileBytes(dir.file("c.ini"), std::vector<std::uint8_t>(content.begin(), content.end()));
  TKalvoLight_Table t = initialised();
  // Setting step 0 to 1 matches the default a missing key takes, so the file compares equal.
  // Changed starting as true shows the flag was cleared.
  t.setIntens(0, 1);
  t.Path = ascii(dir.path() + "/");
  t.FileName = u"c.ini";
  t.FileLoaded = true;
  t.Changed = true;
  t.CheckChanged();
  EXPECT_FALSE(t.Changed);
}

TEST(TKalvoLight_Table, CheckChangedWithoutAFile) {
  TempDir dir;
  TKalvoLight_Table t = initialised();
  // Without FileLoaded nothing is read and Changed stays as it was.
  for (bool changed : {false, true}) {
    // Both starting values must stay unchanged, so the check cannot be setting a fixed result.
    t.Changed = changed;
    t.CheckChanged();
    EXPECT_EQ(t.Changed, changed);
  }
  // A missing file reads as one without the section: every key takes its default.
  t.Path = ascii(dir.path() + "/");
  t.FileName = u"missing.ini";
  t.FileLoaded = true;
  t.Changed = false;
  t.CheckChanged();
  EXPECT_TRUE(t.Changed);
}

TEST(TKalvoLight_Table, CheckChangedPropagatesRangeErrors) {
  TempDir dir;
  TKalvoLight_Table t = initialised();
  t.Path = ascii(dir.path() + "/");
  t.FileName = u"missing.ini";
  t.FileLoaded = true;
  // Step 21 lies past the last entry, index 20. The check must fail with ERangeError, and the same
  // holds for the largest int32 bound.
  t.LastStep = 21;
  EXPECT_THROW(t.CheckChanged(), ERangeError);
  t.LastStep = std::numeric_limits<std::int32_t>::max();
  EXPECT_THROW(t.CheckChanged(), ERangeError);
}

}  // namespace
}  // namespace zdl
