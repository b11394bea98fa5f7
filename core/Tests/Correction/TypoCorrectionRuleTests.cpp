/*
 * Checks the decision whether typed romaji was meant as an English word, and which spelling to
 * offer. A composition filled with keys yields tails, the candidate stretches at its end, and a
 * filter picks those worth a spelling check. Reading scores then decide between Japanese and
 * English, and a correction is chosen from a list of suggestions. Smaller helpers judge the
 * surroundings: the words that follow English, Japanese text nearby, and characters that continue
 * an identifier.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/TypoCorrectionRule.h"
#include "YoruneDomain/Romaji/Composition.h"

namespace yorune {
namespace {

// Goes through the real romaji table, so unconverted and pending keys arise as they do in typing.
Composition typed(std::string_view keys) {
  Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
  composition.insertRomaji(keys);
  return composition;
}

// Reduces tails to their keys, since their start positions are not the point of these tests.
std::vector<std::string> keysOf(const std::vector<Composition::Tail>& tails) {
  std::vector<std::string> keys;
  for (const Composition::Tail& tail : tails) keys.push_back(tail.keys);
  return keys;
}

TEST(TypoCorrectionRuleTest, ListsTheWordsThatFollowEnglish) {
  EXPECT_EQ(TypoCorrectionRule::wordsAfterEnglish.size(), 25u);
  // The first test wants the whole word, the second just a listed word at the front: からだ fails the
  // first and passes the second because it begins with から.
  EXPECT_TRUE(TypoCorrectionRule::isWordAfterEnglish("から"));
  EXPECT_FALSE(TypoCorrectionRule::isWordAfterEnglish("からだ"));
  EXPECT_TRUE(TypoCorrectionRule::startsLikeFollowingEnglish("からだ"));
  EXPECT_TRUE(TypoCorrectionRule::startsLikeFollowingEnglish("です"));
  EXPECT_FALSE(TypoCorrectionRule::startsLikeFollowingEnglish("ね"));
  EXPECT_FALSE(TypoCorrectionRule::startsLikeFollowingEnglish(""));
}

TEST(TypoCorrectionRuleTest, TakesTailsThatMayBeAnEnglishWord) {
  const TypoCorrectionRule rule{TypoCorrectionLevel::standard};
  // "help" leaves "l" unconverted and "p" pending, which holds the tails back unless asked for;
  // a lone pending "n" does not.
  EXPECT_TRUE(rule.tails(typed("help"), false).empty());
  EXPECT_EQ(keysOf(rule.tails(typed("help"), true)), std::vector<std::string>{"help"});
  EXPECT_EQ(keysOf(rule.tails(typed("helpn"), false)), std::vector<std::string>{"helpn"});
  // Fewer than four keys, capitals, or a buffer that converts cleanly give none.
  EXPECT_TRUE(rule.tails(typed("hlp"), true).empty());
  EXPECT_TRUE(rule.tails(typed("Help"), true).empty());
  EXPECT_TRUE(rule.tails(typed("kakikukeko"), true).empty());
  EXPECT_TRUE(TypoCorrectionRule{TypoCorrectionLevel::off}.tails(typed("help"), true).empty());
  // Both levels that are on find the same tails; they differ later, in what they do with
  // suggestions.
  EXPECT_EQ(TypoCorrectionRule{TypoCorrectionLevel::conservative}.tails(typed("help"), true),
            rule.tails(typed("help"), true));
}

TEST(TypoCorrectionRuleTest, ChecksTailsThatStartUnconvertedAndTheLastOne) {
  const auto tail = [](std::string keys, bool unconvertible, std::int64_t start) {
    return Composition::Tail{.keys = std::move(keys),
                             .rawStart = start,
                             .kanaStart = start,
                             .startsWithUnconvertible = unconvertible};
  };
  // The first tail is kept for its unconvertible start and "cd" for being last; "bcd" is neither
  // and is dropped.
  const std::vector<Composition::Tail> tails{tail("abcd", true, 0), tail("bcd", false, 1),
                                             tail("cd", false, 2)};
  EXPECT_EQ(keysOf(TypoCorrectionRule::misspellingTails(tails)),
            (std::vector<std::string>{"abcd", "cd"}));
  // A tail that is both last and unconvertible is listed once.
  const std::vector<Composition::Tail> lastUnconvertible{tail("abcd", false, 0),
                                                         tail("bcd", true, 1)};
  EXPECT_EQ(keysOf(TypoCorrectionRule::misspellingTails(lastUnconvertible)),
            std::vector<std::string>{"bcd"});
  EXPECT_TRUE(TypoCorrectionRule::misspellingTails({}).empty());
}

TEST(TypoCorrectionRuleTest, ReadsAsEnglishWhenTheFollowingReadingWinsBy15) {
  const TypoCorrectionRule rule{TypoCorrectionLevel::conservative};
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    TypoCorrectionRule::ReadingScores scores;
    bool expected;
  };
  // The following reading must lead by more than 15: -20 against -40 is a lead of 20 and passes,
  // while -20 against -35 is exactly 15 and fails. The lead does not help when the reading is ね,
  // which no listed word begins, or in the boundary case with を. Infinity minus infinity is NaN,
  // and a comparison with NaN is false, so unusable scores leave the text Japanese.
  const Case cases[] = {
      {{.japanese = -40.0, .following = -20.0, .followingReading = "です"}, true},
      {{.japanese = -35.0, .following = -20.0, .followingReading = "です"}, false},
      {{.japanese = -40.0, .following = -20.0, .followingReading = "ね"}, false},
      {{.endsOnBoundary = true, .japanese = -40.0, .following = -20.0, .followingReading = "を"},
       false},
      {{.japanese = -infinity, .following = -infinity, .followingReading = "です"}, false},
      {{.japanese = std::nan(""), .following = infinity, .followingReading = "です"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scores.japanese) + " " + std::string(c.scores.followingReading));
    EXPECT_EQ(rule.readsAsEnglish(c.scores), c.expected);
  }
  // The scores that pass at the conservative level fail when the level is off.
  EXPECT_FALSE(TypoCorrectionRule{TypoCorrectionLevel::off}.readsAsEnglish(cases[0].scores));
}

TEST(TypoCorrectionRuleTest, ChoosesTheFirstCloseSuggestion) {
  const TypoCorrectionRule standard{TypoCorrectionLevel::standard};
  // "Hello" wins as the first acceptable entry and keeps its capital. "hel" and "he-lo" come
  // earlier but are passed over, and "help", also one letter away, comes too late.
  const std::vector<std::string> suggestions{"hel", "he-lo", "Hello", "help"};
  EXPECT_EQ(standard.correction("helo", false, suggestions), "Hello");
  const std::vector<std::string> far{"halibut", "yellow"};
  EXPECT_EQ(standard.correction("helo", false, far), std::nullopt);
  // With true as the second argument the typed keys come back as they are, capitals included, even
  // when no suggestion is close.
  EXPECT_EQ(standard.correction("Helo", true, far), "Helo");
  const TypoCorrectionRule conservative{TypoCorrectionLevel::conservative};
  // The conservative level never takes a suggestion here, but it still returns the typed keys when
  // the flag is true.
  EXPECT_EQ(conservative.correction("helo", false, suggestions), std::nullopt);
  EXPECT_EQ(conservative.correction("helo", true, suggestions), "helo");
}

TEST(TypoCorrectionRuleTest, TellsJapaneseSentencesAndIdentifiers) {
  // Japanese on either side is enough: the character after the cursor or the text before it.
  EXPECT_TRUE(TypoCorrectionRule::isInJapaneseSentence("", "あ"));
  EXPECT_FALSE(TypoCorrectionRule::isInJapaneseSentence("", "a"));
  EXPECT_FALSE(TypoCorrectionRule::isInJapaneseSentence("abc", std::nullopt));
  EXPECT_TRUE(TypoCorrectionRule::isInJapaneseSentence("abc東", "a"));
  for (const char* character : {"_", ".", "a", "Z", "0"}) {
    EXPECT_TRUE(TypoCorrectionRule::continuesIdentifier(character)) << character;
  }
  // A full-width letter is not an identifier character, and neither is the empty string found at
  // the end of a text.
  for (const char* character : {"-", " ", "あ", "ａ", ""}) {
    EXPECT_FALSE(TypoCorrectionRule::continuesIdentifier(character)) << character;
  }
}

TEST(TypoCorrectionRuleTest, FindsJapaneseThatFollowsLetters) {
  // Suffixes are tried from the longest down, always leaving at least one letter in front, so a
  // lone "a" has nothing to try.
  const std::pair<const char*, bool> cases[] = {
      {"xyzdesu", true},  // "desu" is the first clean suffix
      {"xyzne", false},   // "ne" gives ね, which neither begins nor is begun by a listed word
      {"xkar", false},    // "kar" leaves "r" pending, "ar" too; "r" alone: nothing clean
      {"xshi", true},     // し begins "した", "して" and the rest
      {"a", false},      {"", false},
  };
  for (const auto& [keys, expected] : cases) {
    SCOPED_TRACE(keys);
    EXPECT_EQ(TypoCorrectionRule::endsWithJapaneseAfterLetters(keys), expected);
  }
  // The first clean suffix decides, even when a shorter one would match: "nedesu" types cleanly
  // as ねです, which begins no listed word.
  EXPECT_FALSE(TypoCorrectionRule::endsWithJapaneseAfterLetters("xnedesu"));
}

}  // namespace
}  // namespace yorune
