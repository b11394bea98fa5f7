/*
 * Pins the stored names, the focus behaviour and the text forms of the input mode types. The
 * enumerations go through the shared allCases, name and parse helpers, so a renamed case breaks
 * values already written under the old name. The profile table ties each AppProfile to the
 * ModeOnFocus it yields and to two flags. The last tests cover InputContext, whose printed form
 * gives the length of the preceding text and not the text itself.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/InputMode.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

TEST(InputModeTests, StoredNamesAreTheCaseNames) {
  EXPECT_EQ(allCases<InputMode>().size(), 2u);
  EXPECT_EQ(allCases<InputStyle>().size(), 4u);
  EXPECT_EQ(allCases<AppProfile>().size(), 7u);
  EXPECT_EQ(parse<InputStyle>("englishAuto"), InputStyle::englishAuto);
  EXPECT_EQ(parse<AppProfile>("remembersMode"), AppProfile::remembersMode);
  // Parsing is case-sensitive, and an unknown name gives nullopt rather than a default case.
  EXPECT_EQ(parse<AppProfile>("RemembersMode"), std::nullopt);
  EXPECT_EQ(parse<InputMode>("direct"), InputMode::direct);
  for (const auto profile : allCases<AppProfile>()) {
    EXPECT_EQ(parse<AppProfile>(name(profile)), profile);
  }
}

TEST(InputModeTests, TypesLettersInTheEnglishStyles) {
  EXPECT_FALSE(typesLetters(InputStyle::romaji));
  EXPECT_FALSE(typesLetters(InputStyle::kana));
  EXPECT_TRUE(typesLetters(InputStyle::english));
  EXPECT_TRUE(typesLetters(InputStyle::englishAuto));
}

TEST(AppProfileTests, DerivedValuesFollowTheProfile) {
  struct Case {
    AppProfile profile;
    ModeOnFocus modeOnFocus;
    bool prefersHalfwidthSymbols;
    bool setsModeOnFocus;
  };
  // In each row setsModeOnFocus is true exactly when modeOnFocus is something other than
  // unchanged. AppProfile::direct leaves the mode alone; it is imeOff that fixes
  // InputMode::direct.
  const Case cases[] = {
      {AppProfile::standard, ModeOnFocus::unchanged(), false, false},
      {AppProfile::programming, ModeOnFocus::unchanged(), true, false},
      {AppProfile::terminal, ModeOnFocus::unchanged(), true, false},
      {AppProfile::direct, ModeOnFocus::unchanged(), true, false},
      {AppProfile::imeOff, ModeOnFocus::fixed(InputMode::direct), false, true},
      {AppProfile::imeOn, ModeOnFocus::fixed(InputMode::japanese), false, true},
      {AppProfile::remembersMode, ModeOnFocus::remembered(), false, true},
  };
  // A new profile without a row stops the test here, before the loop could pass without it.
  ASSERT_EQ(std::size(cases), allCases<AppProfile>().size());
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.profile));
    EXPECT_EQ(modeOnFocus(c.profile), c.modeOnFocus);
    EXPECT_EQ(prefersHalfwidthSymbols(c.profile), c.prefersHalfwidthSymbols);
    EXPECT_EQ(setsModeOnFocus(c.profile), c.setsModeOnFocus);
  }
}

TEST(ModeOnFocusTests, ComparesByCaseAndPayload) {
  EXPECT_EQ(ModeOnFocus::fixed(InputMode::direct), ModeOnFocus::fixed(InputMode::direct));
  EXPECT_NE(ModeOnFocus::fixed(InputMode::direct), ModeOnFocus::fixed(InputMode::japanese));
  EXPECT_NE(ModeOnFocus::fixed(InputMode::japanese), ModeOnFocus::unchanged());
  EXPECT_NE(ModeOnFocus::remembered(), ModeOnFocus::unchanged());
  std::ostringstream out;
  out << ModeOnFocus::fixed(InputMode::direct) << " " << ModeOnFocus::remembered();
  EXPECT_EQ(out.str(), "fixed(direct) remembered");
}

TEST(InputContextTests, DescriptionShowsOnlyTheLengthOfThePrecedingText) {
  // The combining acute joins the が before it, so the length counts two characters, not one per
  // code point.
  const InputContext context{
      AppProfile::terminal, true, "が\u0301あ", "com.example.Term", true, false, true};
  EXPECT_EQ(description(context),
            "InputContext(profile: terminal, isSecure: true, precedingTextLength: 2)");
  std::ostringstream out;
  out << InputContext{};
  EXPECT_EQ(out.str(), "InputContext(profile: standard, isSecure: false, precedingTextLength: 0)");
}

TEST(InputContextTests, ComparesFieldByField) {
  const InputContext base{AppProfile::standard, false, "\u00E9", "app", true, true, true};
  InputContext decomposed = base;
  // Composed and decomposed é are canonically equivalent, and the preceding text compares equal
  // across the two forms.
  decomposed.precedingText = "e\u0301";
  EXPECT_EQ(base, decomposed);
  InputContext other = base;
  other.canOpenMenu = false;
  EXPECT_NE(base, other);
  // Going back to base before each edit keeps a single field different, so an inequality can be
  // traced to that field.
  other = base;
  other.applicationID.reset();
  EXPECT_NE(base, other);
  other = base;
  other.profile = AppProfile::imeOn;
  EXPECT_NE(base, other);
}

}  // namespace
}  // namespace yorune
