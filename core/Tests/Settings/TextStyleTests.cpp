/*
 * Pins the names, texts and defaults of the style settings, so that a renamed enumerator, a
 * changed mark or a new default shows up as a failing test. Enumerations are walked through
 * allCases and turned into text by name, while parse goes the other way. The yen key tests run
 * each policy against the whole list of profiles and both values of the option. The tests share
 * only the namesOf helper and keep no state.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/InputMode.h"
#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Settings/TextStyle.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

// Collects the names in the order allCases yields them, so a comparison checks spelling and order
// at once. The vector holds views, not copies, so the characters behind name() must outlive it.
template <class E>
std::vector<std::string_view> namesOf() {
  std::vector<std::string_view> names;
  for (const E value : allCases<E>()) names.push_back(name(value));
  return names;
}

TEST(TextStyleTests, StoredNamesInDeclarationOrder) {
  using Names = std::vector<std::string_view>;
  EXPECT_EQ(namesOf<PunctuationStyle>(),
            (Names{"toutenKuten", "commaPeriod", "toutenPeriod", "commaKuten"}));
  EXPECT_EQ(namesOf<BracketStyle>(), (Names{"corner", "square"}));
  EXPECT_EQ(namesOf<SlashStyle>(), (Names{"nakaguro", "slash"}));
  EXPECT_EQ(namesOf<CharacterWidth>(), (Names{"halfwidth", "fullwidth"}));
  EXPECT_EQ(namesOf<KeyboardLayout>(),
            (Names{"system", "abc", "us", "dvorak", "dvorakQwertyCommand", "colemak"}));
  EXPECT_EQ(namesOf<YenKeyPolicy>(),
            (Names{"alwaysBackslash", "alwaysYen", "backslashInProgramming"}));
  EXPECT_EQ(namesOf<OkuriganaStyle>(), (Names{"standard", "allowed", "engine"}));
  // Parsing needs the exact spelling: a capital first letter or an empty text gives nullopt rather
  // than a nearest match or a default.
  EXPECT_EQ(parse<KeyboardLayout>("dvorakQwertyCommand"), KeyboardLayout::dvorakQwertyCommand);
  EXPECT_EQ(parse<PunctuationStyle>("ToutenKuten"), std::nullopt);
  EXPECT_EQ(parse<CharacterWidth>(""), std::nullopt);
}

TEST(TextStyleTests, PunctuationBracketAndSlashTexts) {
  struct Punctuation {
    PunctuationStyle style;
    const char* comma;
    const char* period;
  };
  // The four styles are the two commas crossed with the two full stops. Checking both marks in
  // each row catches a style that has the right comma but the wrong period.
  const Punctuation punctuation[] = {
      {PunctuationStyle::toutenKuten, "、", "。"},
      {PunctuationStyle::commaPeriod, "\uFF0C", "\uFF0E"},
      {PunctuationStyle::toutenPeriod, "、", "\uFF0E"},
      {PunctuationStyle::commaKuten, "\uFF0C", "。"},
  };
  for (const auto& c : punctuation) {
    SCOPED_TRACE(name(c.style));
    EXPECT_EQ(comma(c.style), c.comma);
    EXPECT_EQ(period(c.style), c.period);
  }
  EXPECT_EQ(open(BracketStyle::corner), "「");
  EXPECT_EQ(close(BracketStyle::corner), "」");
  EXPECT_EQ(open(BracketStyle::square), "\uFF3B");
  EXPECT_EQ(close(BracketStyle::square), "\uFF3D");
  EXPECT_EQ(slashText(SlashStyle::nakaguro), "・");
  EXPECT_EQ(slashText(SlashStyle::slash), "\uFF0F");
}

TEST(YenKeyPolicyTests, CharacterByPolicyProfileAndOption) {
  EXPECT_EQ(yenKeyBackslash, "\x5C");
  EXPECT_EQ(yenKeyYen, "\u00A5");
  for (const AppProfile profile : allCases<AppProfile>()) {
    SCOPED_TRACE(name(profile));
    // The expected grouping is written out here instead of being asked of the code under test, so
    // a profile that changes group there fails. A new profile is expected to behave as a
    // non-programming one until it is added to this condition.
    const bool programming = profile == AppProfile::programming ||
                             profile == AppProfile::terminal || profile == AppProfile::direct;
    // The last argument swaps the policy's choice for the other character. For
    // backslashInProgramming, a terminal gives a backslash with false and a yen sign with true,
    // and the standard profile gives the reverse.
    EXPECT_EQ(character(YenKeyPolicy::alwaysBackslash, profile, false), "\\");
    EXPECT_EQ(character(YenKeyPolicy::alwaysBackslash, profile, true), "¥");
    EXPECT_EQ(character(YenKeyPolicy::alwaysYen, profile, false), "¥");
    EXPECT_EQ(character(YenKeyPolicy::alwaysYen, profile, true), "\\");
    EXPECT_EQ(character(YenKeyPolicy::backslashInProgramming, profile, false),
              programming ? "\\" : "¥");
    EXPECT_EQ(character(YenKeyPolicy::backslashInProgramming, profile, true),
              programming ? "¥" : "\\");
  }
}

TEST(YenKeyPolicyTests, ChoosableOnlyForAYenKey) {
  EXPECT_TRUE(isChoosableYenKey("¥"));
  EXPECT_FALSE(isChoosableYenKey("\\"));
  EXPECT_FALSE(isChoosableYenKey(""));
  EXPECT_FALSE(isChoosableYenKey("\uFFE5"));  // the fullwidth yen sign is another character
}

TEST(SettingsDefaults, StyleAndKeyboardOptions) {
  const Settings settings;
  EXPECT_EQ(settings.inputStyle, InputStyle::romaji);
  EXPECT_EQ(settings.keyboardLayout, KeyboardLayout::system);
  EXPECT_EQ(settings.yenKey, YenKeyPolicy::alwaysBackslash);
  EXPECT_EQ(settings.punctuation, PunctuationStyle::toutenKuten);
  EXPECT_EQ(settings.brackets, BracketStyle::corner);
  EXPECT_EQ(settings.slash, SlashStyle::nakaguro);
  EXPECT_EQ(settings.spaceWidth, CharacterWidth::halfwidth);
  EXPECT_EQ(settings.numberWidth, CharacterWidth::halfwidth);
  EXPECT_EQ(settings.alphabetWidth, CharacterWidth::halfwidth);
  EXPECT_EQ(settings.okuriganaStyle, OkuriganaStyle::standard);
  // Changing one field of a copy must make the two unequal, which shows that the comparison takes
  // alphabetWidth into account.
  Settings changed = settings;
  changed.alphabetWidth = CharacterWidth::fullwidth;
  EXPECT_NE(changed, settings);
}

}  // namespace
}  // namespace yorune
