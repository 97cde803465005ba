// The status panel's content and the key sets built from it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tables/StatusKeys.h"
#include "tables/StatusPanel.h"

namespace zdl {
namespace {

TEST(StatusPanel, EntriesAreConsistent) {
  ASSERT_EQ(StatusPanel.size(), 24u);
  for (std::size_t i = 0; i < StatusPanel.size(); ++i) {
    const Status& s = StatusPanel[i];
    SCOPED_TRACE(i);
    EXPECT_LE(s.Name.size(), s.TLen);
    EXPECT_EQ(s.High, 0);
    EXPECT_FALSE(s.CursPos);
    // The hot key is the letter at Taste_pos of the label, in either case.
    if (s.Taste == u'@') {
      EXPECT_EQ(s.Taste_pos, 0);
    } else {
      ASSERT_GE(s.Taste_pos, 1);
      ASSERT_LE(s.Taste_pos, s.Name.size());
      EXPECT_EQ(std::toupper(s.Name[s.Taste_pos - 1]), s.Taste);
    }
  }
  EXPECT_EQ(StatusPanel[2].Name, u"Samp. Rate  10ms ");
  EXPECT_EQ(StatusPanel[10].Name, u"  Main Menu  F10  ");
  EXPECT_EQ(StatusPanel[3].Wert, 2048);
  EXPECT_EQ(StatusPanel[4].Wert, 4096);
}

TEST(StatusKeys, BuiltByTheStatusModule) {
  initStatusModule();
  std::string keys;
  for (std::size_t c = 0; c < StatusKeys.size(); ++c)
    if (StatusKeys.test(c)) keys += static_cast<char>(c);
  EXPECT_EQ(keys, "/CEJMOQVWXZ");

  KeySet function;
  for (int code : {59, 60, 61, 62, 63, 64, 65, 66, 67, 84, 93}) function.set(code);
  EXPECT_EQ(FunctionKeys, function);
  EXPECT_EQ(reservedStatusBlocks(), 50u);

  // A second run builds the same sets and keeps the same blocks.
  initStatusModule();
  EXPECT_EQ(StatusKeys.count(), 11u);
  EXPECT_EQ(reservedStatusBlocks(), 50u);
}

}  // namespace
}  // namespace zdl
