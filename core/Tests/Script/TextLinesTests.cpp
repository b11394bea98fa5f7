/*
 * Checks splitting text into non-empty lines and trimming blanks from the ends of a text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Script/TextLines.h"

namespace yorune {
namespace {

using Lines = std::vector<std::string>;

TEST(NonEmptyLines, SplitsAtEveryNewlineAndDropsEmptyLines) {
  struct Case {
    std::string text;
    Lines expected;
  };
  // A run of breaks leaves no empty entries, and blanks around a line stay. In the last row a
  // combining mark after a newline does not stop the split, and incomplete UTF-8 bytes pass
  // through unchanged.
  const Case cases[] = {
      {"a\r\n\r\nb\u2028c\n", {"a", "b", "c"}},
      {"one\rtwo\vthree\ffour\u0085five\u2029six", {"one", "two", "three", "four", "five", "six"}},
      {"  padded \t\nkeep", {"  padded \t", "keep"}},
      {"単語\t読み\n\n", {"単語\t読み"}},
      {"", {}},
      {"\n\r\n\u2028", {}},
      {"no break", {"no break"}},
      {"a\n\u0301b\xe2\nc\xc2", {"a", "\u0301b\xe2", "c\xc2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(nonEmptyLines(c.text), c.expected);
  }
}

TEST(Trimmed, RemovesSpacesIdeographicSpacesAndTabsAtBothEnds) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Newlines and no-break spaces are not trimmed, and a text of nothing but blanks becomes empty.
  const Case cases[] = {
      {"\u3000 word\t", "word"},
      {"\nword ", "\nword"},
      {" inner  space ", "inner  space"},
      {"\u00A0word\u00A0", "\u00A0word\u00A0"},
      {" \t\u3000", ""},
      {"", ""},
      // A space carrying a combining mark is another character and stays.
      {" \u0301word", " \u0301word"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trimmed(c.text), c.expected);
  }
}

}  // namespace
}  // namespace yorune
