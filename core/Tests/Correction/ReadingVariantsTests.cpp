/*
 * Checks two ways to recover a mistyped or misremembered reading. The loose variants are generated
 * by small kana edits such as voicing, moving or dropping a small kana, and adding ー; the
 * misreadings are looked up in a fixed table, as a whole reading or as the end of a longer one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/LooseReadings.h"
#include "YoruneDomain/Correction/Misreadings.h"

namespace yorune {
namespace {

using Texts = std::vector<std::string>;

TEST(LooseReadingsTest, MakesTheTypicalLooseVariantsInOrder) {
  struct Case {
    const char* reading;
    Texts expected;
  };
  // After any swap of a small kana, the edits run from left to right, and the added ー comes last.
  // Two characters are too few and fifteen too many, so the last two rows give nothing.
  const Case cases[] = {
      {"しゅう", {"じゅう", "しう", "しゅうー"}},
      {"しぇる", {"じぇる", "しぇるー"}},
      {"らーめん", {"らめん", "らーめんー"}},
      {"きゃし", {"きしゃ", "ぎゃし", "きし", "きゃじ", "きゃしー"}},
      {"きしゃ", {"きゃし", "きゅしゃ", "ぎしゃ", "きじゃ", "きし", "きしゃー"}},
      {"ちつぢ", {"ちゅつぢ", "ちつぢー"}},
      {"かき", {}},
      {"あいうえおかきくけこさしすせそ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    EXPECT_EQ(LooseReadings::variants(c.reading), c.expected);
  }
  // Fourteen characters are searched: nine voicings, ゅ after き and し, and ー.
  EXPECT_EQ(LooseReadings::variants("あいうえおかきくけこさしすせ").size(), 12u);
  // Many voiced kana: the earliest sixteen are kept, so the ー added at the end is not.
  const Texts many = LooseReadings::variants("はひふへほはひふ");
  // There are 16 voicings, two inserted ゅ and one ー, 19 in all. The cut at 16 loses the two
  // voicings of the last ふ and the ー.
  ASSERT_EQ(many.size(), 16u);
  EXPECT_EQ(many[0], "ばひふへほはひふ");
  EXPECT_EQ(many[2], "はひゅふへほはひふ");
  EXPECT_EQ(many[15], "はひふへほはぴふ");
}

TEST(LooseReadingsTest, GivesTheOtherMembersOfAVoicingGroup) {
  EXPECT_EQ(LooseReadings::voicingAlternatives("は"), (Texts{"ば", "ぱ"}));
  EXPECT_EQ(LooseReadings::voicingAlternatives("ぱ"), (Texts{"は", "ば"}));
  EXPECT_EQ(LooseReadings::voicingAlternatives("が"), Texts{"か"});
  // The ち and つ kana have no alternatives here, which is why ちつぢ above gets no voiced variant.
  for (const char* kana : {"ち", "つ", "ぢ", "づ", "あ", "a"}) {
    EXPECT_TRUE(LooseReadings::voicingAlternatives(kana).empty()) << kana;
  }
}

TEST(MisreadingsTest, LooksUpWholeReadingsAndEndings) {
  ASSERT_EQ(Misreadings::entries().size(), 31u);
  EXPECT_EQ(Misreadings::entry("こんにちわ")->word, "こんにちは");
  EXPECT_EQ(Misreadings::entry("ふいんき")->correctReading, "ふんいき");
  EXPECT_EQ(Misreadings::entry("ふんいき"), std::nullopt);
  struct Case {
    const char* reading;
    std::optional<std::int64_t> start;
    const char* word;
  };
  // The start counts characters, not bytes: きょうは is four, with ょ counted as one. A misreading
  // followed by more text, as in ふいんきだ, does not match.
  const Case cases[] = {
      {"あのふいんき", 2, "雰囲気"},    {"いちにちせんしゅう", 0, "一日千秋"},
      {"ふいんき", 0, "雰囲気"},        {"いき", std::nullopt, ""},
      {"ふいんきだ", std::nullopt, ""}, {"きょうはこんばんわ", 4, "こんばんは"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    const auto match = Misreadings::suffixEntry(c.reading);
    ASSERT_EQ(match.has_value(), c.start.has_value());
    if (match) {
      EXPECT_EQ(match->start, *c.start);
      EXPECT_EQ(match->entry.word, c.word);
    }
  }
}

}  // namespace
}  // namespace yorune
