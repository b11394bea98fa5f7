#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/RuleList.h"
#include "YoruneDomain/Settings/Settings.h"

namespace yorune {
namespace {

// The table's rows and the scalar defaults it takes from the table of constants: a row that
// types its default by hand instead of naming the constant shows up here.
TEST(SettingsTests, FieldTableHasEveryFieldAndNamesTheDefaultConstants) {
  int options = 0;
  int recordOnly = 0;
  int namedDefaults = 0;
  const auto namesConstant = [](std::string_view initial) {
    return initial.starts_with("DefaultSettings::") && !initial.ends_with(")");
  };
#define YORUNE_SETTINGS_FIELD(name, type, initial) \
  ++options;                                       \
  namedDefaults += namesConstant(#initial) ? 1 : 0;
#define YORUNE_SETTINGS_RECORD_FIELD(name, type, initial) ++recordOnly;
#include "YoruneDomain/Settings/SettingsFields.inc"
#undef YORUNE_SETTINGS_FIELD
#undef YORUNE_SETTINGS_RECORD_FIELD
  EXPECT_EQ(options, 132);
  EXPECT_EQ(recordOnly, 2);
  EXPECT_EQ(namedDefaults, 24);
}

TEST(SettingsTests, DefaultRecordHoldsTheBuiltInLists) {
  const Settings settings;
  EXPECT_EQ(settings.schemaVersion, 21);
  EXPECT_TRUE(settings.unknownFields.empty());
  EXPECT_EQ(settings.macros, DefaultSettings::conversionMacros());
  EXPECT_EQ(settings.macros.size(), 23u);
  ASSERT_EQ(settings.associationDictionaries.size(), 1u);
  EXPECT_EQ(settings.associationDictionaries[0], DefaultSettings::bundledAssociationDictionary());
  EXPECT_TRUE(settings.associationDictionaries[0].isEnabled);
  ASSERT_EQ(settings.profileRules.size(), 35u);
  const auto& terminal = DefaultSettings::terminalRules();
  const auto& programming = DefaultSettings::programmingRules();
  ASSERT_EQ(terminal.size(), 15u);
  for (std::size_t i = 0; i < settings.profileRules.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(settings.profileRules[i], i < terminal.size() ? terminal[i] : programming[i - 15]);
  }
  EXPECT_EQ(settings.keymap, Keymap(Keymap::rows(source(KeymapPreset::standard))));
  EXPECT_TRUE(settings.keymap.unknownEntries().empty());
  EXPECT_EQ(settings.keymap.entries().size(), 78u);
  EXPECT_EQ(settings.correction, CorrectionCustomization());
  EXPECT_EQ(settings.wordLanguage, WordLanguageSettings());
  EXPECT_EQ(settings.termFields, TermFieldSettings());
  EXPECT_FALSE(settings.customThemeID.has_value());
}

TEST(SettingsTests, DefaultRecordTakesTheDefaultsThatHaveNoConstant) {
  const Settings settings;
  EXPECT_EQ(settings.branchCandidatesPerPage, 5);
  EXPECT_EQ(settings.liveConversionDelay, 0.4);
  EXPECT_EQ(settings.correctionDelay, 0.8);
  EXPECT_EQ(settings.modeIndicatorDuration, 0.8);
  EXPECT_EQ(settings.candidateFontSize, 15.0);
  EXPECT_EQ(settings.suggestionSkipCount, 0);
  EXPECT_EQ(settings.listCandidatesPerPage, 9);
  EXPECT_EQ(settings.paletteCellSize, 36.0);
  EXPECT_EQ(settings.candidatePresentation, CandidatePresentation::automatic);
  EXPECT_EQ(settings.vorpelModel, VorpelModelChoice::accurate);
  EXPECT_EQ(settings.theme, ThemePreference::automatic);
  EXPECT_TRUE(settings.liveConversion);
  EXPECT_FALSE(settings.englishInputLiveConversion);
  EXPECT_FALSE(settings.misuseNotes);
}

TEST(SettingsTests, DefaultRecordEqualsTheSharedDefault) {
  EXPECT_EQ(Settings(), DefaultSettings::settings());
  EXPECT_EQ(&DefaultSettings::settings(), &DefaultSettings::settings());
}

TEST(SettingsTests, EqualityReadsEveryFieldAndComparesTextsCanonically) {
  Settings unknown;
  unknown.unknownFields.emplace("laterOption", JSONValue::boolean(true));
  EXPECT_NE(unknown, Settings());

  Settings schema;
  schema.schemaVersion = 20;
  EXPECT_NE(schema, Settings());

  Settings precomposed;
  Settings decomposed;
  precomposed.hiddenPredictions = {"が"};
  decomposed.hiddenPredictions = {"か\u3099"};
  precomposed.customThemeID = "が";
  decomposed.customThemeID = "か\u3099";
  EXPECT_EQ(precomposed, decomposed);
  decomposed.customThemeID.reset();
  EXPECT_NE(precomposed, decomposed);
}

TEST(SettingsTests, RuleListTextTests) {
  struct Case {
    std::string text;
    bool exception;
    bool hiddenPrediction;
  };
  const Case cases[] = {
      {"", false, false},
      {"a", true, true},
      {std::string(64, 'a'), true, true},
      {std::string(65, 'a'), false, false},
      // 64 characters of two scalars each.
      {[] {
         std::string text;
         for (int i = 0; i < 64; ++i) text += "か\u3099";
         return text;
       }(),
       true, true},
      {"a\tb", true, false},
      {"a\nb", true, false},
      {"a\r\nb", true, false},
      {"a\u2028", true, false},
      {"a\u0085", true, false},
      {"a b", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RuleListEditing::isValidException(c.text), c.exception);
    EXPECT_EQ(RuleListEditing::isValidHiddenPrediction(c.text), c.hiddenPrediction);
  }
}

}  // namespace
}  // namespace yorune
