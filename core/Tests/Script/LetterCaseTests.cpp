#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Script/LetterCase.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

TEST(LetterCaseApply, MapsTheWholeTextOrOnlyItsFirstCharacter) {
  EXPECT_EQ(apply(LetterCase::asTyped, "hELLO wORLD"), "hELLO wORLD");
  EXPECT_EQ(apply(LetterCase::uppercase, "hELLO wORLD"), "HELLO WORLD");
  EXPECT_EQ(apply(LetterCase::lowercase, "hELLO wORLD"), "hello world");
  EXPECT_EQ(apply(LetterCase::capitalized, "hELLO wORLD"), "Hello world");
  EXPECT_EQ(apply(LetterCase::uppercase, std::string("straße")), "STRASSE");
  EXPECT_EQ(apply(LetterCase::capitalized, "éCOLE"), "École");
  EXPECT_EQ(apply(LetterCase::capitalized, ""), "");
}

TEST(LetterCaseNext, SkipsCasesThatRepeatAnEarlierResult) {
  struct Case {
    const char* text;
    LetterCase current;
    LetterCase expected;
  };
  const Case cases[] = {
      // "hello": lowercase repeats asTyped, so the cycle is asTyped, uppercase, capitalized.
      {"hello", LetterCase::asTyped, LetterCase::uppercase},
      {"hello", LetterCase::uppercase, LetterCase::capitalized},
      {"hello", LetterCase::capitalized, LetterCase::asTyped},
      {"hello", LetterCase::lowercase, LetterCase::uppercase},
      // "tOKYO": all four results differ, so the cycle is the full one.
      {"tOKYO", LetterCase::asTyped, LetterCase::uppercase},
      {"tOKYO", LetterCase::uppercase, LetterCase::lowercase},
      {"tOKYO", LetterCase::lowercase, LetterCase::capitalized},
      {"tOKYO", LetterCase::capitalized, LetterCase::asTyped},
      // "Tokyo" is already capitalized: capitalized repeats asTyped.
      {"Tokyo", LetterCase::uppercase, LetterCase::lowercase},
      {"Tokyo", LetterCase::lowercase, LetterCase::asTyped},
      {"Tokyo", LetterCase::capitalized, LetterCase::uppercase},
      // "HELLO": uppercase repeats asTyped.
      {"HELLO", LetterCase::asTyped, LetterCase::lowercase},
      {"HELLO", LetterCase::uppercase, LetterCase::lowercase},
      // No letters: only asTyped is kept.
      {"123", LetterCase::asTyped, LetterCase::asTyped},
      {"かな", LetterCase::uppercase, LetterCase::asTyped},
      {"", LetterCase::capitalized, LetterCase::asTyped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::string(name(c.current)));
    EXPECT_EQ(next(c.current, c.text), c.expected);
  }
}

}  // namespace
}  // namespace yorune
