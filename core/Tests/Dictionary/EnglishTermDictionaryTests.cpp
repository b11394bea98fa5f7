/*
 * Exercises a list of English terms from loading to use: terms come from text or a vector, are
 * looked up by spelling or by reading, respelled inside running text, and merged with another
 * list. Lookups return spellings in the order the terms were given, so the expected vectors check
 * order as well as content. Each test builds its own dictionaries and shares no state.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Dictionary/EnglishTermDictionary.h"

namespace yorune {
namespace {

using Terms = std::vector<std::string>;

TEST(EnglishTermDictionaryTest, ReadsOneTermALine) {
  // Ten lines give three terms. Trimming covers the full-width space, tab and carriage return; the
  // comment, the blank line, A+B, a, x86, #Tag and the run of 33 letters are dropped, which leaves
  // iPhone, DevOps and the 32-letter run.
  const auto dictionary = EnglishTermDictionary::fromText(
      "  iPhone  \n# comment\n\n\u3000DevOps\t\r\nA+B\na\nx86\n  #Tag\n" + std::string(33, 'z') +
      "\n" + std::string(32, 'y'));
  EXPECT_EQ(dictionary.count(), 3);
  EXPECT_EQ(description(dictionary), "EnglishTermDictionary(count: 3)");
  EXPECT_EQ(dictionary.termsForKeys("IPHONE"), Terms{"iPhone"});
  EXPECT_EQ(dictionary.termsForKeys("devops"), Terms{"DevOps"});
  EXPECT_EQ(dictionary.termsForKeys(std::string(32, 'y')), Terms{std::string(32, 'y')});
  EXPECT_TRUE(dictionary.termsForKeys("tag").empty());
  EXPECT_TRUE(EnglishTermDictionary::fromText("").isEmpty());
}

TEST(EnglishTermDictionaryTest, KeepsEachTermOnceAndCaseVariantsInOrder) {
  // The repeated iPhone is dropped, x is too short and Tokyo2 holds a digit, so five entries leave
  // two.
  const Terms terms{"iPhone", "iPhone", "IPHONE", "x", "Tokyo2"};
  const EnglishTermDictionary dictionary(terms);
  EXPECT_EQ(dictionary.count(), 2);
  EXPECT_EQ(dictionary.termsForKeys("iphone"), (Terms{"iPhone", "IPHONE"}));
  EXPECT_FALSE(EnglishTermDictionary::isValidTerm("a"));
  EXPECT_TRUE(EnglishTermDictionary::isValidTerm("ab"));
  EXPECT_FALSE(EnglishTermDictionary::isValidTerm("ａｂ"));
}

TEST(EnglishTermDictionaryTest, FindsTermsByReading) {
  const Terms terms{"Sushi", "iPhone", "SUSHI"};
  const EnglishTermDictionary dictionary(terms);
  EXPECT_EQ(dictionary.termsForReading("すし", {.includesRomajiReadings = true}),
            (Terms{"Sushi", "SUSHI"}));
  EXPECT_TRUE(dictionary.termsForReading("すし", {.includesRomajiReadings = false}).empty());
  // The spelling itself matches with romaji readings off or on, and turning them on must not list
  // the term twice.
  EXPECT_EQ(dictionary.termsForReading("iphone", {.includesRomajiReadings = false}),
            Terms{"iPhone"});
  EXPECT_EQ(dictionary.termsForReading("iphone", {.includesRomajiReadings = true}),
            Terms{"iPhone"});
  EXPECT_EQ(dictionary.termsForReading("sushi", {.includesRomajiReadings = true}),
            (Terms{"Sushi", "SUSHI"}));
  EXPECT_TRUE(dictionary.termsForReading("ipad2", {.includesRomajiReadings = true}).empty());
  EXPECT_TRUE(dictionary.termsForReading("", {.includesRomajiReadings = true}).empty());
  // A decomposed reading finds the same terms.
  EXPECT_EQ(dictionary.termsForReading("すし", {.includesRomajiReadings = true}),
            dictionary.termsForReading("す\u3057", {.includesRomajiReadings = true}));
}

TEST(EnglishTermDictionaryTest, RespellsLowercaseWordsAsTheirTerm) {
  const Terms terms{"iPhone", "iPad", "GitHub", "Swift"};
  const EnglishTermDictionary dictionary(terms);
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  };
  // A result of nullopt means the text needs no change. Kana and punctuation end a word, but the
  // digits in iphone15 belong to it, so that word matches no term.
  const Case cases[] = {
      {"iphoneとipad", "iPhoneとiPad"},
      {"github, swift!", "GitHub, Swift!"},
      {"iPhone", std::nullopt},
      {"iphone15", std::nullopt},
      {"iPhoneとiPad", std::nullopt},
      {"", std::nullopt},
      {"use github\r\nswift", "use GitHub\r\nSwift"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dictionary.applyingTerms(c.text), c.expected);
  }
}

TEST(EnglishTermDictionaryTest, MergesWithOwnTermsFirst) {
  const Terms first{"iPhone", "Sushi"};
  // Only iPhone is in both lists, so 2 + 3 terms merge into 4.
  const Terms second{"IPHONE", "iPhone", "Ramen"};
  const auto merged = EnglishTermDictionary(first).merging(EnglishTermDictionary(second));
  EXPECT_EQ(merged.count(), 4);
  EXPECT_EQ(merged.termsForKeys("iphone"), (Terms{"iPhone", "IPHONE"}));
  EXPECT_EQ(merged.termsForReading("らめん", {.includesRomajiReadings = true}), Terms{"Ramen"});
}

}  // namespace
}  // namespace yorune
