/*
 * These tests pin the settings record: its defaults, its equality, and the answers it derives for
 * emoji placement, live conversion, number forms and the active theme. Each test starts from a
 * default-built Settings, edits a few fields and reads back one result, so a changed default can
 * break tests that never mention it. The field table is pulled in as text and counted by macros.
 * The later tests save themes through a method that throws coded errors, and check the two text
 * rules for exceptions and hidden predictions.
 */
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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
  // The argument is the source text of an initialiser, not its value. A row that calls a function,
  // such as DefaultSettings::conversionMacros(), ends in ")" and is not counted, so the tally
  // holds just plain constants.
  const auto namesConstant = [](std::string_view initial) {
    return initial.starts_with("DefaultSettings::") && !initial.ends_with(")");
  };
// Both macros must exist before the include, since each table row expands to one of them and
// becomes counting statements inside this test. The # operator turns the initialiser into text
// without evaluating it.
#define YORUNE_SETTINGS_FIELD(name, type, initial) \
  ++options;                                       \
  namedDefaults += namesConstant(#initial) ? 1 : 0;
#define YORUNE_SETTINGS_RECORD_FIELD(name, type, initial) ++recordOnly;
#include "YoruneDomain/Settings/SettingsFields.inc"
#undef YORUNE_SETTINGS_FIELD
#undef YORUNE_SETTINGS_RECORD_FIELD
  // These totals change whenever a row is added or removed, so the edit to the table and the edit
  // here belong together.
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
  // The expected order is the terminal rules first, then the programming rules. With 15 terminal
  // rules, index 15 reads programming[0] and index 34 reads programming[19]; the two size
  // assertions above keep those offsets right.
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
  // The numbers are written out here because no named constant stands behind them, so a changed
  // default fails on its own line.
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
  // Comparing addresses checks that repeated calls hand out one shared object rather than equal
  // copies.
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
  // One text is the single character U+304C, the other is U+304B followed by the combining mark
  // U+3099. The bytes differ, so a plain string comparison would call these records unequal.
  precomposed.hiddenPredictions = {"が"};
  decomposed.hiddenPredictions = {"か\u3099"};
  precomposed.customThemeID = "が";
  decomposed.customThemeID = "か\u3099";
  EXPECT_EQ(precomposed, decomposed);
  // The lists still match at this point, so the inequality below can come just from a missing
  // selection against a present one.
  decomposed.customThemeID.reset();
  EXPECT_NE(precomposed, decomposed);
}

// Texts held by sub-records compare canonically too, so two spellings of one "が" make equal
// records.
TEST(SettingsTests, SubRecordsCompareTextsCanonically) {
  constexpr std::string_view kPrecomposed = "が";
  constexpr std::string_view kDecomposed = "か\u3099";
  using Edit = void (*)(Settings&, std::string_view);
  // Each edit puts the given text into one sub-record field, which lets a single loop run the same
  // comparison on four places. The lambdas capture nothing, so they convert to the function
  // pointer type.
  const Edit edits[] = {
      [](Settings& s, std::string_view t) { s.correction.exceptions = {std::string(t)}; },
      [](Settings& s, std::string_view t) { s.wordLanguage.englishWords = {std::string(t)}; },
      [](Settings& s, std::string_view t) { s.wordLanguage.japaneseWords = {std::string(t)}; },
      [](Settings& s, std::string_view t) {
        s.profileRules = {
            {.applicationPrefix = "com." + std::string(t), .profile = AppProfile::terminal}};
      },
  };
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    SCOPED_TRACE(i);
    Settings precomposed;
    Settings decomposed;
    Settings other;
    edits[i](precomposed, kPrecomposed);
    edits[i](decomposed, kDecomposed);
    // The bare "か" guards the opposite error: a comparison that dropped the combining mark would
    // make this record equal too.
    edits[i](other, "か");
    EXPECT_EQ(precomposed, decomposed);
    EXPECT_NE(precomposed, other);
  }
  // Letter case still tells prefixes apart.
  EXPECT_NE((ProfileRule{.applicationPrefix = "com.A", .profile = AppProfile::terminal}),
            (ProfileRule{.applicationPrefix = "com.a", .profile = AppProfile::terminal}));
}

TEST(SettingsTests, EmojiPlacementFollowsTheTwoEmojiOptions) {
  struct Case {
    bool conversion;
    bool wordConversion;
    std::int64_t position;
    std::optional<std::int64_t> index;
  };
  constexpr std::int64_t kMinimum = std::numeric_limits<std::int64_t>::min();
  // Positions count from one and indexes from zero, so position 4 gives index 3. Either emoji
  // option is enough for a placement, and with both off there is none. Position 1 gives index 0
  // here because no range repair runs in this test.
  const Case cases[] = {
      {false, false, 4, std::nullopt},
      {true, true, 4, 3},
      {true, false, 1, 0},
      {false, true, 4, 3},
      // The lowest position stays put instead of overflowing.
      {true, true, kMinimum, kMinimum},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    Settings settings;
    settings.emojiConversion = c.conversion;
    settings.emojiWordConversion = c.wordConversion;
    settings.emojiCandidatePosition = c.position;
    settings.emojiCandidateCount = 3;
    const std::optional<EmojiPlacement> placement = settings.emojiPlacement();
    // The assertion stops the test on a mismatch, so the dereference of c.index below happens just
    // when a value exists.
    ASSERT_EQ(placement.has_value(), c.index.has_value());
    if (placement) {
      EXPECT_EQ(placement->index, *c.index);
      EXPECT_EQ(placement->count, 3);
    }
  }
}

TEST(SettingsTests, LiveConversionWaitsForLongerReadings) {
  Settings settings;
  // With the default skip length a reading of 2 is still skipped and 3 is the first that converts.
  EXPECT_FALSE(settings.liveConverts(2));
  EXPECT_TRUE(settings.liveConverts(3));
  settings.liveConversion = false;
  for (const std::int64_t length : {0, 3, 100}) EXPECT_FALSE(settings.liveConverts(length));
}

TEST(SettingsTests, NumberFormKindsNeedNumberForms) {
  using Kind = NumberForms::Kind;
  Settings settings;
  EXPECT_EQ(settings.numberFormKinds(),
            (std::set<Kind>{Kind::circled, Kind::parenthesized, Kind::kanji, Kind::roman}));
  settings.numberFormKanji = false;
  EXPECT_EQ(settings.numberFormKinds(),
            (std::set<Kind>{Kind::circled, Kind::parenthesized, Kind::roman}));
  // The individual kinds keep their values here; turning off number form conversion alone empties
  // the set.
  settings.numberFormConversion = false;
  EXPECT_TRUE(settings.numberFormKinds().empty());
}

TEST(SettingsTests, KeepingCommandsTakesOnlyTheCommands) {
  Settings a;
  a.liveConversion = false;
  a.unknownFields.emplace("later", JSONValue::boolean(true));
  Settings b;
  b.launcherCommands = false;
  LauncherCommand command;
  command.id = "6F9619FF-8B86-4011-B42D-00C04FC96400";
  command.title = "メール";
  b.commands = {command};
  // The result starts from a and takes launcherCommands and commands from b. The switched-off live
  // conversion and the unknown field belong to a, so they must survive.
  const Settings kept = a.keepingCommands(b);
  Settings expected = a;
  expected.launcherCommands = false;
  expected.commands = b.commands;
  EXPECT_EQ(kept, expected);
}

TEST(SettingsTests, DescriptionShowsOnlyCounts) {
  Settings settings;
  EXPECT_EQ(description(settings), "Settings(userDictionary: 0 語, commands: 0)");
  // Default-built elements are enough, since the text depends on the list sizes and not on what
  // the entries hold.
  settings.userDictionary.resize(2);
  settings.commands.resize(1);
  std::ostringstream out;
  out << settings;
  EXPECT_EQ(out.str(), "Settings(userDictionary: 2 語, commands: 1)");
}

CustomTheme theme(std::string id, std::string name = "テーマ") {
  CustomTheme theme;
  theme.id = std::move(id);
  theme.name = std::move(name);
  return theme;
}

TEST(SettingsTests, ActiveThemeIsTheFirstWithTheSelectedId) {
  Settings settings;
  // Two themes share the id "b", so the name "二" tells that the earlier one was picked.
  settings.customThemes = {theme("a", "一"), theme("b", "二"), theme("b", "三")};
  EXPECT_FALSE(settings.activeCustomTheme().has_value());
  settings.customThemeID = "b";
  ASSERT_TRUE(settings.activeCustomTheme().has_value());
  EXPECT_EQ(settings.activeCustomTheme()->name, "二");
  // Exactly: no case folding.
  settings.customThemeID = "B";
  EXPECT_FALSE(settings.activeCustomTheme().has_value());
  // The theme's id is precomposed and the selection decomposed, so ids match by canonical text
  // even though letter case counts.
  settings.customThemes = {theme("が")};
  settings.customThemeID = "か\u3099";
  EXPECT_TRUE(settings.activeCustomTheme().has_value());
}

// Returns the code of the rejection so that a test can compare it directly. If the save succeeds,
// the failure is recorded first and the returned code is just a filler; an exception of another
// type passes through to the test.
Settings::CustomThemeRejection rejection(Settings& settings, const CustomTheme& theme) {
  try {
    settings.saveCustomTheme(theme);
  } catch (const CodedError<Settings::CustomThemeRejection>& error) {
    return error.code();
  }
  ADD_FAILURE() << "saved";
  return Settings::CustomThemeRejection::invalid;
}

TEST(SettingsTests, SavingAThemeReplacesOrAppendsAndSelectsIt) {
  Settings settings;
  // The ids "0" to "49" fill the list to its cap of 50.
  for (int i = 0; i < 50; ++i) settings.customThemes.push_back(theme(std::to_string(i)));
  settings.customThemeID = "0";

  // Replacing needs no free slot, so a full list still accepts a known id. The theme stays at
  // index 2 and the selection moves from "0" to "2".
  settings.saveCustomTheme(theme("2", "新しい"));
  EXPECT_EQ(settings.customThemes.size(), 50u);
  EXPECT_EQ(settings.customThemes[2].name, "新しい");
  EXPECT_EQ(settings.customThemeID, "2");

  // The snapshot proves that a rejected save changes neither the list nor the selection.
  const Settings before = settings;
  EXPECT_EQ(rejection(settings, theme("new")), Settings::CustomThemeRejection::full);
  EXPECT_EQ(rejection(settings, theme("")), Settings::CustomThemeRejection::invalid);
  EXPECT_EQ(rejection(settings, theme("2", "")), Settings::CustomThemeRejection::invalid);
  EXPECT_EQ(settings, before);

  // Removing one theme leaves 49, which makes room for the id that was rejected as full above.
  settings.customThemes.pop_back();
  settings.saveCustomTheme(theme("new"));
  EXPECT_EQ(settings.customThemes.back().id, "new");
  EXPECT_EQ(settings.customThemeID, "new");
}

TEST(SettingsTests, RuleListTextTests) {
  struct Case {
    std::string text;
    bool exception;
    bool hiddenPrediction;
  };
  // Both rules refuse empty text and accept up to 64 characters. They part on tabs and line
  // breaks, which an exception may contain and a hidden prediction may not. Length is counted in
  // characters as a reader sees them: 64 decomposed "が" are 128 scalars and still pass.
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
