/*
 * Merges key and value rows into the lists held by Settings and compares both the stored result
 * and the returned count of accepted rows. Each list has its own normalising and validity rules,
 * so the tests go list by list, with rows just inside and just outside the limits. One randomised
 * test holds the correction merge to the result of repeated single upserts, and the last test
 * sends every list out through rows and back in through merge.
 */
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/RuleList.h"
#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Symbols/SymbolRuleEditing.h"

namespace yorune {
namespace {

using Rows = std::vector<RuleListRow>;
using Texts = std::vector<std::string>;

// Taking Rows lets a test pass a braced list directly. The result counts accepted rows, not rules
// stored, so two rows for one key count twice.
std::int64_t mergeRows(RuleList list, const Rows& rows, Settings& settings) {
  return merge(list, rows, settings);
}

TEST(RuleListMergeTests, CorrectionRules) {
  // Both rows normalise to the key "teh", so the second overwrites the first: the count is 2 and
  // one rule remains.
  Settings settings;
  EXPECT_EQ(mergeRows(RuleList::correctionRules, {{" Teh ", " the "}, {"TEH", "than"}}, settings),
            2);
  EXPECT_EQ(settings.correction.rules, (std::vector<CorrectionRule>{{"teh", "than"}}));

  // Each row breaks one rule: a one-letter key, a 25-letter key, a digit, an accented letter, an
  // empty replacement, and a replacement of 65 letters. None is counted and the list stays as it
  // was.
  const Rows invalid{{"a", "x"},  {std::string(25, 'a'), "x"},  {"te1", "x"}, {"t\u00E9h", "x"},
                     {"teh", ""}, {"teh", std::string(65, 'w')}};
  EXPECT_EQ(mergeRows(RuleList::correctionRules, invalid, settings), 0);
  EXPECT_EQ(settings.correction.rules, (std::vector<CorrectionRule>{{"teh", "than"}}));
  EXPECT_EQ(rows(RuleList::correctionRules, settings), (Rows{{"teh", "than"}}));
}

// Merging correction rows gives what upserting their rules one by one gives, near the limit and
// with keys repeated in other letter case and spacing, and invalid rows among them.
TEST(RuleListMergeTests, CorrectionRowsEqualUpsertsOneByOne) {
  // The fixed seed makes every run draw the same rounds, so a failing round number can be
  // reproduced. Adding or removing a pick call shifts all later draws.
  std::mt19937 random(3636);
  const auto pick = [&](int count) { return static_cast<int>(random() % count); };
  static const std::string keys[] = {"teh", " TEH ", "adn", "Adn", "hte", "x", "wrod", "t3h"};
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Settings settings;
    // Gives 1990 to 2000 filler rules. No row key below begins with k, so the filler only takes up
    // room and is never replaced.
    const int prefilled = 1990 + pick(11);
    for (int i = 0; i < prefilled; ++i) {
      settings.correction.rules.push_back({"k" + std::to_string(i), "w"});
    }
    // A few of the list's own keys, repeated, so that later duplicates go too.
    for (int i = 0; i < pick(3); ++i) settings.correction.rules.push_back({"adn", "old"});
    Rows rows;
    // About a third of the rows get a key from "na" to "nt", which competes for the remaining
    // room; the others repeat the fixed keys, where "x" and "t3h" are invalid. One value in eight
    // is empty, which also makes its row invalid.
    for (int i = 0; i < 30; ++i) {
      const std::string key =
          pick(3) == 0 ? "n" + std::string(1, static_cast<char>('a' + pick(20))) : keys[pick(8)];
      rows.push_back({key, pick(8) == 0 ? "" : "word" + std::to_string(pick(5))});
    }
    // The reference list has to be copied before the merge changes the settings.
    std::vector<CorrectionRule> oneByOne = settings.correction.rules;
    std::int64_t expected = 0;
    for (const RuleListRow& row : rows) {
      const bool accepted = RuleListEditing::upsert(
          RuleListEditing::correctionRule(row.key, row.value),
          [](const CorrectionRule& rule) -> std::string_view { return rule.typed; },
          [](const CorrectionRule& rule) { return rule.isValid(); },
          DefaultSettings::maximumCorrectionRules, std::nullopt, oneByOne);
      if (accepted) ++expected;
    }
    EXPECT_EQ(mergeRows(RuleList::correctionRules, rows, settings), expected);
    EXPECT_EQ(settings.correction.rules, oneByOne);
  }
}

TEST(RuleListMergeTests, OneColumnLists) {
  Settings settings;
  const std::string long64(64, 'x');
  // Exceptions keep their surrounding spaces and ignore the value column. The 65-letter and empty
  // entries are refused, which leaves a count of 1.
  EXPECT_EQ(mergeRows(RuleList::exceptions, {{" ab ", "ignored"}, {long64 + "x", ""}, {"", ""}},
                      settings),
            1);
  EXPECT_EQ(settings.correction.exceptions, (Texts{" ab "}));

  // Tabs, newlines and U+2028 are refused inside a hidden prediction. Outer spaces go before the
  // length is judged, so 64 letters with a space on each side still fit.
  EXPECT_EQ(
      mergeRows(RuleList::hiddenPredictions,
                {{"a\tb", ""}, {"a\nb", ""}, {"a\u2028b", ""}, {" " + long64 + " ", ""}}, settings),
      1);
  EXPECT_EQ(settings.hiddenPredictions, (Texts{long64}));

  // A single letter and a hyphenated word are refused, while " NASA " is trimmed and keeps its
  // capitals.
  EXPECT_EQ(
      mergeRows(RuleList::englishTerms, {{"a", ""}, {"e-mail", ""}, {" NASA ", ""}}, settings), 1);
  EXPECT_EQ(settings.englishTerms, (Texts{"NASA"}));
  EXPECT_EQ(rows(RuleList::englishTerms, settings), (Rows{{"NASA", ""}}));
}

TEST(RuleListMergeTests, LanguageWordsLeaveTheOtherList) {
  Settings settings;
  settings.wordLanguage.japaneseWords = {"hello", "kami"};
  settings.wordLanguage.englishWords = {"sushi"};
  // The word is trimmed and lowercased before it is compared, so " Hello " also removes "hello"
  // from the Japanese list. A word with a digit is refused and not counted.
  EXPECT_EQ(mergeRows(RuleList::englishWords, {{" Hello ", ""}, {"ab1", ""}}, settings), 1);
  EXPECT_EQ(settings.wordLanguage.englishWords, (Texts{"sushi", "hello"}));
  EXPECT_EQ(settings.wordLanguage.japaneseWords, (Texts{"kami"}));

  // Words merged into the Japanese list leave the English one, a word already held included.
  settings.wordLanguage.japaneseWords = {"sushi"};
  EXPECT_EQ(mergeLanguageWords(Texts{"SUSHI", "Kami"}, settings, WordLanguage::japanese), 2);
  EXPECT_EQ(settings.wordLanguage.japaneseWords, (Texts{"sushi", "kami"}));
  EXPECT_EQ(settings.wordLanguage.englishWords, (Texts{"hello"}));
  EXPECT_EQ(languageWord("\u3000Word "), "word");
}

TEST(RuleListMergeTests, FullRomajiListReplacesButAddsNothing) {
  Settings settings;
  for (int i = 0; i < 500; ++i) {
    // The first letter runs fastest: 0 gives "aa", 2 gives "ca" and 26 gives "ab". All 500 keys
    // differ, since two letters allow 676.
    const std::string keys{static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26)};
    settings.customRomaji.push_back({keys, "か"});
  }
  // Copied, because the merge below rewrites this very element.
  const RomajiRule third = settings.customRomaji[2];
  EXPECT_EQ(
      mergeRows(RuleList::romaji, {{"zzzz", "き"}, {" " + third.keys + " ", " く "}}, settings), 1);
  ASSERT_EQ(settings.customRomaji.size(), 500u);
  EXPECT_EQ(settings.customRomaji[2], (RomajiRule{third.keys, "く"}));
}

TEST(RuleListMergeTests, SymbolRows) {
  Settings settings;
  const auto& readings = SymbolRuleEditing::defaults(SymbolRule::Kind::reading);
  const Rows defaultRows = rows(RuleList::symbolReadings, settings);
  ASSERT_EQ(defaultRows.size(), readings.size());
  ASSERT_FALSE(readings.empty());
  for (std::size_t i = 0; i < readings.size(); ++i) {
    EXPECT_EQ(defaultRows[i], (RuleListRow{readings[i].input, readings[i].output}));
  }

  // A row equal to a built-in rule is accepted and stores nothing.
  const auto& arrows = SymbolRuleEditing::defaults(SymbolRule::Kind::sequence);
  ASSERT_FALSE(arrows.empty());
  EXPECT_EQ(mergeRows(RuleList::symbolSequences, {{arrows[0].input, arrows[0].output}}, settings),
            1);
  EXPECT_TRUE(settings.symbolRules.empty());

  // A later row for the same input replaces the earlier rule; an invalid row is skipped.
  EXPECT_EQ(
      mergeRows(RuleList::symbolSequences, {{"=>>", "A"}, {"=>>", "B"}, {"ab", "C"}}, settings), 2);
  EXPECT_EQ(settings.symbolRules,
            (std::vector<SymbolRule>{{SymbolRule::Kind::sequence, "=>>", "B", true}}));
  const Rows sequences = rows(RuleList::symbolSequences, settings);
  // Export lists the built-in rules together with the user's own, the added one last.
  ASSERT_EQ(sequences.size(), arrows.size() + 1);
  EXPECT_EQ(sequences.back(), (RuleListRow{"=>>", "B"}));

  // A disabled built-in rule is not exported.
  settings.symbolRules = {{SymbolRule::Kind::sequence, arrows[0].input, arrows[0].output, false}};
  EXPECT_EQ(rows(RuleList::symbolSequences, settings).size(), arrows.size() - 1);
}

// Each list's rows, merged into empty settings, give back the same rows.
TEST(RuleListMergeTests, RowsReadBackThroughMerge) {
  Settings filled;
  // The values are already in normalised form, since a merge would otherwise alter them and the
  // rows would differ. " x " may keep its spaces because exceptions are not trimmed. No symbol
  // sequence is set, so that list exports its built-in rules alone.
  filled.correction.rules = {{"teh", "the"}, {"adn", "and"}};
  filled.correction.exceptions = {"Kyoto", " x "};
  filled.wordLanguage.englishWords = {"hello"};
  filled.wordLanguage.japaneseWords = {"kami"};
  filled.customRomaji = {{"wi", "うぃ"}};
  filled.symbolRules = {{SymbolRule::Kind::reading, "やじるし", "→ ←", true}};
  filled.englishTerms = {"NASA"};
  filled.hiddenPredictions = {"secret"};
  for (const RuleList list : allCases<RuleList>()) {
    SCOPED_TRACE(name(list));
    const Rows exported = rows(list, filled);
    // Fresh settings for each list keep one merge from influencing the next.
    Settings imported;
    merge(list, exported, imported);
    EXPECT_EQ(rows(list, imported), exported);
  }
}

}  // namespace
}  // namespace yorune
