/*
 * Pins down how stored text is screened for tabs and line breaks, and which Unicode scalars count
 * as space separators. Each table pairs matches with near misses, and traces name the failing
 * entry.
 */
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/StoredText.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

TEST(StoredText, TabsAndLineBreaksAnywhere) {
  struct Case {
    std::string text;
    bool found;
  };
  // U+0085 and U+00A0 share the UTF-8 lead byte C2, so a match must look at the whole sequence.
  const Case cases[] = {
      {"", false},         {"a b　c", false}, {"\t", true},      {"a\nb", true},
      {"\x0B", true},      {"\x0C", true},    {"a\r\nb", true},  {"\u0085", true},
      {"\u2028", true},    {"\u2029", true},  {"\u0007", false}, {"\u200B\u00A0", false},
      {"a\u0301\t", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hasTabOrLineBreak(c.text), c.found);
  }
}

TEST(StoredText, SpaceSeparators) {
  for (const char32_t scalar :
       {U' ', U'\u00A0', U'\u1680', U'\u2000', U'\u200A', U'\u202F', U'\u205F', U'\u3000'}) {
    SCOPED_TRACE(static_cast<int>(scalar));
    EXPECT_TRUE(text::isSpaceSeparator(scalar));
  }
  // Tab, newline and U+2028 break text but aren't separators.
  for (const char32_t scalar : {U'\t', U'\n', U'\u200B', U'\u2028', U'a', U'\u0301', U'\uFEFF'}) {
    SCOPED_TRACE(static_cast<int>(scalar));
    EXPECT_FALSE(text::isSpaceSeparator(scalar));
  }
}

}  // namespace
}  // namespace yorune
