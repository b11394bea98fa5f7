/*
 * Checks the built-in symbol and LaTeX tables and how user rules change them. Lookup takes a
 * reading and the user's rules and returns the symbols to offer. Editing shows built-in and user
 * rules as one list of rows and saves changes back into the rule vector, which holds only what
 * differs from the built-in rows. The tests pass that vector from one save to the next, so the
 * order of the calls matters.
 */
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Symbols/SymbolDictionary.h"
#include "YoruneDomain/Symbols/SymbolRuleEditing.h"

namespace yorune {
namespace {

using Item = SymbolRuleEditing::Item;
using Origin = SymbolRuleEditing::Item::Origin;
using Strings = std::vector<std::string>;

SymbolRule reading(std::string input, std::string output, bool isEnabled = true) {
  return {SymbolRule::Kind::reading, std::move(input), std::move(output), isEnabled};
}
SymbolRule sequence(std::string input, std::string output, bool isEnabled = true) {
  return {SymbolRule::Kind::sequence, std::move(input), std::move(output), isEnabled};
}

TEST(SymbolDictionary, TableCountsAndExactCodePoints) {
  EXPECT_EQ(SymbolDictionary::table().size(), 206u);
  EXPECT_EQ(SymbolDictionary::symbols("まる", {}), (Strings{"○", "●", "◎", "◯", "〇", "。"}));
  EXPECT_EQ(SymbolDictionary::symbols("しゃーぷ", {}), (Strings{"♯", "＃"}));
  // Escapes are used because these pairs look alike: wave dash and full-width tilde here, then
  // different hyphens, minus signs and dashes. The order within a pair is part of the check.
  EXPECT_EQ(SymbolDictionary::symbols("から", {}), (Strings{"\u301C", "\uFF5E"}));
  EXPECT_EQ(SymbolDictionary::symbols("ひく", {}), (Strings{"\uFF0D", "\u2212"}));
  EXPECT_EQ(SymbolDictionary::symbols("はいふん", {}), (Strings{"\u2010", "\uFF0D"}));
  EXPECT_EQ(SymbolDictionary::symbols("だっしゅ", {}), (Strings{"\u2015", "\u2014"}));
  EXPECT_EQ(SymbolDictionary::symbols("かっこ", {}).front(), "「」");
  EXPECT_EQ(SymbolDictionary::symbols("ねこ", {}), Strings{});

  const auto& entries = SymbolDictionary::defaultEntries();
  ASSERT_EQ(entries.size(), 206u);
  // Strictly rising readings also prove that no reading occurs twice.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    EXPECT_LT(entries[i - 1].reading, entries[i].reading);
  }
}

TEST(SymbolDictionary, UserReadingRules) {
  // A rule for a built-in reading replaces its symbols and adds nothing to them. A disabled rule
  // hides them altogether.
  EXPECT_EQ(SymbolDictionary::symbols("まる", std::vector{reading("まる", "◯")}), Strings{"◯"});
  EXPECT_EQ(SymbolDictionary::symbols("まる", std::vector{reading("まる", "◯", false)}), Strings{});
  // The last reading rule wins, its output is split at the space, and the sequence rule with the
  // same input is passed over.
  EXPECT_EQ(
      SymbolDictionary::symbols(
          "まる", std::vector{reading("まる", "◯"), reading("まる", "● ◎"), sequence("まる", "x")}),
      (Strings{"●", "◎"}));
  EXPECT_EQ(SymbolDictionary::symbols("ねこ", std::vector{reading("ねこ", "🐈 😺")}),
            (Strings{"🐈", "😺"}));
  // A decomposed reading is the same reading.
  EXPECT_EQ(SymbolDictionary::symbols("か\u3099んま", {}), (Strings{"γ", "Γ"}));
}

TEST(LatexCommands, Table) {
  EXPECT_EQ(LatexCommands::table().size(), 67u);
  EXPECT_EQ(LatexCommands::commands("せきぶん"), (Strings{"\\int", "\\iint", "\\oint"}));
  // Commands that take arguments come with their braces, still empty.
  EXPECT_EQ(LatexCommands::commands("ぶんすう"), Strings{"\\frac{}{}"});
  EXPECT_EQ(LatexCommands::commands("べくとる"), (Strings{"\\vec{}", "\\boldsymbol{}"}));
  // まる has symbols in the dictionary but no command, so the two tables are looked up apart.
  EXPECT_EQ(LatexCommands::commands("まる"), Strings{});
}

TEST(SymbolRuleEditing, DefaultsAndItems) {
  const auto& sequences = SymbolRuleEditing::defaults(SymbolRule::Kind::sequence);
  ASSERT_EQ(sequences.size(), 6u);
  EXPECT_EQ(sequences[0], (SymbolRuleEditing::Pair{"->", "→"}));
  const auto& readings = SymbolRuleEditing::defaults(SymbolRule::Kind::reading);
  ASSERT_EQ(readings.size(), 206u);
  const auto maru = std::find_if(readings.begin(), readings.end(),
                                 [](const auto& pair) { return pair.input == "まる"; });
  // The symbols of one reading are joined by single spaces, the form in which a rule's output is
  // later split.
  EXPECT_EQ(maru->output, "○ ● ◎ ◯ 〇 。");

  // まる occurs twice, first disabled and then enabled, and ねこ twice as an addition. The sequence
  // rule must not show among the reading rows.
  const std::vector<SymbolRule> rules{reading("ねこ", "a"), sequence("->", "⇨"),
                                      reading("まる", "x", false), reading("ねこ", "b"),
                                      reading("まる", "y")};
  const auto items = SymbolRuleEditing::items(SymbolRule::Kind::reading, rules);
  // 206 built-in rows plus the two for ねこ. The rules for まる change a built-in row in place and add
  // none.
  ASSERT_EQ(items.size(), 208u);
  const auto changed = std::find_if(items.begin(), items.end(),
                                    [](const Item& item) { return item.input == "まる"; });
  // The later of the two rules decides both the text and whether the row is enabled.
  EXPECT_EQ(*changed, (Item{"まる", "y", true, Origin::changed}));
  // Added rows follow the built-in ones in the order of the rules, and duplicates are not merged.
  EXPECT_EQ(items[206], (Item{"ねこ", "a", true, Origin::added}));
  EXPECT_EQ(items[207], (Item{"ねこ", "b", true, Origin::added}));
  EXPECT_EQ(SymbolRuleEditing::items(SymbolRule::Kind::sequence, {}).size(), 6u);
}

TEST(SymbolRuleEditing, SavingOverridesRestoresAndRenames) {
  std::vector<SymbolRule> rules;
  EXPECT_TRUE(SymbolRuleEditing::save(sequence("->", "⇒"), std::nullopt, rules));
  EXPECT_EQ(SymbolRuleEditing::items(SymbolRule::Kind::sequence, rules)[0],
            (Item{"->", "⇒", true, Origin::changed}));
  // Saving the built-in text again takes the stored override away, and nothing is kept in its
  // place.
  EXPECT_TRUE(SymbolRuleEditing::save(sequence("->", "→"), std::nullopt, rules));
  EXPECT_TRUE(rules.empty());
  EXPECT_EQ(SymbolRuleEditing::items(SymbolRule::Kind::sequence, rules)[0],
            (Item{"->", "→", true, Origin::standard}));
  // Disabling a built-in row is always stored.
  EXPECT_TRUE(SymbolRuleEditing::save(sequence("->", "→", false), std::nullopt, rules));
  EXPECT_EQ(rules.size(), 1u);
  rules.clear();

  EXPECT_TRUE(SymbolRuleEditing::save(sequence("=>", "⇛"), std::nullopt, rules));
  // The second argument names the input being replaced. The rule for => goes away, so the built-in
  // => returns to its standard text, and =>> becomes an added row.
  EXPECT_TRUE(SymbolRuleEditing::save(sequence("=>>", "⇒"), "=>", rules));
  EXPECT_EQ(rules, std::vector{sequence("=>>", "⇒")});
  const auto items = SymbolRuleEditing::items(SymbolRule::Kind::sequence, rules);
  EXPECT_EQ(items[2], (Item{"=>", "⇒", true, Origin::standard}));
  EXPECT_EQ(items.back(), (Item{"=>>", "⇒", true, Origin::added}));

  // A rule of the other kind with the same input is left alone.
  rules.push_back(reading("=>>", "z"));
  EXPECT_TRUE(SymbolRuleEditing::save(sequence("=>>", "⇉"), std::nullopt, rules));
  // The saved rule sits at the end: the old one is removed first and the new one appended.
  EXPECT_EQ(rules, (std::vector{reading("=>>", "z"), sequence("=>>", "⇉")}));
}

TEST(SymbolRuleEditing, InvalidRulesAndTheLimit) {
  std::vector<SymbolRule> rules{reading("ねこ", "a")};
  // An empty input, an empty output on an enabled rule, and a letter in a sequence are each
  // refused, and the vector stays as it was.
  for (const SymbolRule& invalid : {reading("", "x"), reading("いぬ", ""), sequence("a", "x")}) {
    SCOPED_TRACE(description(invalid));
    EXPECT_FALSE(SymbolRuleEditing::save(invalid, std::nullopt, rules));
    EXPECT_EQ(rules, std::vector{reading("ねこ", "a")});
  }

  // 2000 rules fill the list: a new input is refused, while replacing よみ7 or renaming よみ8 goes
  // through because the count does not grow.
  std::vector<SymbolRule> full;
  for (int i = 0; i < 2000; ++i) full.push_back(reading("よみ" + std::to_string(i), "x"));
  EXPECT_FALSE(SymbolRuleEditing::save(reading("あたらしい", "x"), std::nullopt, full));
  EXPECT_EQ(full.size(), 2000u);
  EXPECT_TRUE(SymbolRuleEditing::save(reading("よみ7", "y"), std::nullopt, full));
  // A replaced rule moves to the end and does not keep its old position.
  EXPECT_EQ(full.back(), reading("よみ7", "y"));
  EXPECT_TRUE(SymbolRuleEditing::save(reading("べつ", "y"), "よみ8", full));
  EXPECT_EQ(full.size(), 2000u);
  // The limit holds only when nothing is replaced: a sequence rule replaces no reading rule.
  EXPECT_FALSE(SymbolRuleEditing::save(sequence("よみ9", "y"), std::nullopt, full));
}

}  // namespace
}  // namespace yorune
