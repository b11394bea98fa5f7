#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/KeyEditSearch.h"
#include "YoruneDomain/Romaji/KanaRomanizer.h"
#include "YoruneDomain/Romaji/RomajiTable.h"

namespace yorune {
namespace {

TEST(KanaRomanizerSpelling, PicksTheShortestThenThePlainerThenTheSmallestKeys) {
  struct Case {
    const char* kana;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      // Written out whatever the table holds.
      {"っ", "xtu"},
      {"ん", "nn"},
      // Shortest: "si" over "shi" and "ci"; "u" over "wu" and "whu".
      {"し", "si"},
      {"う", "u"},
      {"ち", "ti"},
      {"つ", "tu"},
      // Equal length: the one without an alternative head ("hu" over "fu", "zi" over "ji",
      // "ka" over "ca").
      {"ふ", "hu"},
      {"じ", "zi"},
      {"か", "ka"},
      // Both alternative heads: the smaller ("la" over "xa", "lya" over "xya").
      {"ぁ", "la"},
      {"ゃ", "lya"},
      {"ゎ", "lwa"},
      {"ゕ", "xka"},
      {"ゔ", "vu"},
      {"を", "wo"},
      {"ー", "-"},
      // Canonically equivalent spellings of a kana are found alike.
      {"か\u3099", "ga"},
      // No kana output or no entry: symbols, katakana, kanji, kana the table cannot type.
      {"←", std::nullopt},
      {"・", std::nullopt},
      {"カ", std::nullopt},
      {"漢", std::nullopt},
      {"ゐ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kana);
    EXPECT_EQ(KanaRomanizer::spelling(c.kana), c.expected);
  }
}

TEST(KanaRomanizerKeys, SpellsTextsGreedilyWithTheSmallTsu) {
  struct Case {
    const char* kana;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"がっこう", "gakkou"},
      {"っあ", "xtua"},
      {"っ", "xtu"},
      {"っっか", "xtukka"},
      {"かんな", "kannna"},
      {"", ""},
      // The longest kana text first: きゃ is one spelling, not き and ゃ.
      {"きゃく", "kyaku"},
      {"しゃしん", "shasinn"},
      {"ちゃ", "tya"},
      {"まっちゃ", "mattya"},
      // A small tsu before ん, a vowel, ー or the end is written out.
      {"っん", "xtunn"},
      {"っな", "xtuna"},
      {"らーめん", "ra-menn"},
      {"っー", "xtu-"},
      {"あっ", "axtu"},
      // A character without a spelling makes the whole text absent.
      {"カタカナ", std::nullopt},
      {"漢字", std::nullopt},
      {"かな←", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kana);
    EXPECT_EQ(KanaRomanizer::keys(c.kana), c.expected);
  }
}

TEST(KanaRomanizerKeys, EveryPairOfSingleKanaTypesBack) {
  const std::vector<std::string>& kana = KanaRomanizer::singleKana();
  for (const std::string& first : kana) {
    for (const std::string& second : kana) {
      const std::string text = first + second;
      SCOPED_TRACE(text);
      const std::optional<std::string> keys = KanaRomanizer::keys(text);
      ASSERT_TRUE(keys.has_value());
      EXPECT_EQ(KeyEditSearch::rawReading(*keys, RomajiTable::standard()), text);
    }
  }
}

TEST(KanaRomanizerSingleKana, IsSortedAndEndsWithSmallTsuAndSyllabicN) {
  const std::vector<std::string>& kana = KanaRomanizer::singleKana();
  ASSERT_GE(kana.size(), 2u);
  EXPECT_EQ(kana[kana.size() - 2], "っ");
  EXPECT_EQ(kana.back(), "ん");
  EXPECT_TRUE(std::is_sorted(kana.begin(), kana.end() - 2));
  EXPECT_EQ(std::count(kana.begin(), kana.end(), "っ"), 2);
  EXPECT_EQ(std::count(kana.begin(), kana.end(), "ん"), 2);
  EXPECT_EQ(kana.front(), "ぁ");
  EXPECT_EQ(kana[kana.size() - 3], "ー");  // U+30FC sorts after every hiragana
  for (const char* expected : {"あ", "ゔ", "ゕ", "ゖ", "ゎ", "を", "ぢ", "づ"}) {
    EXPECT_EQ(std::count(kana.begin(), kana.end(), expected), 1) << expected;
  }
  for (const char* missing : {"ゐ", "ゑ", "←", "きゃ"}) {
    EXPECT_EQ(std::count(kana.begin(), kana.end(), missing), 0) << missing;
  }
}

}  // namespace
}  // namespace yorune
