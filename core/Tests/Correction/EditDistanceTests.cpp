/*
 * Checks the edit distance between two texts, first against hand-worked pairs and then against a
 * plain table implementation kept here as the reference. Short texts are compared exhaustively and
 * long ones around the length where the tested function changes its method. The reference compares
 * bytes, so it serves only for ASCII; expected values for kana and emoji are written out.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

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
  // "ca" to "abc" is 3, not 2, because a swapped pair may not be edited again by an insertion
  // between its letters. Canonically equal spellings are 0 apart, and an emoji with its modifiers
  // or joiners is one character.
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

// The table itself, cell by cell, over single-byte characters.
std::int64_t referenceDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::int64_t>> d(a.size() + 1, std::vector<std::int64_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<std::int64_t>(i);
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<std::int64_t>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::int64_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // The bounds on i and j keep the indexes below from wrapping. For "abc" and "acb", the last
      // cell takes d[1][1] + 1 = 1 instead of 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

TEST(EditDistance, AgreesWithTheTableOnEveryShortText) {
  std::vector<std::string> texts{""};
  for (std::size_t start = 0; texts.back().size() < 4;) {
    // Fixing the end first extends only the previous length, giving 1 + 3 + 9 + 27 + 81 = 121
    // texts.
    const std::size_t end = texts.size();
    for (std::size_t i = start; i < end; ++i) {
      for (const char c : {'a', 'b', 'c'}) texts.push_back(texts[i] + c);
    }
    start = end;
  }
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      ASSERT_EQ(EditDistance::damerauLevenshtein(a, b), referenceDistance(a, b)) << a << " / " << b;
    }
  }
}

TEST(EditDistance, AgreesWithTheTableOnLongTexts) {
  // Patterns of more than 64 characters take the row-by-row path.
  std::string a;
  std::string b;
  for (int i = 0; i < 90; ++i) {
    a += static_cast<char>('a' + (i * 7) % 5);
    b += static_cast<char>('a' + (i * 11 + i / 9) % 5);
  }
  // The lengths sit on both sides of the 64-character limit, and both argument orders are tried.
  for (const std::size_t length : {63u, 64u, 65u, 90u}) {
    SCOPED_TRACE(length);
    const std::string x = a.substr(0, length);
    EXPECT_EQ(EditDistance::damerauLevenshtein(x, b), referenceDistance(x, b));
    EXPECT_EQ(EditDistance::damerauLevenshtein(b, x), referenceDistance(b, x));
  }
  const std::string kana =
      "きゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃ"
      "きゃきゃきゃきゃきゃきゃきゃきゃきゃきゃきゃ";
  // The lengths differ by two, so 2 is the least possible, and inserting the two leading
  // characters reaches it.
  EXPECT_EQ(EditDistance::damerauLevenshtein(kana, "ゃき" + kana), 2);
}

}  // namespace
}  // namespace yorune
