#include <gtest/gtest.h>

#include "YoruneDomain/Support/Text.h"

namespace yorune::text {
namespace {

TEST(TextCharacters, CountsGraphemeClusters) {
  EXPECT_EQ(characterCount(""), 0u);
  EXPECT_EQ(characterCount("abc"), 3u);
  EXPECT_EQ(characterCount("a\r\nb"), 3u);
  EXPECT_EQ(characterCount("にほんご"), 4u);
  EXPECT_EQ(characterCount("か\u3099"), 1u);
  EXPECT_EQ(characterCount("👨‍👩‍👧"), 1u);
}

TEST(TextCanonical, DecomposedKanaEqualsPrecomposed) {
  EXPECT_TRUE(canonicallyEqual("が", "か\u3099"));
  EXPECT_FALSE(hasPrefix("か\u3099", "か"));
  EXPECT_TRUE(hasPrefix("か\u3099き", "が"));
}

TEST(TextCase, UppercasesInTheRootLocale) {
  EXPECT_EQ(uppercased("ß"), "SS");
  EXPECT_EQ(lowercased("ABC"), "abc");
}

}  // namespace
}  // namespace yorune::text
