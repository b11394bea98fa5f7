/*
 * Pins down the user's correction settings: which rules count as valid, how exceptions and rules
 * are looked up, and how the settings travel to and from JSON. The lookup tests fill a
 * default-constructed value by hand, while the decoding tests go through one helper that parses
 * and decodes text, and lets the decoder's exceptions reach the test. Decoding is tolerant inside
 * the object and strict only about the outermost value being one.
 */
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/CorrectionCustomization.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

CorrectionCustomization decoded(std::string_view json) {
  return CorrectionCustomization::decode(JSONValue::parse(json));
}

TEST(CorrectionRuleTest, IsValidForTwoToTwentyFourLettersAndAShortWord) {
  struct Case {
    const char* typed;
    std::string word;
    bool expected;
  };
  // Both ends of each limit are here: 24 typed letters pass and 25 fail, a 64-character word
  // passes while 65 characters or none fail. Fullwidth letters do not count as letters.
  const Case cases[] = {
      {"teh", "the", true},
      {"TeH", "the", true},
      {"t", "the", false},
      {"t3h", "the", false},
      {"te h", "the", false},
      {"teh", "", false},
      {"abcdefghijklmnopqrstuvwx", "x", true},
      {"abcdefghijklmnopqrstuvwxy", "x", false},
      {"teh", std::string(64 * 3, 'a').substr(0, 64), true},
      {"teh", std::string(65, 'a'), false},
      {"ｔｅｈ", "the", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ((CorrectionRule{c.typed, c.word}.isValid()), c.expected);
  }
  // Equality and hash must cover both members: the repeated pair collapses, but the same keys with
  // another word stay apart, leaving 2.
  const std::unordered_set<CorrectionRule> rules{{"teh", "the"}, {"teh", "the"}, {"teh", "ten"}};
  EXPECT_EQ(rules.size(), 2u);
}

TEST(CorrectionCustomizationTest, MatchesExceptionsInKeysAnyCaseAndInReadingsEitherScript) {
  CorrectionCustomization customization;
  customization.exceptions = {"", "Tokyo", "きょう"};
  EXPECT_TRUE(customization.isException("tokyoo", "トウキョウ"));
  EXPECT_TRUE(customization.isException("TOKYO", ""));
  EXPECT_TRUE(customization.isException("kyouto", "きょうと"));
  EXPECT_TRUE(customization.isException(std::nullopt, "キョウト"));
  // Ignoring case applies to the keys alone, so without keys the reading "tokyo" does not match
  // "Tokyo".
  EXPECT_FALSE(customization.isException(std::nullopt, "tokyo"));
  EXPECT_FALSE(customization.isException("osaka", "おおさか"));
  // An empty exception has to be skipped, since an empty text is found in any text and would turn
  // every correction off.
  customization.exceptions = {""};
  EXPECT_FALSE(customization.isException("anything", "なに"));
}

TEST(CorrectionCustomizationTest, FindsTheLastRuleForTheKeysInAnyCase) {
  CorrectionCustomization customization;
  customization.rules = {{"teh", "the"}, {"adn", "and"}, {"TEH", "tea"}};
  EXPECT_EQ(customization.rule("teh"), (CorrectionRule{"TEH", "tea"}));
  EXPECT_EQ(customization.rule("ADN"), (CorrectionRule{"adn", "and"}));
  EXPECT_EQ(customization.rule("te"), std::nullopt);
}

TEST(CorrectionCustomizationTest, DecodesEachMemberOnItsOwn) {
  const CorrectionCustomization defaults;
  EXPECT_EQ(decoded("{}"), defaults);
  EXPECT_EQ(decoded(R"({"english": "yes", "japanese": null, "repeatedKeys": 0})"), defaults);
  EXPECT_FALSE(decoded(R"({"japanese": false})").japanese);
  // One element that is no string discards the whole list, "ok" included.
  EXPECT_TRUE(decoded(R"({"exceptions": ["ok", 3]})").exceptions.empty());
  EXPECT_TRUE(decoded(R"({"exceptions": "ok"})").exceptions.empty());
  const std::string longException(65, 'x');
  // Strings of the wrong length, here 0 and 65, are dropped singly and the rest keep their order.
  EXPECT_EQ(decoded(R"({"exceptions": ["ok", "", ")" + longException + R"(", "東京"]})").exceptions,
            (std::vector<std::string>{"ok", "東京"}));
  // Unlike exceptions, a malformed or invalid rule costs only itself, and an unknown member does
  // not spoil its rule.
  EXPECT_EQ(decoded(R"({"rules": [{"typed": "teh", "word": "the"}, {"typed": "x"}, 5,
                                  {"typed": "t3h", "word": "the"}, {"typed": "adn", "word": ""},
                                  {"typed": "adn", "word": 1}, {"typed": "adn", "word": "and",
                                  "extra": true}]})")
                .rules,
            (std::vector<CorrectionRule>{{"teh", "the"}, {"adn", "and"}}));
  EXPECT_TRUE(decoded(R"({"rules": {"typed": "teh", "word": "the"}})").rules.empty());
}

TEST(CorrectionCustomizationTest, FailsOnlyForAValueThatIsNoObject) {
  EXPECT_TRUE(test::failsDecoding([] { return decoded("[]"); },
                                  "Expected to decode Dictionary<String, Any> but found array(0) "
                                  "instead."));
  EXPECT_THROW(decoded("true"), DecodingError);
}

TEST(CorrectionCustomizationTest, EncodesEveryMemberAndReadsItBack) {
  CorrectionCustomization customization;
  customization.english = false;
  customization.exceptions = {"きょう"};
  customization.rules = {{"teh", "the"}};
  const JSONValue encoded = customization.encode();
  // Members left at their defaults are written too, with names in alphabetical order.
  EXPECT_EQ(encoded.compactText(),
            R"({"english":false,"exceptions":["きょう"],"japanese":true,"repeatedKeys":true,)"
            R"("rules":[{"typed":"teh","word":"the"}]})");
  EXPECT_EQ(CorrectionCustomization::decode(encoded), customization);
}

}  // namespace
}  // namespace yorune
