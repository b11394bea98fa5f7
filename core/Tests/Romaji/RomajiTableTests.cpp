/*
 * These tests pin down the romaji table: its contents, its derived prefix set and longest key, and
 * the rules that users can lay over it. Most cases start from the shared standard table or from a
 * small table built out of literal entries, then compare a look-up with the expected kana. The
 * stepwise look-up and the whole-text look-up are run against each other, because both must give
 * the same answer for the same keys. The last groups cover a single rule: which keys and kana it
 * accepts, how it passes through JSON, and how it compares, hashes and describes itself.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Support/JSONValue.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

std::string kanaFor(const RomajiTable& table, const std::string& keys) {
  const auto found = table.entries().find(keys);
  return found == table.entries().end() ? std::string("<none>") : found->second;
}

// Later tests build on these numbers: replacing entries must leave 259, and adding one new key
// must give 260 entries and 57 prefixes.
TEST(RomajiTableStandard, HasItsCounts) {
  const RomajiTable& table = *RomajiTable::standard();
  EXPECT_EQ(table.entries().size(), 259u);
  EXPECT_EQ(table.prefixes().size(), 56u);
  EXPECT_EQ(table.longestKey(), 4);
  EXPECT_EQ(description(table), "RomajiTable(entries: 259)");
}

// Since no key continues another, a matched key in the standard table can be converted at once,
// without waiting for more input. Added rules may break this property, as "kaa" does further down.
TEST(RomajiTableStandard, NoKeyIsAProperPrefixOfAnother) {
  const RomajiTable& table = *RomajiTable::standard();
  for (const auto& [keys, kana] : table.entries()) {
    SCOPED_TRACE(keys);
    EXPECT_FALSE(table.prefixes().contains(keys));
  }
  // A lone "n" is only the start of longer keys such as "n'", and "nn" is not an entry either, so
  // ん is reached in this table through keys like "n'" and "xn".
  EXPECT_FALSE(table.entries().contains("n"));
  EXPECT_FALSE(table.entries().contains("nn"));
  for (const char* prefix : {"n", "lts", "xts", "xk", "gw", "ch", "dw", "wh", "zy", "q"}) {
    SCOPED_TRACE(prefix);
    EXPECT_TRUE(table.prefixes().contains(prefix));
  }
}

TEST(RomajiTableStandard, BuildsEachStepOverTheLast) {
  const RomajiTable& table = *RomajiTable::standard();
  struct Case {
    const char* keys;
    const char* kana;
  };
  // Several keys may share one kana: "ci" and "shi" both give し, and "xtsu" and "ltsu" both give
  // っ. Keys starting with z also reach symbols.
  const Case cases[] = {
      {"a", "あ"},     {"ka", "か"},    {"ye", "いぇ"},  {"wi", "うぃ"},  {"wu", "う"},
      {"wo", "を"},    {"ci", "し"},    {"qu", "く"},    {"la", "ぁ"},    {"kya", "きゃ"},
      {"kyi", "きぃ"}, {"fyu", "ふゅ"}, {"cyo", "ちょ"}, {"vyu", "ゔゅ"}, {"shi", "し"},
      {"tsu", "つ"},   {"dhi", "でぃ"}, {"twu", "とぅ"}, {"xtsu", "っ"},  {"ltsu", "っ"},
      {"n'", "ん"},    {"xn", "ん"},    {"-", "ー"},     {"zh", "←"},     {"z-", "〜"},
      {"z.", "…"},     {"z,", "‥"},     {"z/", "・"},    {"z[", "『"},    {"xke", "ゖ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(kanaFor(table, c.keys), c.kana);
  }
}

// The key is stored as two scalars and asked for as one, so the entries must compare keys by
// canonical equivalence and not by bytes.
TEST(RomajiTableStandard, LooksKeysUpUnderCanonicalEquivalence) {
  RomajiTable::Entries entries;
  entries.emplace("\u304B\u3099", "ga");  // か + combining voiced mark
  const RomajiTable table(std::move(entries));
  EXPECT_TRUE(table.entries().contains("\u304C"));  // が
}

// The steps stand in for `lookup` on the typing path: for every short ASCII text each says what
// the look-up says, and a missing one stands for nothing found. A key that is ASCII only once
// normalized (the Kelvin sign) is found by both.
TEST(RomajiTableBuilding, StepsSayWhatTheLookUpSays) {
  // Here "a" is both a complete key and a prefix of "ab", a state the standard table doesn't have.
  // The values are awkward too: the emoji is two scalars forming one character, and a carriage
  // return would join with a line feed after it.
  RomajiTable::Entries odd;
  odd.emplace("\u212Aa", "け");
  odd.emplace("ab", "👍🏽");
  odd.emplace("a", "\r");
  const RomajiTable custom(std::move(odd));
  const auto withRules =
      RomajiTable::standard(std::vector<RomajiRule>{{"kkk", "っ"}, {"q'", "く"}});
  // The list holds plain pointers, so `withRules` and `custom` have to stay alive as locals for
  // the whole loop.
  const std::vector<const RomajiTable*> tables{RomajiTable::standard().get(), withRules.get(),
                                               &custom};
  // Fifteen bytes, giving 15 + 225 + 3375 texts besides the empty one. Capital K reaches the key
  // stored with the Kelvin sign, and \x80 is a byte that is ill-formed on its own.
  const std::string alphabet = "abcknstyzK-.'\r\x80";
  for (const RomajiTable* table : tables) {
    std::vector<std::string> texts{""};
    // Breadth first: every text of up to three bytes of the alphabet.
    for (std::size_t from = 0; from < texts.size() && texts[from].size() < 3; ++from) {
      // The vector grows while it is being walked, which is why the loop goes by index; growth
      // would invalidate an iterator.
      for (const char c : alphabet) texts.push_back(texts[from] + c);
    }
    for (const std::string& text : texts) {
      // A step needs a last key, and `back()` on an empty text is undefined.
      if (text.empty()) continue;
      SCOPED_TRACE(::testing::PrintToString(text));
      const RomajiTable::Lookup found = table->lookup(text);
      // The step takes the keys before the last one and the last key apart: for "kya" that is "ky"
      // and 'y' has already been consumed, leaving 'a'.
      const RomajiTable::Step* step =
          table->step(std::string_view(text).substr(0, text.size() - 1), text.back());
      if (step == nullptr) {
        EXPECT_TRUE(found.kana == nullptr && !found.isPrefix);
        continue;
      }
      EXPECT_EQ(step->hasKana(), found.kana != nullptr);
      if (found.kana) {
        EXPECT_EQ(table->kana(*step), *found.kana);
      }
      EXPECT_EQ(step->isPrefix(), found.isPrefix);
      EXPECT_EQ(step->simpleKanaLength(), found.simpleKanaLength);
      EXPECT_EQ(step->kanaEnd(), found.kanaEnd);
    }
  }
  // The key was stored as the Kelvin sign followed by "a", yet typing a plain 'K' and then 'a'
  // must walk to it.
  ASSERT_NE(custom.step("", 'K'), nullptr);
  EXPECT_EQ(custom.kana(*custom.step("K", 'a')), "け");
}

// Texts outside ASCII are found under canonical equivalence: in a table of ASCII keys only the
// few scalars that decompose to ASCII can find a key, and a table with a key outside ASCII finds
// it from any equivalent text.
TEST(RomajiTableBuilding, LooksUpTextsOutsideASCII) {
  // U+212A, U+037E and U+1FEF decompose canonically to "K", ";" and "`", so each can stand for the
  // ASCII key. An accented e is equivalent to neither "e" nor any other key here, so it finds
  // nothing although "e" is an entry.
  const RomajiTable ascii(
      RomajiTable::Entries{{"Ka", "か"}, {";", "。"}, {"`", "゛"}, {"e", "え"}, {"Kya", "きゃ"}});
  // Both spellings of é must find the first key and also see that "éa" continues it. The Kelvin
  // sign finds nothing, because it is equivalent to capital K and the key is a small "k".
  const RomajiTable marked(
      RomajiTable::Entries{{"\u00e9", "え"}, {"\u00e9a", "ええ"}, {"k", "く"}});
  struct Case {
    const RomajiTable* table;
    std::string_view text;
    const char* kana;  // null for none
    bool isPrefix;
  };
  const std::vector<Case> cases{
      {&ascii, "\u212Aa", "か", false},
      {&ascii, "\u212A", nullptr, true},
      {&ascii, "\u212Ay", nullptr, true},
      {&ascii, "\u037E", "。", false},
      {&ascii, "\u1FEF", "゛", false},
      {&ascii, "e\u0301", nullptr, false},
      {&ascii, "\u00e9", nullptr, false},
      {&ascii, "\u212A\u0301a", nullptr, false},
      {&ascii, "\xFF", nullptr, false},
      {RomajiTable::standard().get(), "e\u0301", nullptr, false},
      {&marked, "e\u0301", "え", true},
      {&marked, "\u00e9", "え", true},
      {&marked, "e\u0301a", "ええ", false},
      {&marked, "\u212A", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    const RomajiTable::Lookup found = c.table->lookup(c.text);
    // This has to stop the test on a mismatch, because the kana is dereferenced just below.
    ASSERT_EQ(found.kana != nullptr, c.kana != nullptr);
    if (c.kana) {
      EXPECT_EQ(*found.kana, c.kana);
    }
    EXPECT_EQ(found.isPrefix, c.isPrefix);
  }
}

// Only proper prefixes are collected: "xtsu" gives three of them and not itself, and a one-letter
// key gives none.
TEST(RomajiTableBuilding, PrefixesAndLongestKey) {
  const RomajiTable single(RomajiTable::Entries{{"xtsu", "っ"}});
  EXPECT_EQ(single.prefixes(), (RomajiTable::Prefixes{"x", "xt", "xts"}));
  EXPECT_EQ(single.longestKey(), 4);

  const RomajiTable oneLetter(RomajiTable::Entries{{"a", "あ"}});
  EXPECT_TRUE(oneLetter.prefixes().empty());
  EXPECT_EQ(oneLetter.longestKey(), 1);

  const RomajiTable empty(RomajiTable::Entries{});
  EXPECT_EQ(empty.longestKey(), 0);
}

// The buffer adds the counts of simple kana that a look-up hands it, and the typo search takes
// typed readings apart byte by byte only over a table of simple kana.
TEST(RomajiTableBuilding, KnowsWhichKanaAreSimple) {
  const RomajiTable& standard = *RomajiTable::standard();
  EXPECT_TRUE(standard.hasSimpleKana());
  EXPECT_EQ(standard.lookup("kya").simpleKanaLength, 2);
  EXPECT_EQ(standard.lookup("k").simpleKanaLength, -1);  // a prefix only, no kana

  // The が here is か plus a combining mark, which is not simple, so its length is reported as -1.
  // One such entry is enough to make the whole table not simple, while "ka" still reports its own
  // length of 1.
  const RomajiTable joining(RomajiTable::Entries{{"ga", "\u304B\u3099"}, {"ka", "か"}});
  EXPECT_FALSE(joining.hasSimpleKana());
  EXPECT_EQ(joining.lookup("ga").simpleKanaLength, -1);
  EXPECT_EQ(joining.lookup("ka").simpleKanaLength, 1);
  // CR LF is two scalars but one character, so it is not simple either. A table without entries
  // counts as simple.
  EXPECT_FALSE(RomajiTable(RomajiTable::Entries{{"r", "\r\n"}}).hasSimpleKana());
  EXPECT_TRUE(RomajiTable(RomajiTable::Entries{}).hasSimpleKana());
}

// The pointers are compared as well, because an empty list must share the standard table and not
// build an equal copy.
TEST(RomajiTableAdding, EmptyListGivesTheStandardTableItself) {
  const auto table = RomajiTable::standard(std::vector<RomajiRule>{});
  EXPECT_EQ(table.get(), RomajiTable::standard().get());
  EXPECT_EQ(*table, *RomajiTable::standard());
}

// Rules apply in order, so the second "zh" beats the first. Both keys already exist, so the count
// stays 259, and the shared standard table must still say か for "ka".
TEST(RomajiTableAdding, LaterRulesWinAndStandardEntriesStay) {
  const std::vector<RomajiRule> rules{{"ka", "カ"}, {"zh", "左"}, {"zh", "ひだり"}};
  const auto table = RomajiTable::standard(rules);
  EXPECT_EQ(kanaFor(*table, "ka"), "カ");
  EXPECT_EQ(kanaFor(*table, "zh"), "ひだり");
  EXPECT_EQ(table->entries().size(), 259u);
  EXPECT_EQ(kanaFor(*table, "zj"), "↓");
  EXPECT_EQ(kanaFor(*RomajiTable::standard(), "ka"), "か");
}

// Five of the six rules fail: a capital, a space, five keys, empty kana and seven characters of
// kana. Only "kaa" is added, giving 259 + 1 entries. Its prefix "k" was already known, so just
// "ka" is new and 56 becomes 57.
TEST(RomajiTableAdding, InvalidRulesAreSkippedAndNewKeysAddPrefixes) {
  const std::vector<RomajiRule> rules{
      {"KA", "x"}, {"k a", "x"}, {"kaaaa", "x"}, {"ki", ""}, {"ku", "1234567"}, {"kaa", "かあ"},
  };
  const auto table = RomajiTable::standard(rules);
  EXPECT_EQ(table->entries().size(), 260u);
  EXPECT_EQ(kanaFor(*table, "ki"), "き");
  EXPECT_EQ(kanaFor(*table, "ku"), "く");
  EXPECT_TRUE(table->prefixes().contains("ka"));
  EXPECT_EQ(table->prefixes().size(), 57u);
}

// The cases mark the limits: one to four keys and one to six characters of kana. Small letters,
// the hyphen and the apostrophe pass as keys, while capitals, spaces, digits and é in either
// spelling do not.
TEST(RomajiRuleValidity, ChecksKeysAndKana) {
  struct Case {
    RomajiRule rule;
    bool valid;
  };
  const Case cases[] = {
      {{"ka", "か"}, true},   {{"-", "ー"}, true},        {{"'", "ん"}, true},
      {{"xtsu", "っ"}, true}, {{"ka", "123456"}, true},   {{"KA", "か"}, false},
      {{"k a", "か"}, false}, {{"kaaaa", "か"}, false},   {{"", "か"}, false},
      {{"ka", ""}, false},    {{"ka", "1234567"}, false}, {{"k1", "か"}, false},
      {{"é", "え"}, false},   {{"e\u0301", "え"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule.keys + " / " + c.rule.kana);
    EXPECT_EQ(c.rule.isValid(), c.valid);
  }
}

// The unknown member "note" is ignored on decoding and therefore gone after encoding. The encoded
// text puts "kana" before "keys", whatever the order of the input.
TEST(RomajiRuleCoding, DecodesWholeAndEncodesBothMembers) {
  const RomajiRule rule =
      RomajiRule::decode(JSONValue::parse(R"({"keys": "ka", "kana": "カ", "note": 1})"));
  EXPECT_EQ(rule, (RomajiRule{"ka", "カ"}));
  EXPECT_EQ(rule.encode().compactText(), R"({"kana":"カ","keys":"ka"})");
  EXPECT_EQ(RomajiRule::decode(rule.encode()), rule);
}

// A number is not turned into a string, and an array of two strings is not accepted in place of an
// object.
TEST(RomajiRuleCoding, FailsOnMissingOrMistypedMembers) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"kana": "か"})", "No value associated with key \"keys\"."},
      {R"({"keys": "ka"})", "No value associated with key \"kana\"."},
      {R"({"keys": 1, "kana": "か"})", "Expected to decode String but found number instead."},
      {R"(["ka", "か"])", "Expected to decode Dictionary<String, Any> but found array(2) instead."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_TRUE(test::failsDecoding([&] { return RomajiRule::decode(JSONValue::parse(c.json)); },
                                    c.message));
  }
}

TEST(RomajiRule, ComparesCanonicallyAndDescribesLengths) {
  EXPECT_EQ((RomajiRule{"ga", "\u304B\u3099"}), (RomajiRule{"ga", "\u304C"}));
  // Rules that compare equal must hash equal, or hashed containers would treat the two spellings
  // of が as different rules.
  EXPECT_EQ(std::hash<RomajiRule>{}({"ga", "\u304B\u3099"}),
            std::hash<RomajiRule>{}({"ga", "\u304C"}));
  EXPECT_EQ(description(RomajiRule{"kya", "きゃ"}), "RomajiRule(keysLength: 3, kanaLength: 2)");
}

}  // namespace
}  // namespace yorune
