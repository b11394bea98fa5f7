/*
 * Tests how part of a candidate's text is matched to part of its reading. text cuts out what a
 * range of reading positions covers, or gives nullopt where no clean cut exists. isConsistent
 * decides whether a text could be read as a given reading, comparing the kana and letting other
 * characters stand for some of it.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Lattice/CandidateSpan.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using test::word;

TEST(CandidateSpanText, CutsWordsOnlyWhereTheySpellTheReading) {
  const Candidate kakimasu = test::candidate("書きます", 4, CandidateOrigin::engine(0), 0.0,
                                             {word("書き", 2), word("ます", 2)});
  struct Case {
    PositionRange range;
    std::optional<std::string> expected;
  };
  // Word ends lie at 2 and 4. Range {0, 1} ends inside 書き, but the き after the cut is spelt out,
  // so 書 stands for か. A start at 1 falls inside that word and gives nothing, as do empty and
  // out-of-range spans.
  const Case cases[] = {
      {{0, 1}, "書"},         {{2, 4}, "ます"},        {{1, 4}, std::nullopt},
      {{0, 4}, "書きます"},   {{0, 3}, "書きま"},      {{1, 2}, std::nullopt},
      {{2, 2}, std::nullopt}, {{-1, 2}, std::nullopt}, {{3, 5}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    EXPECT_EQ(CandidateSpan::text(kakimasu, c.range, "かきます"), c.expected);
  }
  Candidate miscounted = kakimasu;
  // The counts now add up to 5 for a reading of 4, which rejects even ranges that do not touch
  // this word.
  miscounted.words[1].readingCount = 3;
  for (const Case& c : cases)
    EXPECT_EQ(CandidateSpan::text(miscounted, c.range, "かきます"), std::nullopt);
}

TEST(CandidateSpanText, SkipsWordsWithoutReading) {
  const Candidate withMark =
      test::candidate("「書", 1, CandidateOrigin::engine(0), 0.0, {word("「", 0), word("書", 1)});
  // The bracket has no reading, so the span starting at 0 leaves it out.
  EXPECT_EQ(CandidateSpan::text(withMark, {0, 1}, "か"), "書");
}

TEST(CandidateSpanConsistency, MatchesKanaAndStandsInForTheRest) {
  struct Case {
    const char* text;
    const char* reading;
    bool expected;
  };
  // Hiragana and katakana compare as equal. A run of other characters needs at least one kana in
  // total: 東京 fails on an empty reading, while ヵ月 passes with い alone.
  const Case cases[] = {
      {"カ行", "かぎょう", true},
      {"かぎ", "かぎょう", false},
      {"々", "", false},
      {"ヵ月", "かげつ", true},
      {"ヵ月", "い", true},
      {"ヵ", "か", true},
      {"東京", "とうきょう", true},
      {"東京", "", false},
      {"", "", true},
      {"きょうは", "キョウハ", true},
      {"今日は", "きょうわ", false},
      {"見る", "みる", true},
      {"見る", "る", false},
      {"書きます", "かきます", true},
      {"書ます", "かきます", true},
      {"ゝ", "こ", true},
      {"が", "か\u3099", true},
      {"a", "えー", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text << " / " << c.reading);
    EXPECT_EQ(CandidateSpan::isConsistent(c.text, c.reading), c.expected);
  }
}

}  // namespace
}  // namespace yorune
