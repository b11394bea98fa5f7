/*
 * Checks single symbol rules and the set of sequences built from them. A set joins the built-in
 * arrows with the user's sequence rules and turns each input into the form the text has by the
 * time its last key is typed. Matching then compares the end of a text with those forms, and two
 * quicker questions let a caller skip it. Later tests cover which rules are valid and how they are
 * split, encoded, compared and described.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/SymbolRule.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

using Form = SymbolSequenceSet::Form;

SymbolRule sequence(std::string input, std::string output, bool isEnabled = true) {
  return SymbolRule{SymbolRule::Kind::sequence, std::move(input), std::move(output), isEnabled};
}

TEST(SymbolSequenceSet, StandardHasTheSixArrowsInMatchingOrder) {
  EXPECT_EQ(SymbolSequenceSet::defaultRules().size(), 6u);
  // Forms are full-width, and - becomes ー. The input <-> has the form ←＞ because its first two
  // keys have already turned into ← when > arrives, and <=> becomes ⇐＞ in the same way.
  const std::vector<Form> expected{
      {"ー＞", "→"}, {"＜ー", "←"}, {"＝＞", "⇒"}, {"＜＝", "⇐"}, {"←＞", "↔"}, {"⇐＞", "⇔"},
  };
  EXPECT_EQ(SymbolSequenceSet::standard()->forms(), expected);
  EXPECT_EQ(SymbolSequenceSet(std::vector<SymbolRule>{}), *SymbolSequenceSet::standard());
  // The standard set is shared: both calls give the same object.
  EXPECT_EQ(SymbolSequenceSet::standard().get(), SymbolSequenceSet::standard().get());
  EXPECT_EQ(description(*SymbolSequenceSet::standard()), "SymbolSequenceSet(forms: 6)");
}

TEST(SymbolSequenceSet, UserRulesSwitchOffReplaceAndAdd) {
  // A disabled rule removes the built-in arrow with that input and leaves the others. The 2 in a
  // match is the number of characters at the end of the text that the output replaces.
  const SymbolSequenceSet off(std::vector<SymbolRule>{sequence("->", "→", false)});
  EXPECT_EQ(off.forms().size(), 5u);
  EXPECT_EQ(off.match("ー＞"), std::nullopt);
  EXPECT_EQ(off.match("←＞"), (SymbolSequenceSet::Match{2, "↔"}));

  const SymbolSequenceSet replaced(std::vector<SymbolRule>{sequence("->", "⇨")});
  EXPECT_EQ(replaced.match("ー＞"), (SymbolSequenceSet::Match{2, "⇨"}));

  // Reading rules take no part, whatever their input.
  const SymbolSequenceSet reading(
      std::vector<SymbolRule>{SymbolRule{SymbolRule::Kind::reading, "->", "x", true}});
  EXPECT_EQ(reading, *SymbolSequenceSet::standard());
}

TEST(SymbolSequenceSet, FormsFollowTheShorterSequencesAlreadyMerged) {
  struct Case {
    const char* input;
    const char* form;
  };
  // Each form is what is left after the built-in sequences have been applied from the left. In
  // -->, the first - stays as ー and the rest becomes →. In <-->, both halves merge and leave ←→.
  // Inputs with no arrow inside only become full-width.
  const Case cases[] = {{"->>", "→＞"}, {"-->", "ー→"}, {"<<", "＜＜"},
                        {"~~", "〜〜"}, {"!?", "！？"}, {"<-->", "←→"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const SymbolSequenceSet set(std::vector<SymbolRule>{sequence(c.input, "X")});
    ASSERT_EQ(set.forms().size(), 7u);
    bool found = false;
    // Searches the whole set, since the position depends on the length of the form.
    for (const Form& form : set.forms()) found = found || form == Form{c.form, "X"};
    EXPECT_TRUE(found);
  }
}

TEST(SymbolSequenceSet, LongerFormsMatchFirst) {
  const SymbolSequenceSet set(std::vector<SymbolRule>{sequence("<-->", "⟷")});
  // As long as the arrows' forms, so after them: equal lengths keep the order made.
  EXPECT_EQ(set.forms().back(), (Form{"←→", "⟷"}));
  // The input has four keys but its form ←→ has two characters, and lengths are those of forms.
  EXPECT_EQ(set.longestFormLength(), 2);
  // This form has three characters, so it goes before the built-in ones. In the match below, か
  // stands before the form and is not counted.
  const SymbolSequenceSet longer(std::vector<SymbolRule>{sequence("=:=", "≡")});
  EXPECT_EQ(longer.forms().front(), (Form{"＝：＝", "≡"}));
  EXPECT_EQ(longer.longestFormLength(), 3);
  EXPECT_EQ(longer.match("か＝：＝"), (SymbolSequenceSet::Match{3, "≡"}));
}

TEST(SymbolSequenceSet, DuplicateAndSingleCharacterInputsAreDropped) {
  // The first of two rules with the same input wins here, whereas a reading lookup takes the last
  // one. A single sign gives no form at all, so the set grows by one, from six to seven.
  const SymbolSequenceSet set(
      std::vector<SymbolRule>{sequence("<<", "《"), sequence("<<", "≪"), sequence("!", "！！")});
  EXPECT_EQ(set.forms().size(), 7u);
  EXPECT_EQ(set.match("＜＜"), (SymbolSequenceSet::Match{2, "《"}));
  EXPECT_EQ(set.match("！"), std::nullopt);
}

TEST(SymbolSequenceSet, MatchLooksAtTheEndOnly) {
  const SymbolSequenceSet& set = *SymbolSequenceSet::standard();
  // Text before the form does not matter, but text after it prevents the match, and half a form is
  // no match.
  EXPECT_EQ(set.match("やー＞"), (SymbolSequenceSet::Match{2, "→"}));
  EXPECT_EQ(set.match("ー＞や"), std::nullopt);
  EXPECT_EQ(set.match(""), std::nullopt);
  EXPECT_EQ(set.match("＞"), std::nullopt);
}

// Kana holding a letter with a combining mark (typed as keys of their own) match forms under
// canonical equivalence, whether the mark lies before the form, inside it or at its end.
TEST(SymbolSequenceSet, MatchComparesTextsWithMarksUnderCanonicalEquivalence) {
  // One input holds é as a single scalar, the other as e with a combining mark, so both spellings
  // have to meet in the comparison.
  const SymbolSequenceSet set(
      std::vector<SymbolRule>{sequence("\u00e9>", "X"), sequence(">e\u0301", "Y")});
  struct Case {
    std::string_view text;
    std::optional<SymbolSequenceSet::Match> match;
  };
  // Lengths count characters, so e with its mark is one and the matches have length 2. A mark
  // after ー makes it a different character, and the arrow no longer matches. A text of marks
  // alone, or of one character, matches nothing.
  const std::vector<Case> cases{
      {"e\u0301ー＞", SymbolSequenceSet::Match{2, "→"}},
      {"e\u0301や＞", std::nullopt},
      {"ー＞e\u0301", SymbolSequenceSet::Match{2, "Y"}},
      {"ー\u0301＞", std::nullopt},
      {"かe\u0301＞", SymbolSequenceSet::Match{2, "X"}},
      {"\u00e9＞", SymbolSequenceSet::Match{2, "X"}},
      {"＞e\u0301", SymbolSequenceSet::Match{2, "Y"}},
      {"か＞\u00e9", SymbolSequenceSet::Match{2, "Y"}},
      {"\u0301\u0301", std::nullopt},
      {"e\u0301", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(set.match(c.text), c.match);
  }
}

// The buffer asks this on every key it resolves, and a bit per low byte answers most scalars:
// every scalar of the Basic Multilingual Plane gets the answer a scan of the forms gives, for
// scalars that share a low byte with a last scalar ("〞" U+301E with "＞" U+FF1E) too.
TEST(SymbolSequenceSet, MayEndWithTheLastScalarsOfItsFormsOnly) {
  // The second set loses one ending use of ＞ and gains the ending ！. The third switches all six
  // arrows off, so it has no forms and must say no to each scalar.
  const std::vector<SymbolSequenceSet> sets{
      *SymbolSequenceSet::standard(),
      SymbolSequenceSet(std::vector<SymbolRule>{sequence("->", "→", false), sequence("?!", "⁈")}),
      SymbolSequenceSet(std::vector<SymbolRule>{
          sequence("->", "→", false), sequence("<-", "←", false), sequence("=>", "⇒", false),
          sequence("<=", "⇐", false), sequence("<>", "↔", false), sequence("<=>", "⇔", false)}),
  };
  for (std::size_t i = 0; i < sets.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<char32_t> lastScalars;
    for (const Form& form : sets[i].forms()) {
      // Taken after NFC, because the last scalar of the composed form is the one that counts.
      lastScalars.push_back(text::scalars(text::nfc(form.form)).back());
    }
    for (char32_t scalar = 0; scalar < 0x10000; ++scalar) {
      const bool expected =
          std::find(lastScalars.begin(), lastScalars.end(), scalar) != lastScalars.end();
      // Stops at the first wrong scalar, which keeps a fault from printing thousands of failures.
      ASSERT_EQ(sets[i].mayEndWith(scalar), expected) << static_cast<std::uint32_t>(scalar);
    }
  }
  EXPECT_TRUE(SymbolSequenceSet::standard()->mayEndWith(U'＞'));
  EXPECT_FALSE(SymbolSequenceSet::standard()->mayEndWith(U'〞'));
}

// The buffer skips the match where this says no, so it must say yes wherever a text with that end
// matches: texts of letters, marks that compose with them or not, signs that NFC replaces, kana
// with voicing marks and pictographs, against sets whose forms end with such scalars.
TEST(SymbolSequenceSet, MayMatchEndingWithHoldsForEveryTextThatMatches) {
  const std::vector<SymbolSequenceSet> sets{
      *SymbolSequenceSet::standard(),
      SymbolSequenceSet(std::vector<SymbolRule>{sequence("\u00e9>", "X"), sequence(">e\u0301", "Y"),
                                                sequence("\u304C>", "Z"), sequence("e;", "W")}),
      SymbolSequenceSet(
          std::vector<SymbolRule>{sequence("et\u0301", "V"), sequence(">\u212B", "U")}),
  };
  // Mixes spellings that NFC makes equal, such as U+212B and U+00C5, with marks, a joiner, line
  // breaks and an emoji, so that pieces can merge across their borders when strung together.
  const std::vector<std::string> pieces{
      "e",      "t",      "\u0301", "\u3099",     "\u304B", "\u037E", ";",  ">", "\uFF1E",
      "\u30FC", "\u212B", "\u00C5", "\U0001F600", "\u200D", "\u0600", "\r", "\n"};
  // A fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 random(2101);
  for (std::size_t i = 0; i < sets.size(); ++i) {
    SCOPED_TRACE(i);
    const SymbolSequenceSet& set = sets[i];
    int matched = 0;
    for (int round = 0; round < 20000; ++round) {
      std::string text;
      const std::size_t length = 1 + random() % 6;
      for (std::size_t k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
      // Only as many characters as the longest form has are passed to the match, since no form can
      // reach further back.
      const std::size_t window = text::suffixStart(text, set.longestFormLength());
      // The quick question gets a shorter piece, from the restart point before the end, and must
      // not say no because the start of the text is missing.
      const std::string_view tail =
          std::string_view(text).substr(text::restartPoint(text, text.size()));
      // Only one direction is checked: a yes without a match costs time, but a no with a match
      // would lose a symbol.
      if (!set.match(std::string_view(text).substr(window))) continue;
      ++matched;
      ASSERT_TRUE(set.mayMatchEndingWith(tail)) << ::testing::PrintToString(text);
    }
    // Shows that the random texts reached some matches, without which the check above would never
    // have run.
    EXPECT_GT(matched, 0);
  }
  // Each set keeps its own answers for the same end.
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(sets[0].mayMatchEndingWith("e\u0301"));
    EXPECT_TRUE(sets[1].mayMatchEndingWith("e\u0301"));
    EXPECT_FALSE(sets[1].mayMatchEndingWith("t\u0301"));
    EXPECT_TRUE(sets[2].mayMatchEndingWith("t\u0301"));
  }
}

TEST(SymbolRuleValidity, ChecksInputOutputAndKind) {
  struct Case {
    SymbolRule rule;
    bool valid;
  };
  // A sequence takes ASCII signs only: letters, digits, blanks and full-width signs are refused,
  // and so is a single character. The two long rows differ by one sign and mark the upper bound,
  // just as 200 and 201 do for the output. An empty output is allowed only when the rule is
  // disabled. A reading may be one kana but not empty.
  const Case cases[] = {
      {sequence("ab", "x"), false},
      {sequence("a", "x"), false},
      {sequence("1-", "x"), false},
      {sequence("- ", "x"), false},
      {sequence("-\t", "x"), false},
      {sequence("＜＜", "x"), false},
      {sequence("<<", "《"), true},
      {sequence("<<<<<<<<<<<<", "《"), true},
      {sequence("<<<<<<<<<<<<<", "《"), false},
      {sequence("<<", ""), false},
      {sequence("<<", "", false), true},
      {sequence("<<", std::string(200, 'x')), true},
      {sequence("<<", std::string(201, 'x')), false},
      {SymbolRule{SymbolRule::Kind::reading, "やじるし", "→ ⇒", true}, true},
      {SymbolRule{SymbolRule::Kind::reading, "や", "→", true}, true},
      {SymbolRule{SymbolRule::Kind::reading, "", "→", true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(description(c.rule));
    EXPECT_EQ(c.rule.isValid(), c.valid);
  }
}

TEST(SymbolRule, OutputsSplitAtSpaces) {
  SymbolRule rule{SymbolRule::Kind::reading, "やじるし", "→ ⇒", true};
  EXPECT_EQ(rule.outputs(), (std::vector<std::string>{"→", "⇒"}));
  // Spaces alone give no outputs, and spaces at the ends or in a row give no empty entries.
  rule.output = "  ";
  EXPECT_TRUE(rule.outputs().empty());
  rule.output = " ← →  ↑ ";
  EXPECT_EQ(rule.outputs(), (std::vector<std::string>{"←", "→", "↑"}));
}

TEST(SymbolRuleCoding, DecodesWholeAndEncodesAllMembers) {
  // The unknown member x is ignored when decoding and does not come back when encoding. Encoded
  // members are sorted by name.
  const SymbolRule rule = SymbolRule::decode(JSONValue::parse(
      R"({"kind": "reading", "input": "やじるし", "output": "→", "isEnabled": false, "x": 0})"));
  EXPECT_EQ(rule, (SymbolRule{SymbolRule::Kind::reading, "やじるし", "→", false}));
  EXPECT_EQ(rule.encode().compactText(),
            R"({"input":"やじるし","isEnabled":false,"kind":"reading","output":"→"})");
  EXPECT_EQ(SymbolRule::decode(sequence("->", "→").encode()), sequence("->", "→"));
}

TEST(SymbolRuleCoding, FailsOnAnUnknownKindOrAMissingMember) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Types are not converted: 1 is no Bool, and null is reported as a wrong type, not as a missing
  // member. The messages are compared too, so changing their wording breaks this test.
  const Case cases[] = {
      {R"({"kind": "other", "input": "->", "output": "→", "isEnabled": true})",
       "Cannot initialize Kind from invalid String value."},
      {R"({"kind": "sequence", "input": "->", "output": "→"})",
       "No value associated with key \"isEnabled\"."},
      {R"({"input": "->", "output": "→", "isEnabled": true})",
       "No value associated with key \"kind\"."},
      {R"({"kind": "sequence", "input": "->", "output": "→", "isEnabled": 1})",
       "Expected to decode Bool but found number instead."},
      {R"({"kind": "sequence", "input": null, "output": "→", "isEnabled": true})",
       "Expected to decode String but found null instead."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Decoding is wrapped in a lambda so that it runs inside the helper, which can then see the
    // failure.
    EXPECT_TRUE(test::failsDecoding([&] { return SymbolRule::decode(JSONValue::parse(c.json)); },
                                    c.message));
  }
}

TEST(SymbolRule, ComparesAndHashesTextsCanonically) {
  const SymbolRule composed{SymbolRule::Kind::reading, "\u304C", "x", true};
  const SymbolRule decomposed{SymbolRule::Kind::reading, "\u304B\u3099", "x", true};
  EXPECT_EQ(composed, decomposed);
  // Equal rules need equal hashes, or an unordered container could hold both spellings of が as
  // separate entries. The hash therefore has to ignore how the text is composed.
  EXPECT_EQ(std::hash<SymbolRule>{}(composed), std::hash<SymbolRule>{}(decomposed));
  EXPECT_NE(composed, (SymbolRule{SymbolRule::Kind::sequence, "\u304C", "x", true}));
}

TEST(SymbolRule, DescriptionShowsNoText) {
  // Only the kind, the lengths and the switch are given, so a description, such as the ones used
  // as traces above, does not reveal what the user entered.
  EXPECT_EQ(description(sequence("->", "→")),
            "SymbolRule(kind: sequence, inputLength: 2, outputLength: 1, isEnabled: true)");
}

}  // namespace
}  // namespace yorune
