#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/KeyEditSearch.h"
#include "YoruneDomain/Romaji/RomajiTable.h"

namespace yorune {
namespace {

TEST(KeyEditSearchRawReading, TypesTheKeysAndKeepsPendingRomaji) {
  struct Case {
    const char* keys;
    const char* expected;
  };
  const Case cases[] = {
      {"kan", "かん"},
      {"kak", "かk"},
      {"n", "ん"},
      {"nn", "ん"},
      {"", ""},
      {"KYOU", "きょう"},
      {"xtsu", "っ"},
      {"gakkou", "がっこう"},
      {"tokyo2", "ときょ2"},
      {"kanji-", "かんじー"},
      {"kzo", "kぞ"},
      {"zh", "←"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(KeyEditSearch::rawReading(c.keys, RomajiTable::standard()), c.expected);
  }
}

TEST(KeyEditSearchRawReading, UsesTheGivenTable) {
  const std::vector<RomajiRule> rules{{"ka", "カ"}};
  const auto table = RomajiTable::standard(rules);
  EXPECT_EQ(KeyEditSearch::rawReading("kaki", table), "カき");
  EXPECT_EQ(KeyEditSearch::rawReading("kaki", RomajiTable::standard()), "かき");
}

}  // namespace
}  // namespace yorune
