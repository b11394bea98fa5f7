/*
 * Checks the rules that recognise conversion candidates with broken spellings: scripts mixed
 * within a word, cuts around a sokuon, numbers before words that are not counters, and kanji after
 * a sokuon stem. The character tables come first, then each rule on plain text or on candidates
 * built by the fixtures. The last tests cover isBroken(), which applies the rules depending on the
 * origin, and cleaned(), which filters a whole list. Many rows come in near pairs that differ in
 * one character, so a changed rule shows up as one half of a pair failing.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/BrokenSpellings.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

namespace BS = BrokenSpellings;
using test::candidate;
using test::texts;
using test::word;

// Counts through a set, so a repeated character adds nothing. A member replaced by a copy of
// another one makes the count fall short.
std::size_t distinct(std::u32string_view table) {
  return std::set<char32_t>(table.begin(), table.end()).size();
}

TEST(BrokenSpellingTables, HoldTheirMembersOnce) {
  EXPECT_EQ(distinct(BS::smallKana), 18u);
  EXPECT_EQ(distinct(BS::kanjiBeforeSokuon), 11u);
  EXPECT_EQ(distinct(BS::emphaticKanji), 9u);
  // Both forms of the kanji for "scratch" are emphatic.
  EXPECT_NE(BS::emphaticKanji.find(U'\u63BB'), std::u32string_view::npos);
  EXPECT_NE(BS::emphaticKanji.find(U'\u6414'), std::u32string_view::npos);
  EXPECT_EQ(distinct(BS::counterKatakana), 2u);
  EXPECT_EQ(distinct(BS::placeKatakana), 3u);
  EXPECT_EQ(distinct(BS::noteNames), 7u);
  EXPECT_EQ(distinct(BS::counters), 146u);
  EXPECT_EQ(distinct(BS::numeralCharacters), 16u);
  EXPECT_EQ(
      std::set<std::string_view>(BS::emphaticPrefixes.begin(), BS::emphaticPrefixes.end()).size(),
      8u);
  // The 80 keys map to just five small vowels. Keys and values are therefore collected apart: the
  // first set checks the size, the second that no other mark is used.
  std::set<char32_t> keys;
  std::set<char32_t> values;
  for (const auto& [key, value] : BS::elongationMarks) {
    keys.insert(key);
    values.insert(value);
  }
  EXPECT_EQ(keys.size(), 80u);
  EXPECT_EQ(values, (std::set<char32_t>{U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ'}));
}

// The text is judged by itself, without words or origin. ASCII, full-width and Roman numerals
// count alike before カ, as in 3カ月, ５カ月 and Ⅳカ条, and 々 can take the place of a kanji, as in 々ッ子.
// Empty text and a lone small kana pass.
TEST(BrokenSpellingScriptBreak, FollowsTheScriptRules) {
  struct Case {
    const char* text;
    bool breaks;
  };
  // In these rows a small katakana vowel after hiragana passes only at the end and after a kana of
  // the same vowel: ごォ passes, がォ has the wrong vowel and ごォる goes on after it. ッ passes between
  // kanji, 切ッ手, but not from kanji to hiragana, 食ッて. ケ passes between kanji, 山ケ丘, but not at the
  // end, 山ケ. A note name needs 長調 or 短調 after it, so イ短調 passes and イ調 breaks.
  const Case cases[] = {
      {"すごかァ", false}, {"かァい", true},  {"かィ", true},    {"かッ", true},
      {"カぁ", true},      {"漢ぁ", true},    {"真ッ赤", false}, {"食ッて", true},
      {"切ッ手", false},   {"カッと", false}, {"カッた", true},  {"三ヶ月", false},
      {"3カ月", false},    {"五カ国", false}, {"一ノ瀬", false}, {"ハ長調", false},
      {"あイう", true},    {"かン", true},    {"カン", false},   {"ABCイ", false},
      {"", false},         {"ァ", false},     {"Aぁ", true},     {"5ッ", false},
      {"5ッあ", true},     {"々ッ子", false}, {"テレビ", false}, {"コーヒーを", false},
      {"山ケ", true},      {"山ケ丘", false}, {"イ短調", false}, {"イ調", true},
      {"ごォ", false},     {"ごォる", true},  {"がォ", true},    {"ぁ", false},
      {"５カ月", false},   {"Ⅳカ条", false},  {"Ⅳぁ", true},     {"ガッツ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BS::hasScriptBreak(c.text), c.breaks);
  }
}

TEST(BrokenSpellingFragments, KeepEmphaticPrefixesAndKanjiBeforeSokuon) {
  struct Case {
    const char* text;
    // The position of the cut, as the number of characters before it: 2 in あっ飛 lies between the
    // sokuon and the kanji. Negative positions and the end of the text are allowed and give false.
    std::int64_t at;
    bool fragment;
  };
  // A fragment has a sokuon before the cut and a kanji after it; 々 does not count as that kanji
  // here. ぶっ飛 is spared for its emphatic prefix, in katakana too. 切ッ手 is a fragment with the
  // katakana sokuon while 切っ手 is not, and 一ッ本 is spared. What stands before the kana matters as
  // well: すあっ飛 is a fragment, 山あっ飛 is not.
  const Case cases[] = {
      {"ぶっ飛", 2, false}, {"ブッ飛", 2, false}, {"あっ飛", 2, true},  {"山あっ飛", 3, false},
      {"切ッ手", 2, true},  {"切っ手", 2, false}, {"一ッ本", 2, false}, {"すあっ飛", 3, true},
      {"ーっ飛", 2, true},  {"あっ飛", 1, false}, {"あっ飛", 3, false}, {"あっ飛", -1, false},
      {"あっa", 2, false},  {"aっ飛", 2, false},  {"ぶっ々", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text << " at " << c.at);
    EXPECT_EQ(BS::isFragment(c.text, c.at), c.fragment);
  }
}

TEST(BrokenSpellingFragments, TestWordBoundariesOrEveryPosition) {
  // The words spell the text: only their boundaries are tested, and a one-kana word before a
  // sokuon and a kanji counts as cut from a longer word.
  EXPECT_TRUE(BS::hasFragment(candidate("あっ飛ぶ", 4, CandidateOrigin::engine(0), 0.0,
                                        {word("あ", 1), word("っ飛ぶ", 3)})));
  // The boundary after あっ is position 2, the cut that isFragment() reports for あっ飛.
  EXPECT_TRUE(BS::hasFragment(candidate("あっ飛ぶ", 4, CandidateOrigin::engine(0), 0.0,
                                        {word("あっ", 2), word("飛ぶ", 2)})));
  // One word covers the whole text and leaves no inner boundary to test, so the same characters
  // pass.
  EXPECT_FALSE(BS::hasFragment(
      candidate("あっ飛ぶ", 4, CandidateOrigin::engine(0), 0.0, {word("あっ飛ぶ", 4)})));
  // The one-kana rule does not fire for あ here, because the kanji word 山 stands before it.
  EXPECT_FALSE(BS::hasFragment(candidate("山あっ飛ぶ", 5, CandidateOrigin::engine(0), 0.0,
                                         {word("山", 1), word("あ", 1), word("っ飛ぶ", 3)})));
  // Words that do not spell the text: every inner position is tested, the one-kana rule is not.
  EXPECT_TRUE(BS::hasFragment(
      candidate("あっ飛ぶ", 4, CandidateOrigin::engine(0), 0.0, {word("あっ飛", 4)})));
  // A candidate without words is treated like one whose words do not spell its text, and position
  // 2 is found.
  EXPECT_TRUE(BS::hasFragment(candidate("あっ飛", 3)));
  EXPECT_FALSE(BS::hasFragment(candidate("ぶっ飛ばす", 5)));
}

TEST(BrokenSpellingWords, BoundariesAndKnownWords) {
  const Candidate spelt = candidate("今日は晴れ", 6, CandidateOrigin::engine(0), 0.0,
                                    {word("今日", 3), word("は", 1), word("晴れ", 2)});
  // Boundaries count characters of the text, not of the reading: 今日 has 2 characters and a reading
  // of 3, so the boundaries are 2 and 3 rather than 3 and 4.
  EXPECT_EQ(BS::wordBoundaries(spelt), (std::vector<std::int64_t>{2, 3}));
  // A single word has no inner boundary and gives an empty list. That differs from nullopt, which
  // means that the words are missing or, like 晴 for 晴れ, do not spell the text. Callers must keep
  // the two apart, as hasFragment() does above.
  EXPECT_EQ(
      BS::wordBoundaries(candidate("晴れ", 2, CandidateOrigin::engine(0), 0.0, {word("晴れ", 2)})),
      std::vector<std::int64_t>{});
  EXPECT_EQ(BS::wordBoundaries(candidate("晴れ", 2)), std::nullopt);
  EXPECT_EQ(
      BS::wordBoundaries(candidate("晴れ", 2, CandidateOrigin::engine(0), 0.0, {word("晴", 2)})),
      std::nullopt);
  EXPECT_EQ(BS::knownWords(spelt), spelt.words);

  const Candidate today = candidate("今日", 3, CandidateOrigin::engine(1), 0.0, {word("今日", 3)});
  const Candidate fine = candidate("晴れ", 2, CandidateOrigin::engine(2), 0.0, {word("晴れ", 2)});
  // The composed candidate is given no words of its own, so knownWords() has to gather them from
  // the learned parts, in their order.
  Candidate composed = candidate("今日晴れ", 5, CandidateOrigin::combined());
  composed.learnedParts = {today, fine};
  EXPECT_EQ(BS::knownWords(composed),
            (std::vector<Candidate::Word>{word("今日", 3), word("晴れ", 2)}));
  // A part without words: the first part's words and one made word for the rest.
  composed.learnedParts[1].words.clear();
  EXPECT_EQ(BS::knownWords(composed),
            (std::vector<Candidate::Word>{word("今日", 3), word("晴れ", 2)}));
  // The made word takes what the first part leaves over: the text 晴れ and 7 - 3 = 4 of the reading.
  composed.readingCount = 7;
  EXPECT_EQ(BS::knownWords(composed)->back(), word("晴れ", 4));
  // With 晴れ as the sole part, the parts no longer spell 今日晴れ. The answer is nullopt, not a partial
  // list.
  composed.learnedParts = {fine};
  EXPECT_EQ(BS::knownWords(composed), std::nullopt);
  EXPECT_EQ(BS::knownWords(candidate("今日晴れ", 5, CandidateOrigin::sentencePart())),
            std::nullopt);
}

TEST(BrokenSpellingWords, NumbersBeforeNonCountersAndKanjiAfterSokuonStems) {
  struct Case {
    const char* name;
    std::vector<Candidate::Word> words;
    bool numberBeforeNonCounter;
    bool kanjiAfterSokuonStem;
  };
  // The number rule needs a first word of digits alone with endsWithSokuon set, then a word that
  // does not begin with a counter: 1 and 海 are caught, 1 and 回目 are not. The stem rule needs a
  // kanji with a hiragana っ, then a kanji: 切っ and 手 are caught. Each of the other rows takes away
  // one condition or uses an exempt stem such as 取っ or 一っ.
  const Case cases[] = {
      {"a counter", {word("1", 1, {.endsWithSokuon = true}), word("回目", 3)}, false, false},
      {"no counter", {word("1", 1, {.endsWithSokuon = true}), word("海", 2)}, true, false},
      {"full-width digits",
       {word("１２", 2, {.endsWithSokuon = true}), word("海", 2)},
       true,
       false},
      {"without the flag", {word("1", 1), word("海", 2)}, false, false},
      {"not only digits", {word("1a", 2, {.endsWithSokuon = true}), word("海", 2)}, false, false},
      {"a plain stem", {word("切っ", 2), word("手", 1)}, false, true},
      {"an emphatic stem", {word("取っ", 2), word("手", 1)}, false, false},
      {"a stem taking a sokuon", {word("一っ", 2), word("本", 1)}, false, false},
      {"the katakana sokuon", {word("切ッ", 2), word("手", 1)}, false, false},
      {"kana after it", {word("切っ", 2), word("て", 1)}, false, false},
      {"a kana stem", {word("きっ", 2), word("手", 1)}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Text and reading length are put together from the words, so that the words spell the
    // candidate in each row.
    std::string text;
    std::int64_t count = 0;
    for (const Candidate::Word& w : c.words) {
      text += w.text;
      count += w.readingCount;
    }
    const Candidate tested = candidate(text, count, CandidateOrigin::engine(0), 0.0, c.words);
    EXPECT_EQ(BS::hasNumberBeforeNonCounter(tested), c.numberBeforeNonCounter);
    EXPECT_EQ(BS::hasKanjiAfterSokuonStem(tested), c.kanjiAfterSokuonStem);
  }
  // 切ッ手 passes the sokuon-stem rule but is a fragment all the same.
  EXPECT_TRUE(BS::isBroken(
      candidate("切ッ手", 3, CandidateOrigin::engine(0), 0.0, {word("切ッ", 2), word("手", 1)})));
}

TEST(BrokenSpellingFilter, ExaminesOnlyEngineSentencePartAndCombined) {
  // かィ breaks the script rule whatever its origin, so the origin alone decides the outcome. 会議
  // shows that an examined origin does not condemn a candidate by itself.
  const CandidateOrigin examined[] = {CandidateOrigin::engine(3), CandidateOrigin::sentencePart(),
                                      CandidateOrigin::combined()};
  // These nine and the three above cover the twelve kinds of origin. A new kind belongs in one of
  // the two lists.
  const CandidateOrigin spared[] = {CandidateOrigin::variant(ScriptVariant::katakana),
                                    CandidateOrigin::command("id", LauncherCommand::Kind::openURL),
                                    CandidateOrigin::correction(),
                                    CandidateOrigin::asTyped(),
                                    CandidateOrigin::romajiReading(),
                                    CandidateOrigin::symbol(),
                                    CandidateOrigin::emoji(),
                                    CandidateOrigin::userDictionary(),
                                    CandidateOrigin::association()};
  for (const CandidateOrigin& origin : examined) {
    SCOPED_TRACE(origin);
    EXPECT_TRUE(BS::isBroken(candidate("かィ", 2, origin)));
    EXPECT_FALSE(BS::isBroken(candidate("会議", 2, origin)));
  }
  for (const CandidateOrigin& origin : spared) {
    SCOPED_TRACE(origin);
    EXPECT_FALSE(BS::isBroken(candidate("かィ", 2, origin)));
  }
}

TEST(BrokenSpellingFilter, KeepsTheFirstCandidateAndDropsLaterBrokenOnes) {
  // The first かィ is broken but stays because of its place, so filtering cannot empty a list that
  // had candidates. カぁ and あイう are dropped, and the second かィ stays because symbols are not
  // examined.
  const std::vector<Candidate> list = {
      candidate("かィ", 2), candidate("会議", 2), candidate("カぁ", 2),
      candidate("かィ", 2, CandidateOrigin::symbol()), candidate("あイう", 3)};
  EXPECT_EQ(texts(BS::cleaned(list)), (std::vector<std::string>{"かィ", "会議", "かィ"}));
  // 会議 is spelt well; both candidates after it are broken, which leaves the first one alone.
  const std::vector<Candidate> allBroken = {candidate("会議", 2), candidate("カぁ", 2),
                                            candidate("食ッて", 3)};
  EXPECT_EQ(texts(BS::cleaned(allBroken)), (std::vector<std::string>{"会議"}));
  EXPECT_TRUE(BS::cleaned({}).empty());
}

}  // namespace
}  // namespace yorune
