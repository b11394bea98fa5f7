#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Romaji/KanaLayout.h"

namespace yorune {
namespace {

TEST(KanaLayoutMarks, TablesHaveTheirCounts) {
  EXPECT_EQ(KanaLayout::voiced().size(), 21u);
  EXPECT_EQ(KanaLayout::semiVoiced().size(), 5u);
}

TEST(KanaLayoutMarks, CombineLooksUpTheMarkTable) {
  struct Case {
    const char* kana;
    const char* mark;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"う", "゛", "ゔ"},         {"は", "゜", "ぱ"},         {"か", "゛", "が"},
      {"か", "゜", std::nullopt}, {"あ", "゛", std::nullopt}, {"は", "\u3099", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kana) + c.mark);
    EXPECT_EQ(KanaLayout::combine(c.kana, c.mark), c.expected);
  }
}

}  // namespace
}  // namespace yorune
