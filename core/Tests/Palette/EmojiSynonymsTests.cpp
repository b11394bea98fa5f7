/*
 * Checks how synonym text becomes a lookup from word and reading to emoji, and how a word is
 * judged to fit an emoji's name. The relevance tests go from small to large: script classes,
 * splitting text into kana words, word boundaries, and last the ordered rules of matches. Those
 * rules depend on their order, so most of the final table shows one rule deciding or shutting off
 * another.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Palette/EmojiRelevance.h"
#include "YoruneDomain/Palette/EmojiSynonyms.h"

namespace yorune {
namespace {

using Texts = std::vector<std::string>;

TEST(EmojiSynonyms, MergesLinesAndLeavesOutBadOnes) {
  // The fields are word, reading and emoji. The first two lines share a key, so their lists join
  // as 🐱 🐈 😺, with the second 🐈 dropped and the fourth field ignored. The いぬ lines each fail for a
  // reason of their own: a comment mark, a missing field, an empty word, an empty reading, a blank
  // list and ill-formed UTF-8.
  const auto synonyms = EmojiSynonyms::fromText(
      "ねこ\tねこ\t🐱 🐈\n"
      "ねこ\tねこ\t🐈  😺\textra\n"
      "# いぬ\tいぬ\t🐶\n"
      "いぬ\tいぬ\n"
      "\tいぬ\t🐶\n"
      "いぬ\t\t🐶\n"
      "いぬ\tいぬ\t   \n"
      "いぬ\tいぬ\t\xff🐶\n"
      "猫\tねこ\t🐈\u00A0😼\n"
      "ねこ\tネコ\t🐾");
  const EmojiWord cat{.text = "ねこ", .isNoun = true};
  EXPECT_EQ(synonyms.emoji("ねこ", cat), (Texts{"🐱", "🐈", "😺"}));
  // Readings are compared as written here: ネコ does not reach the list kept under ねこ.
  EXPECT_EQ(synonyms.emoji("ネコ", cat), (Texts{"🐾"}));
  EXPECT_TRUE(synonyms.emoji("いぬ", EmojiWord{.text = "いぬ"}).empty());
  // Only U+0020 separates emoji; the no-break space stays inside one entry.
  EXPECT_EQ(synonyms.emoji("ねこ", EmojiWord{.text = "猫"}), (Texts{"🐈\u00A0😼"}));
  // The word's own text first, then its hiragana text, each emoji once.
  EXPECT_EQ(synonyms.emoji("ねこ", EmojiWord{.text = "猫", .hiraganaText = "ねこ"}),
            (Texts{"🐈\u00A0😼", "🐱", "🐈", "😺"}));
  // When both texts are the same, the second lookup adds nothing.
  EXPECT_EQ(synonyms.emoji("ねこ", EmojiWord{.text = "ねこ", .hiraganaText = "ねこ"}),
            (Texts{"🐱", "🐈", "😺"}));
  // The five are 🐱, 🐈, 😺, 🐾 and the entry holding a no-break space.
  EXPECT_EQ(synonyms.allEmoji().size(), 5u);
  EXPECT_TRUE(EmojiSynonyms().allEmoji().empty());
  EXPECT_TRUE(EmojiSynonyms().emoji("ねこ", cat).empty());
}

TEST(EmojiRelevance, ClassesCharactersByTheirFirstScalar) {
  EXPECT_FALSE(EmojiRelevance::isHiragana(""));
  EXPECT_TRUE(EmojiRelevance::isHiragana("らーめん"));
  EXPECT_FALSE(EmojiRelevance::isHiragana("ラーメン"));
  EXPECT_TRUE(EmojiRelevance::containsKanji("お茶"));
  // The iteration mark alone counts as kanji.
  EXPECT_TRUE(EmojiRelevance::containsKanji("々"));
  EXPECT_FALSE(EmojiRelevance::containsKanji("おちゃ"));

  struct Case {
    std::string text;
    Texts expected;
  };
  // A run ends where the script class changes. Kanji and Latin letters end a run and are left out,
  // and a repeated run is kept. The long mark ー is in another class than hiragana, so らーめん gives
  // three pieces.
  const Case cases[] = {
      {"", {}},
      {"猫のかお", {"のかお"}},
      {"らーめん", {"ら", "ー", "めん"}},
      {"カフェオレ", {"カフェオレ"}},
      {"ねこネコ猫ねこ", {"ねこ", "ネコ", "ねこ"}},
      {"ㇰa゛", {"ㇰ", "゛"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EmojiRelevance::kanaWords(c.text), c.expected);
  }
}

TEST(EmojiRelevance, FindsWordsAtBoundaries) {
  struct Case {
    std::string word;
    std::string text;
    bool expected;
  };
  // The neighbour on each side must be missing or of another script class. ねこ passes in 猫ねこ猫,
  // between kanji, and fails in ねこのて, where hiragana goes on. An empty word is not found.
  const Case cases[] = {
      {"猫", "猫の顔", true},
      {"猫", "子猫", false},
      {"ねこ", "こねこ", false},
      {"ねこ", "猫ねこ猫", true},
      {"ねこ", "ねこのて", false},
      {"ねこ", "ねこ ", true},
      {"ネコ", "ねこネコ", true},
      {"", "猫", false},
      {"猫の顔", "猫", false},
      // Latin letters have no script class, so each of their edges is a boundary.
      {"ab", "xab ab", true},
      {"ab", "xab", true},
      {"猫", "猫", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word + " in " + c.text);
    EXPECT_EQ(EmojiRelevance::occursAtWordBoundary(c.word, c.text), c.expected);
  }
}

TEST(EmojiRelevance, TriesTheRulesInOrder) {
  struct Case {
    std::string rule;
    PaletteItem item;
    std::string reading;
    EmojiWord word;
    bool expected;
  };
  const PaletteItem catFace{.text = "🐱", .japaneseName = "猫の顔", .nameReading = "ねこのかお"};
  // The number in a label is the rule meant to settle the row, so the row has to get past the
  // earlier ones. 猫 stands at a boundary in 猫の顔, yet the reading いぬ, which is not in ねこのかお, keeps
  // rule 8 from accepting it. Some neighbouring rows differ in one input, such as isNoun for rule
  // 11 or the readings for rule 12.
  const Case cases[] = {
      {"1 empty name", {.text = "🐱"}, "ねこ", {.text = "猫"}, false},
      {"2 empty word", catFace, "ねこ", {.text = ""}, false},
      {"3 hiragana text",
       {.text = "🐱", .japaneseName = "ねこ"},
       "x",
       {.text = "猫", .hiraganaText = "ねこ"},
       true},
      {"4 equal text", {.text = "🈁", .japaneseName = "ここ"}, "", {.text = "ここ"}, true},
      {"5 equal hiragana", {.text = "🐱", .japaneseName = "ねこ"}, "", {.text = "ネコ"}, true},
      {"6 enclosed ideograph",
       {.text = "🈁", .japaneseName = "ここ です"},
       "ここ",
       {.text = "ここ"},
       false},
      {"6 circled", {.text = "㊗", .japaneseName = "祝 の字"}, "いわい", {.text = "祝"}, false},
      {"8 boundary", catFace, "ねこ", {.text = "猫"}, true},
      {"8 no boundary",
       {.text = "🐈", .japaneseName = "子猫", .nameReading = "こねこ"},
       "ねこ",
       {.text = "猫"},
       false},
      {"7 skips 8", catFace, "いぬ", {.text = "猫"}, false},
      {"7 empty reading", catFace, "", {.text = "猫"}, false},
      {"9 kana word",
       {.text = "🍜", .japaneseName = "湯気の出るラーメン"},
       "らーめん",
       {.text = "らーめん"},
       true},
      {"10 keyword in name",
       {.text = "🍵", .japaneseName = "湯飲みお茶", .keywords = {"お茶"}},
       "おちゃ",
       {.text = "お茶"},
       true},
      {"10 off by 7",
       {.text = "🍵", .japaneseName = "湯飲みお茶", .nameReading = "ゆのみ", .keywords = {"お茶"}},
       "おちゃ",
       {.text = "お茶"},
       false},
      {"11 noun keyword",
       {.text = "🍵", .japaneseName = "湯飲み、おちゃ", .nameReading = "ゆのみ", .keywords = {"茶"}},
       "おちゃ",
       {.text = "茶", .isNoun = true},
       true},
      {"11 not a noun",
       {.text = "🍵", .japaneseName = "湯飲み、おちゃ", .nameReading = "ゆのみ", .keywords = {"茶"}},
       "おちゃ",
       {.text = "茶", .isNoun = false},
       false},
      {"12 katakana reading",
       {.text = "☕", .japaneseName = "熱いカフェオレ", .readings = {"かふぇ"}},
       "かふぇ",
       {.text = "カフェ"},
       true},
      {"12 reading missing",
       {.text = "☕", .japaneseName = "熱いカフェオレ"},
       "かふぇ",
       {.text = "カフェ"},
       false},
      {"13 nothing", catFace, "ねこ", {.text = "犬"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(EmojiRelevance::matches(c.item, c.reading, c.word), c.expected);
  }
}

}  // namespace
}  // namespace yorune
