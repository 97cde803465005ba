// Tests of the top-level failure text.
#include "runtime/FailureText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zdl {
namespace {

// The location is written as eight uppercase hex digits, padded with zeros. The message line
// always gets a period, even when the message is empty, and two line breaks end the text.
TEST(FailureTextTest, BuildsTheThreeLines) {
  struct Case {
    const char* className;
    std::uint32_t location;
    const char* message;
    const char* text;
  };
  const Case cases[] = {
      {"EReadError", 0x1a, "Stream-Lesefehler",
       "Exception EReadError in Modul zdl2tiff bei 0000001A.\nStream-Lesefehler.\n\n"},
      {"EwrongFileTyp", 0xdeadbeef, "File version unknown.",
       "Exception EwrongFileTyp in Modul zdl2tiff bei DEADBEEF.\nFile version unknown.\n\n"},
      {"Exception", 0, "", "Exception Exception in Modul zdl2tiff bei 00000000.\n\n\n"},
      {"ERangeError", 0xffffffff, "Fehler bei Bereichsprüfung",
       "Exception ERangeError in Modul zdl2tiff bei FFFFFFFF.\nFehler bei Bereichsprüfung.\n\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(failureText(c.className, "zdl2tiff", c.location, c.message), c.text);
}

TEST(FailureTextTest, ModuleNameIsTheFileNameWithoutDirectory) {
  EXPECT_EQ(moduleName("/usr/local/bin/zdl2tiff"), "zdl2tiff");
  EXPECT_EQ(moduleName("zdl2tiff"), "zdl2tiff");
  EXPECT_EQ(moduleName("C:\\tools\\zdl2tiff.exe"), "zdl2tiff.exe");
  EXPECT_EQ(moduleName(""), "zdl2tiff");
  EXPECT_EQ(moduleName(nullptr), "zdl2tiff");
}

// Failures from outside the program's own exception classes are named after their C++ type.
TEST(FailureTextTest, ForeignFailuresShowTheirOwnClassName) {
  EXPECT_EQ(foreignClassName(std::length_error("x")), "std::length_error");
}

}  // namespace
}  // namespace zdl
