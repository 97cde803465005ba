// Checked indexing, checked arithmetic and the integer text conversion.
#include <gtest/gtest.h>

#include <limits>

#include "runtime/Checked.h"
#include "runtime/StrToInt.h"

namespace zdl {
namespace {

// Both bounds are inclusive: for the range 0..100, indexes 0 and 100 pass and come back unsigned,
// while 101 and -1 throw ERangeError.
TEST(Checked, IndexInsideAndOutside) {
  EXPECT_EQ(checkedIndex(0, 0, 100), 0u);
  EXPECT_EQ(checkedIndex(100, 0, 100), 100u);
  EXPECT_THROW(checkedIndex(101, 0, 100), ERangeError);
  EXPECT_THROW(checkedIndex(-1, 0, 100), ERangeError);
  // Beyond the type, the thrown error must carry this exact message and report its class name as
  // text.
  try {
    checkedIndex(-1, 0, 100);
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Fehler bei Bereichsprüfung");
    EXPECT_STREQ(e.className(), "ERangeError");
  }
}

// The operations throw EIntOverflow as soon as the exact result leaves the int32 range; kMax - 1
// plus 1 still fits.
TEST(Checked, ArithmeticOverflow) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(checkedAdd(kMax - 1, 1), kMax);
  EXPECT_THROW(checkedAdd(kMax, 1), EIntOverflow);
  EXPECT_THROW(checkedSub(kMin, 1), EIntOverflow);
  // 65536 * 65536 is 2^32, above the int32 maximum of 2^31 - 1.
  EXPECT_THROW(checkedMul(65536, 65536), EIntOverflow);
  try {
    checkedAdd(kMax, 1);
  } catch (const EIntOverflow& e) {
    EXPECT_STREQ(e.what(), "Integerüberlauf");
  }
}

struct IntCase {
  const char16_t* text;
  bool ok;
  std::int32_t value;
};

TEST(StrToInt, Forms) {
  // Leading blanks are accepted but trailing ones are not. Hex may be written with $, x, 0x or 0X.
  // Hex text is read as a 32-bit pattern, so $FFFFFFFF gives -1, while decimal 2147483648 is out
  // of range and refused.
  const IntCase cases[] = {
      {u"253", true, 253},       {u"  42", true, 42},      {u"-7", true, -7},
      {u"+7", true, 7},          {u"$1F", true, 31},       {u"x10", true, 16},
      {u"0x10", true, 16},       {u"0X1f", true, 31},      {u"-$10", true, -16},
      {u"$FFFFFFFF", true, -1},  {u"2147483647", true, 2147483647},
      {u"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
      {u"2147483648", false, 0}, {u"", false, 0},          {u"  ", false, 0},
      {u"25a", false, 0},        {u"2 5", false, 0},       {u"-", false, 0},
      {u"$", false, 0},          {u"12 ", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    auto v = tryStrToInt(c.text);
    ASSERT_EQ(v.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(*v, c.value);
    }
  }
  // FAIL() catches the case in which strToInt returns instead of throwing EConvertError.
  try {
    strToInt(u"2a5");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'2a5' ist kein gültiger Integerwert");
  }
}

// A location is the same for errors built at one site and differs between two sites.
TEST(ExceptionLocation, StableForTheSameSite) {
  auto make = [] { return EReadError("x"); };
  EXPECT_EQ(make().location(), make().location());
  EXPECT_NE(EReadError("x").location(), make().location());
}

}  // namespace
}  // namespace zdl
