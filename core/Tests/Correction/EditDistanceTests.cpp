#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/EditDistance.h"

namespace yorune {
namespace {

TEST(EditDistance, RestrictedDamerauLevenshteinInCharacters) {
  struct Case {
    const char* a;
    const char* b;
    std::int64_t distance;
  };
  const Case cases[] = {
      {"", "abc", 3},
      {"abc", "", 3},
      {"", "", 0},
      {"abc", "abc", 0},
      {"abc", "acb", 1},
      {"ca", "abc", 3},
      {"flaw", "lawn", 2},
      {"kitten", "sitting", 3},
      {"きゃ", "きや", 1},
      {"かんじ", "かじん", 1},
      {"A", "a", 1},
      {"\u304C", "\u304B\u3099", 0},
      {"e\u0301x", "x\u00E9", 1},
      {"👍🏽", "👍", 1},
      {"👍🏽あ", "あ👍🏽", 1},
      {"👨‍👩‍👧", "👨", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(EditDistance::damerauLevenshtein(c.a, c.b), c.distance);
    EXPECT_EQ(EditDistance::damerauLevenshtein(c.b, c.a), c.distance);
  }
}

}  // namespace
}  // namespace yorune
