#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Dictionary/ReadingNormalization.h"

namespace yorune {
namespace {

TEST(ReadingNormalization, NormalizesKanaAndRomajiReadings) {
  struct Case {
    std::string text;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"  カンジ\u3000", "かんじ"},
      {"Kanji", "かんじ"},
      {"kanji-", "かんじー"},
      {"n", "ん"},
      {"xyz", "xyz"},
      {"tokyo2", "ときょ2"},
      {"ー", "ー"},
      {"ヴァイオリン", "ゔぁいおりん"},
      {"\n\tかな\r\n", "かな"},
      {"KAK", "かk"},
      // A decomposed voiced mark is the same reading as the composed kana.
      {"か\u3099", "が"},
      {"カ\u3099ッコウ", "がっこう"},
      // No reading.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\u3000\n", std::nullopt},
      {"123", std::nullopt},
      {"-", std::nullopt},
      {"かnji", std::nullopt},
      {"kan ji", std::nullopt},
      {"かん じ", std::nullopt},
      {"漢字", std::nullopt},
      {"ヷ", std::nullopt},
      {"ｶﾅ", std::nullopt},
      {"ＫＡＮＪＩ", std::nullopt},
      {"kanji!", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadingNormalization::normalized(c.text), c.expected);
  }
}

TEST(ReadingNormalization, EveryReadingItGivesIsNormalized) {
  for (const char* text : {"  カンジ\u3000", "Kanji", "tokyo2", "kak", "ー", "xyz", "か\u3099"}) {
    SCOPED_TRACE(text);
    const std::optional<std::string> reading = ReadingNormalization::normalized(text);
    ASSERT_TRUE(reading.has_value());
    EXPECT_TRUE(ReadingNormalization::isNormalizedReading(*reading));
  }
  // A reading of kana only, or of letters only, is its own normal form; one that mixes kana with
  // letters or digits left by the romaji conversion has none when given again.
  EXPECT_EQ(ReadingNormalization::normalized("かんじ"), "かんじ");
  EXPECT_EQ(ReadingNormalization::normalized("xyz"), "xyz");
  EXPECT_EQ(ReadingNormalization::normalized("ときょ2"), std::nullopt);
}

TEST(ReadingNormalization, RomajiThatTypesSymbolsHasNoReading) {
  for (const char* text : {"zh", "tozl", "z-", "zk"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ReadingNormalization::normalized(text), std::nullopt);
  }
}

TEST(ReadingNormalization, IsNormalizedReadingChecksEveryScalar) {
  struct Case {
    std::string text;
    bool expected;
  };
  const Case cases[] = {
      {"かんじ", true},   {"kanji", true},     {"ー", true},      {"abc-1", true},
      {"ゔゕゖ", true},   {"Kanji", false},    {"カンジ", false}, {"", false},
      {"かん じ", false}, {"か\u3099", false}, {"ゟ", false},     {"かな。", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadingNormalization::isNormalizedReading(c.text), c.expected);
  }
}

}  // namespace
}  // namespace yorune
