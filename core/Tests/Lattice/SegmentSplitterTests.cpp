/*
 * Checks how a converted text and its reading are divided into matching pieces. Splitting tries
 * the inner positions of the reading, asks for conversions of both sides, keeps a position when
 * the two results join up to the shown text, and then lets the kinds of the neighbouring
 * characters, and sometimes word information, veto the cut. The engine below feeds fixed answers
 * through callbacks and counts them, so the tests can pin both the result and the number of
 * lookups. The later tests call the cut rules directly.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Lattice/SegmentSplitter.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using SegmentSplitter::CharacterKind;
using SegmentSplitter::CutRule;
using SegmentSplitter::Split;
using SegmentSplitter::Words;
using test::word;

/// An engine stand-in answering from fixed tables, counting its calls.
struct Engine {
  std::map<std::string, std::vector<std::string>> conversions;
  std::map<std::string, Words> words;
  int candidateCalls = 0;
  int wordCalls = 0;

  // A reading missing from a table yields an empty list, which is how a test makes a position fail
  // to convert. Counters rise before the lookup, so misses count too.
  Split split(std::string_view shown, std::string_view reading) {
    return SegmentSplitter::split(
        shown, reading,
        [&](std::string_view r) {
          ++candidateCalls;
          const auto found = conversions.find(std::string(r));
          return found == conversions.end() ? std::vector<std::string>{} : found->second;
        },
        [&](std::string_view r) {
          ++wordCalls;
          const auto found = words.find(std::string(r));
          return found == words.end() ? Words{} : found->second;
        });
  }
};

TEST(SegmentSplitterSplit, CutsWhereBothSidesConvert) {
  Engine engine;
  engine.conversions = {{"きょう", {"京", "今日"}},
                        {"ははれ", {"母れ", "は晴れ"}},
                        {"きょうは", {"今日は"}},
                        {"はれ", {"晴れ", "腫れ"}}};
  engine.words = {{"ははれ", {word("は", 1, {.startsWithParticle = true}), word("晴れ", 2)}}};
  // Positions count characters of the reading, while pieces are taken from the shown text. After
  // きょう the sides 今日 and は晴れ join to the whole; after きょうは the sides 今日は and 晴れ do.
  EXPECT_EQ(engine.split("今日は晴れ", "きょうははれ"), (Split{{3, 4}, {"今日", "は", "晴れ"}}));
  // The reading has six characters and so five inner positions, each asking for conversions of its
  // left and right side.
  EXPECT_EQ(engine.candidateCalls, 10);
  // Only the cut after an ideograph needed words, and only the right side's.
  EXPECT_EQ(engine.wordCalls, 1);
}

TEST(SegmentSplitterSplit, PrefersTheShortestLeftMatch) {
  Engine engine;
  // At position 1 both ア with いウ and アい with ウ rebuild the text. The shorter left side wins
  // although it is listed second.
  engine.conversions = {{"あ", {"アい", "ア"}}, {"いう", {"いウ", "ウ"}}};
  EXPECT_EQ(engine.split("アいウ", "あいう"), (Split{{1}, {"ア", "いウ"}}));
}

TEST(SegmentSplitterSplit, DropsCutsThatDoNotMoveOnOrReachTheEnd) {
  Engine engine;
  // Position 1 cuts after ア; position 2's only match cuts there again; position 3's covers all.
  engine.conversions = {{"あ", {"ア"}},       {"いうえ", {"いウエ"}},   {"あい", {"ア"}},
                        {"うえ", {"いウエ"}}, {"あいう", {"アいウエ"}}, {"え", {""}}};
  EXPECT_EQ(engine.split("アいウエ", "あいうえ"), (Split{{1}, {"ア", "いウエ"}}));
  // A reading of one character has no inner position, so the text comes back as one piece. Without
  // cuts there is still exactly one piece, even for an empty text.
  EXPECT_EQ(engine.split("アいウエ", "あ"), (Split{{}, {"アいウエ"}}));
  EXPECT_EQ(engine.split("", "あいう"), (Split{{}, {""}}));
}

TEST(SegmentSplitterSplit, KeepsNineCutsAndJoinsTheRest) {
  Engine engine;
  // Every prefix and suffix of the text converts to itself, and katakana and hiragana alternate,
  // so all twelve inner positions cut.
  const std::string text = "アいアいアいアいアいアいア";
  const std::vector<std::string> characters = {"ア", "い", "ア", "い", "ア", "い", "ア",
                                               "い", "ア", "い", "ア", "い", "ア"};
  // Starting at 1 keeps both sides non-empty. The conditional picks which string to append to, so
  // characters before i form the prefix and the others the suffix.
  for (std::size_t i = 1; i < characters.size(); ++i) {
    std::string left, right;
    for (std::size_t k = 0; k < characters.size(); ++k) (k < i ? left : right) += characters[k];
    engine.conversions[left] = {left};
    engine.conversions[right] = {right};
  }
  const Split split = engine.split(text, text);
  EXPECT_EQ(split.positions, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(split.pieces.size(), 10u);
  // Nine cuts make ten pieces: the ninth is the single character at index 8, and the last holds
  // the remaining four, indexes 9 to 12.
  EXPECT_EQ(split.pieces[8], "ア");
  EXPECT_EQ(split.pieces[9], "いアいア");
  EXPECT_EQ(SegmentSplitter::maximumPositions, 9);
}

TEST(SegmentSplitterRules, CoverEveryPairOfKindsOnce) {
  const CharacterKind kinds[] = {CharacterKind::hiragana, CharacterKind::katakana,
                                 CharacterKind::other};
  // Rows are the kind of the character before the cut, columns the kind of the character after it,
  // both in the order of the array above. The table is not symmetric: hiragana before an ideograph
  // and after one follow different rules.
  const CutRule expected[3][3] = {
      {CutRule::particleOrPredicate, CutRule::always, CutRule::singleHiraganaBeforeIdeograph},
      {CutRule::always, CutRule::never, CutRule::always},
      {CutRule::afterIdeograph, CutRule::always, CutRule::betweenIdeographs},
  };
  for (int l = 0; l < 3; ++l) {
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(::testing::Message() << l << " " << f);
      EXPECT_EQ(SegmentSplitter::cutRule(kinds[l], kinds[f]), expected[l][f]);
    }
  }
  // These probe the edges of the kana ranges: the iteration mark ゝ and the middle dot ・ are not
  // kana here, while the long vowel mark ー counts as katakana. か with a separate voicing mark is
  // one character of two code points and falls under other.
  EXPECT_EQ(SegmentSplitter::kind("ゖ"), CharacterKind::hiragana);
  EXPECT_EQ(SegmentSplitter::kind("ゝ"), CharacterKind::other);
  EXPECT_EQ(SegmentSplitter::kind("ヺ"), CharacterKind::katakana);
  EXPECT_EQ(SegmentSplitter::kind("ー"), CharacterKind::katakana);
  EXPECT_EQ(SegmentSplitter::kind("・"), CharacterKind::other);
  EXPECT_EQ(SegmentSplitter::kind("か\u3099"), CharacterKind::other);
}

TEST(SegmentSplitterRules, AllowCutsByKindsAndWords) {
  struct Case {
    const char* before;
    const char* after;
    Words left;
    Words right;
    bool expected;
  };
  const Words none;
  const Words twoReading = {word("ねこ", 2)};
  const Words oneReading = {word("ね", 1)};
  const Words particle = {word("が", 1, {.startsWithParticle = true})};
  const Words conjunctive = {
      word("が", 1, {.startsWithParticle = true, .startsWithConjunctiveParticle = true})};
  const Words endsWithParticle = {word("ねこが", 3, {.endsWithParticle = true})};
  const Words endsSentence = {
      word("よね", 2, {.endsWithParticle = true, .endsWithSentenceFinalParticle = true})};
  const Words predicate = {word("いる", 2, {.startsWithPredicate = true})};
  // An empty side or a right side starting with a small ッ is refused before any rule. Between
  // hiragana, a particle on the right needs a left word with a reading longer than one and must
  // not be conjunctive; a predicate needs a left word ending in a particle that is not
  // sentence-final. One hiragana before an ideograph needs a word ending in a particle, two do
  // not. After an ideograph, a non-particle word needs at least two characters on the left, and
  // between ideographs both sides need two. The letter A shares the kind other but is not an
  // ideograph, so those limits do not bind it.
  const Case cases[] = {
      {"", "か", twoReading, particle, false},
      {"ねこ", "ッ", twoReading, particle, false},
      {"ねこ", "が", twoReading, particle, true},
      {"ね", "が", oneReading, particle, false},
      {"ねこ", "が", twoReading, conjunctive, false},
      {"ねこ", "が", none, particle, false},
      {"ねこが", "いる", endsWithParticle, predicate, true},
      {"よね", "いる", endsSentence, predicate, false},
      {"ねこ", "カ", none, none, true},
      {"が", "猫", endsWithParticle, none, true},
      {"が", "猫", twoReading, none, false},
      {"が", "猫", none, none, false},
      {"ねが", "猫", none, none, true},
      {"が", "A", none, none, true},
      {"カタ", "カナ", none, none, false},
      {"カタ", "な", none, none, true},
      {"カタ", "名", none, none, true},
      {"東京", "は", none, particle, true},
      {"京", "は", none, twoReading, false},
      {"東京", "は", none, twoReading, true},
      {"東京", "は", none, conjunctive, false},
      {"東京", "は", none, none, false},
      {"A", "は", none, none, true},
      {"A", "カ", none, none, true},
      {"東京", "都", none, none, false},
      {"東京", "都庁", none, none, true},
      {"A", "都", none, none, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << "|" << c.after);
    int leftCalls = 0;
    int rightCalls = 0;
    // Words are passed as callables so that they are looked up on demand. A rule may need no
    // lookup, but must not ask for the same side twice.
    EXPECT_EQ(SegmentSplitter::allows(
                  c.before, c.after,
                  [&] {
                    ++leftCalls;
                    return c.left;
                  },
                  [&] {
                    ++rightCalls;
                    return c.right;
                  }),
              c.expected);
    EXPECT_LE(leftCalls, 1);
    EXPECT_LE(rightCalls, 1);
  }
}

TEST(SegmentSplitterRules, CutsWordBetweenIdeographsAndInKatakana) {
  struct Case {
    const char* before;
    const char* after;
    bool expected;
  };
  // This is the counterpart of the cut rules for neighbours of one kind: 東京 before 都 strands a
  // single ideograph and cuts a word, 東京 before 都庁 does not. Between katakana it holds, and across
  // different kinds or with an empty side it does not.
  const Case cases[] = {
      {"東京", "都", true},   {"東京", "都庁", false}, {"京", "都庁", true},
      {"カタ", "カナ", true}, {"カタ", "な", false},   {"かな", "カナ", false},
      {"", "都", false},      {"東京", "", false},     {"東京", "タワー", false},
      {"A", "都", false},     {"都", "A", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << "|" << c.after);
    EXPECT_EQ(SegmentSplitter::cutsWord(c.before, c.after), c.expected);
  }
}

}  // namespace
}  // namespace yorune
