/*
 * Checks the respelling of a word by sound-alike letter groups. An ordered rule table feeds the
 * single replacements, and the variants repeat those replacements pass by pass. Order matters
 * throughout, since earlier rules and earlier passes come first in the results.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/PhoneticSpelling.h"

namespace yorune {
namespace {

TEST(PhoneticSpellingTest, HasItsThirtyFiveRulesInOrder) {
  const auto rules = PhoneticSpelling::rules();
  ASSERT_EQ(rules.size(), 35u);
  EXPECT_EQ(rules.front(), (PhoneticSpelling::Rule{"f", "ph"}));
  EXPECT_EQ(rules[21], (PhoneticSpelling::Rule{"shon", "tion"}));
  EXPECT_EQ(rules.back(), (PhoneticSpelling::Rule{"s", "ss"}));
}

TEST(PhoneticSpellingTest, ReplacesEachOccurrenceOnItsOwn) {
  const std::vector<std::string> replaced = PhoneticSpelling::replacements("fee");
  // f→ph first; then "ee" → "ea" once; "e" has no rule of its own.
  EXPECT_EQ(replaced, (std::vector<std::string>{"phee", "fea"}));
  // The two "ee" pairs share the middle letter: replacing at 0 gives "eae", at 1 gives "eea".
  const std::vector<std::string> overlapping = PhoneticSpelling::replacements("eee");
  EXPECT_EQ(overlapping, (std::vector<std::string>{"eae", "eea"}));
  EXPECT_TRUE(PhoneticSpelling::replacements("").empty());
}

TEST(PhoneticSpellingTest, VariantsSpreadPassByPassUpToTheCap) {
  // The capital is folded before the rules run, and the word itself is not among its variants.
  const auto once = PhoneticSpelling::variants("Fone", 1);
  ASSERT_FALSE(once.empty());
  EXPECT_EQ(once.front(), "phone");
  EXPECT_EQ(std::set<std::string>(once.begin(), once.end()).size(), once.size());
  EXPECT_EQ(std::find(once.begin(), once.end(), "fone"), once.end());
  const auto twice = PhoneticSpelling::variants("fone", 2);
  EXPECT_GT(twice.size(), once.size());
  // A second pass appends to the first pass's list without reordering it.
  EXPECT_TRUE(std::equal(once.begin(), once.end(), twice.begin()));
  EXPECT_EQ(PhoneticSpelling::variants("successfulness", 6).size(), 120u);
  // Refused: two letters, seventeen letters, a digit, a space.
  for (const char* word : {"ab", "abcdefghijklmnopq", "f0ne", "fo ne"}) {
    SCOPED_TRACE(word);
    EXPECT_TRUE(PhoneticSpelling::variants(word, 2).empty());
  }
  EXPECT_TRUE(PhoneticSpelling::variants("fone", 0).empty());
}

}  // namespace
}  // namespace yorune
