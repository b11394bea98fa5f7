/*
 * These tests cover the repair that brings a settings record back into its valid ranges. Most of
 * them put bad values into a record, run clampToValidRanges in place or through a copying helper,
 * and compare what remains. Numbers move to a range end or to a default, while list elements are
 * dropped, deduplicated and cut to a cap. Which duplicate survives differs by list, and so does
 * whether duplicates are removed at all, so one list's rule can't be assumed for another.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/Settings.h"

namespace yorune {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::int64_t kMinimum = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMaximum = std::numeric_limits<std::int64_t>::max();

// Takes the record by value, so the caller's own record stays as it was and can be compared with
// the repaired copy.
Settings clamped(Settings settings) {
  settings.clampToValidRanges();
  return settings;
}

// Adding 1000 keeps the suffix at four digits for an index from 0 to 8999, which gives the last
// group its twelve characters. Index 6 ends in "1006".
std::string uuid(int index) {
  std::string text = "6F9619FF-8B86-4011-B42D-00C04FC9" + std::to_string(1000 + index);
  return text;
}

TEST(SettingsValidationTests, IntegersMoveToTheNearestEndOfTheirRange) {
  struct Case {
    // A pointer to member lets one loop set and read a different field for each case.
    std::int64_t Settings::*field;
    std::int64_t value;
    std::int64_t expected;
  };
  // The extremes of the 64-bit type stand beside values one step outside a range, so the repair
  // has to cope with both. The last row is a value already in range, which must come back
  // unchanged.
  const Case cases[] = {
      {&Settings::listCandidatesPerPage, 0, 3},
      {&Settings::listCandidatesPerPage, 12, 9},
      {&Settings::branchCandidatesPerPage, kMinimum, 3},
      {&Settings::candidateGridColumns, kMaximum, 6},
      {&Settings::associationLimit, 1000, 300},
      {&Settings::meaningSenseLimit, 0, 1},
      {&Settings::branchSegmentsPerGroup, -1, 0},
      {&Settings::emojiCandidatePosition, 1, 2},
      {&Settings::emojiCandidateCount, 6, 5},
      {&Settings::suggestionSkipCount, 5, 4},
      {&Settings::liveConversionSkipLength, -4, 0},
      {&Settings::englishSkipLength, 11, 10},
      {&Settings::paletteColumns, 20, 14},
      {&Settings::paletteRows, 2, 3},
      {&Settings::paletteFrequentRows, 5, 4},
      {&Settings::paletteFrequentRows, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Settings settings;
    settings.*c.field = c.value;
    EXPECT_EQ(clamped(settings).*c.field, c.expected);
  }
}

TEST(SettingsValidationTests, DoublesTakeTheirDefaultWhenNotFiniteThenTheirRange) {
  struct Case {
    double Settings::*field;
    double value;
    double expected;
  };
  // A value that isn't finite takes the default, not the nearest end: an infinite font size
  // becomes 15, while 30 becomes 24. The palette scale is also rounded to hundredths, so 1.234
  // gives 1.23 and 1.235 gives 1.24. The value 1e307 is finite, but a hundred times it is beyond
  // the range of a double, and it must still end at 1.5.
  const Case cases[] = {
      {&Settings::predictionDelay, kNaN, 0.5},
      {&Settings::predictionDelay, 9.0, 2.0},
      {&Settings::candidateFontSize, kInfinity, 15.0},
      {&Settings::candidateFontSize, -kInfinity, 15.0},
      {&Settings::candidateFontSize, 30.0, 24.0},
      {&Settings::liveConversionDelay, kNaN, 0.4},
      {&Settings::reviewCorrectionTimeout, kNaN, 15.0},
      {&Settings::reviewCorrectionTimeout, 1.0, 5.0},
      {&Settings::lateCorrectionTimeout, kInfinity, 5.0},
      {&Settings::modeIndicatorDuration, kNaN, 0.8},
      {&Settings::modeIndicatorDuration, 0.0, 0.3},
      {&Settings::paletteCellSize, kNaN, 36.0},
      {&Settings::paletteCellSize, 100.0, 64.0},
      {&Settings::paletteScale, 1.234, 1.23},
      {&Settings::paletteScale, 1.235, 1.24},
      {&Settings::paletteScale, 0.2, 0.5},
      {&Settings::paletteScale, kNaN, 1.0},
      {&Settings::paletteScale, -kInfinity, 1.0},
      {&Settings::paletteScale, 1e307, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Settings settings;
    settings.*c.field = c.value;
    // The comparison is exact, so a rounded scale must be the very double that the literal 1.24
    // stands for.
    EXPECT_EQ(clamped(settings).*c.field, c.expected);
  }
}

TEST(SettingsValidationTests, CorrectionDelayNeverComesBeforeLiveConversion) {
  struct Case {
    double live;
    double correction;
    double expectedLive;
    double expectedCorrection;
  };
  // The live delay is settled first and the correction delay is then raised to it if it is lower.
  // In the second case 5.0 drops to 1.5, and 0.8 rises to that repaired 1.5 rather than to the
  // original 5.0. Two NaN values take their own defaults, 0.4 and 0.8.
  const Case cases[] = {
      {1.2, 0.5, 1.2, 1.2},   {5.0, 0.8, 1.5, 1.5}, {0.4, 0.8, 0.4, 0.8},
      {kNaN, kNaN, 0.4, 0.8}, {0.6, 0.6, 0.6, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.live);
    Settings settings;
    settings.liveConversionDelay = c.live;
    settings.correctionDelay = c.correction;
    settings.clampToValidRanges();
    EXPECT_EQ(settings.liveConversionDelay, c.expectedLive);
    EXPECT_EQ(settings.correctionDelay, c.expectedCorrection);
  }
}

// Builds a list entry whose id and bundled flag can be set apart from each other, which the
// impostor cases below need.
AssociationDictionary association(std::string id, bool isBundled = false) {
  AssociationDictionary dictionary;
  dictionary.id = std::move(id);
  dictionary.name = "list";
  dictionary.isBundled = isBundled;
  return dictionary;
}

TEST(SettingsValidationTests, AssociationListsKeepTheBundledOneAndNoImpostor) {
  const AssociationDictionary& bundled = DefaultSettings::bundledAssociationDictionary();
  {
    SCOPED_TRACE("eight others get the bundled one in front");
    Settings settings;
    // The default record already holds the bundled list, so it must be cleared for the repair to
    // have something to insert.
    settings.associationDictionaries.clear();
    for (int i = 0; i < 8; ++i) settings.associationDictionaries.push_back(association(uuid(i)));
    settings.clampToValidRanges();
    // The cap of eight counts the bundled list. Putting it in front shifts the others by one, so
    // index 7 holds uuid(6) and uuid(7) falls off the end.
    ASSERT_EQ(settings.associationDictionaries.size(), 8u);
    EXPECT_EQ(settings.associationDictionaries[0], bundled);
    EXPECT_EQ(settings.associationDictionaries[7].id, uuid(6));
  }
  {
    SCOPED_TRACE("the bundled id without the flag, another id with it, a broken id, a repeat");
    Settings settings;
    // This entry has both the right id and the flag, and differs from the built-in one in its
    // state. That difference shows whether it survived or was replaced by a fresh copy.
    AssociationDictionary disabled = bundled;
    disabled.isEnabled = false;
    disabled.groupCount = 12;
    AssociationDictionary impostor = bundled;
    impostor.isBundled = false;
    settings.associationDictionaries = {impostor,
                                        association(uuid(1), true),
                                        association("x"),
                                        association(uuid(2)),
                                        association(uuid(2)),
                                        disabled};
    settings.clampToValidRanges();
    // Of the six entries just the first uuid(2) remains, and the inserted bundled list makes two.
    ASSERT_EQ(settings.associationDictionaries.size(), 2u);
    // The one claiming to be bundled is lost with its impostor twin, as the first of that id was
    // the impostor: the bundled list is inserted afresh.
    EXPECT_EQ(settings.associationDictionaries[0], bundled);
    EXPECT_EQ(settings.associationDictionaries[1].id, uuid(2));
  }
  {
    SCOPED_TRACE("the bundled list keeps its place and state");
    Settings settings;
    // The changed state and the second position are what the repair must preserve: a bundled list
    // that is already present is neither reset nor moved to the front.
    AssociationDictionary disabled = bundled;
    disabled.isEnabled = false;
    disabled.groupCount = 12;
    settings.associationDictionaries = {association(uuid(1)), disabled};
    settings.clampToValidRanges();
    ASSERT_EQ(settings.associationDictionaries.size(), 2u);
    EXPECT_EQ(settings.associationDictionaries[1], disabled);
  }
}

// Gives a theme that passes the repair when its id is usable, so a test can spoil a single field
// and know why the theme was dropped.
CustomTheme validTheme(std::string id) {
  CustomTheme theme;
  theme.id = std::move(id);
  theme.name = "テーマ";
  theme.cornerRadius = 12;
  return theme;
}

TEST(SettingsValidationTests, ThemesKeepTheFirstOfEachIdAndASelectionNeedsItsTheme) {
  Settings settings;
  CustomTheme broken = validTheme("b");
  broken.cornerRadius = kNaN;
  CustomTheme second = validTheme("a");
  second.name = "二つ目";
  // Validity is checked before an id counts as taken. The broken "b" goes, the first "a" beats the
  // one named "二つ目", and the last "b" is kept as the first valid one, which leaves "a" and then
  // "b".
  settings.customThemes = {broken, validTheme("a"), second, validTheme("b")};
  settings.customThemeID = "b";
  settings.clampToValidRanges();
  ASSERT_EQ(settings.customThemes.size(), 2u);
  EXPECT_EQ(settings.customThemes[0], validTheme("a"));
  // The broken theme claimed no id, so the later valid "b" stays and stays selected.
  EXPECT_EQ(settings.customThemes[1], validTheme("b"));
  EXPECT_EQ(settings.customThemeID, "b");

  // The selection is still "b" from above. With its theme gone, the repair must clear the
  // selection too.
  settings.customThemes = {broken};
  settings.clampToValidRanges();
  EXPECT_TRUE(settings.customThemes.empty());
  EXPECT_FALSE(settings.customThemeID.has_value());
}

SymbolRule symbol(SymbolRule::Kind kind, std::string input, std::string output) {
  SymbolRule rule;
  rule.kind = kind;
  rule.input = std::move(input);
  rule.output = std::move(output);
  return rule;
}

TEST(SettingsValidationTests, SymbolRulesKeepTheLastOfEachKindAndInput) {
  using Kind = SymbolRule::Kind;
  Settings settings;
  // Kind and input together form the key, so the reading "->" and the sequence "->" do not
  // compete. A surviving rule stands where its last valid occurrence stood, which is why the later
  // sequence "->" ends up behind "=>".
  settings.symbolRules = {symbol(Kind::sequence, "->", "→"), symbol(Kind::reading, "->", "→"),
                          symbol(Kind::sequence, "=>", "⇒"), symbol(Kind::sequence, "->", "⟶"),
                          symbol(Kind::sequence, "=>", "")};
  settings.clampToValidRanges();
  // The empty "=>" output is invalid and hides nothing; the later "->" replaces the first.
  const std::vector<SymbolRule> expected = {symbol(Kind::reading, "->", "→"),
                                            symbol(Kind::sequence, "=>", "⇒"),
                                            symbol(Kind::sequence, "->", "⟶")};
  EXPECT_EQ(settings.symbolRules, expected);

  settings.symbolRules.clear();
  // The inputs are distinct, so the cap of 2000 alone shortens the list. It cuts from the end: the
  // rule numbered 1999 is the last kept and 2000 to 2099 are lost.
  for (int i = 0; i < 2100; ++i) {
    settings.symbolRules.push_back(symbol(Kind::reading, "きごう" + std::to_string(i), "★"));
  }
  settings.clampToValidRanges();
  ASSERT_EQ(settings.symbolRules.size(), 2000u);
  EXPECT_EQ(settings.symbolRules.back().input, "きごう1999");
}

TEST(SettingsValidationTests, CorrectionRulesAndExceptionsKeepOnlyValidElements) {
  Settings settings;
  // A digit, full-width letters or an empty word makes a rule invalid, while mixed case is fine.
  // The two equal "aBc" rules both stay, since this list is not deduplicated.
  settings.correction.rules = {{.typed = "ab1", .word = "え"},
                               {.typed = "ａｂｃ", .word = "え"},
                               {.typed = "aBc", .word = "え"},
                               {.typed = "aBc", .word = "え"},
                               {.typed = "abc", .word = ""}};
  // The empty text and the one of 65 characters are dropped, but the repeated "ほげ" stays, unlike
  // in the hidden predictions.
  settings.correction.exceptions = {"", "ほげ", "ほげ", std::string(65, 'x')};
  settings.clampToValidRanges();
  const std::vector<CorrectionRule> expected = {{.typed = "aBc", .word = "え"},
                                                {.typed = "aBc", .word = "え"}};
  EXPECT_EQ(settings.correction.rules, expected);
  EXPECT_EQ(settings.correction.exceptions, (std::vector<std::string>{"ほげ", "ほげ"}));
}

TEST(SettingsValidationTests, TextListsKeepTheFirstOfEachCanonicalText) {
  Settings settings;
  // The two spellings of "が" count as one text and the first is kept as written. The text with a
  // tab is invalid here.
  settings.hiddenPredictions = {"が", "か\u3099", "a\tb", "ほげ", "ほげ"};
  // Letter case separates terms, so "Swift" and "swift" both stay, while the exact repeat goes.
  // The hyphenated term and the single letter are dropped, and the last two entries leave one
  // "Rust" in half-width letters.
  settings.englishTerms = {"Swift", "swift", "e-mail", "x", "Swift", "Ｒｕｓｔ", "Rust"};
  settings.clampToValidRanges();
  EXPECT_EQ(settings.hiddenPredictions, (std::vector<std::string>{"が", "ほげ"}));
  EXPECT_EQ(settings.englishTerms, (std::vector<std::string>{"Swift", "swift", "Rust"}));
}

TEST(SettingsValidationTests, ProfileRulesKeepValidPrefixesUpToTheirCap) {
  Settings settings;
  // A leading "=" and a space at either end make a prefix invalid; it is dropped, not trimmed. The
  // two equal valid rules both remain, hence the size of 2.
  settings.profileRules = {{.applicationPrefix = "=cmd", .profile = AppProfile::terminal},
                           {.applicationPrefix = " com.example", .profile = AppProfile::terminal},
                           {.applicationPrefix = "com.example ", .profile = AppProfile::terminal},
                           {.applicationPrefix = "com.example", .profile = AppProfile::terminal},
                           {.applicationPrefix = "com.example", .profile = AppProfile::terminal}};
  settings.clampToValidRanges();
  EXPECT_EQ(settings.profileRules.size(), 2u);

  settings.profileRules.assign(
      1200, ProfileRule{.applicationPrefix = "com.example", .profile = AppProfile::terminal});
  // Index 999 is the last place inside the cap of 1000. Finding the marker at the back shows that
  // the first 1000 rules were kept.
  settings.profileRules[999].applicationPrefix = "com.last";
  settings.clampToValidRanges();
  ASSERT_EQ(settings.profileRules.size(), 1000u);
  EXPECT_EQ(settings.profileRules.back().applicationPrefix, "com.last");
}

TEST(SettingsValidationTests, MacrosAndCommandsKeepTheFirstValidOfEachId) {
  Settings settings;
  // The second macro has a good id but lacks the {text} placeholder, so it is dropped without
  // claiming uuid(1). The third is then the first valid one of that id and wins over the fourth.
  settings.macros = {{.id = "not-a-uuid", .pattern = "{text}", .isEnabled = true},
                     {.id = uuid(1), .pattern = "no placeholder", .isEnabled = true},
                     {.id = uuid(1), .pattern = "「{text}」", .isEnabled = true},
                     {.id = uuid(1), .pattern = "『{text}』", .isEnabled = true}};
  LauncherCommand command;
  command.id = uuid(2);
  command.reading = "めーる";
  command.title = "メール";
  command.target = "Mail";
  LauncherCommand untitled = command;
  untitled.title = "";
  // The untitled command comes first with the same id, so it tests that an invalid element can't
  // push out the valid one behind it.
  settings.commands = {untitled, command, command};
  settings.clampToValidRanges();
  ASSERT_EQ(settings.macros.size(), 1u);
  EXPECT_EQ(settings.macros[0].pattern, "「{text}」");
  EXPECT_EQ(settings.commands, std::vector<LauncherCommand>{command});

  settings.macros.clear();
  // With 120 different ids no macro is a duplicate, so the drop to 100 comes from the cap.
  for (int i = 0; i < 120; ++i)
    settings.macros.push_back({.id = uuid(i), .pattern = "{text}", .isEnabled = true});
  settings.clampToValidRanges();
  EXPECT_EQ(settings.macros.size(), 100u);
}

TEST(SettingsValidationTests, ListsTheRepairLeavesAlone) {
  Settings settings;
  // The values in this test are odd on purpose: an overlong key text, a blank dictionary entry, an
  // id that is no UUID and a schema version of 99. The repair passes over these fields, so it
  // can't be relied on to check them.
  settings.customRomaji = {{.keys = "TOOLONG", .kana = ""}};
  UserDictionaryEntry entry;
  settings.userDictionary = {entry};
  ImportedDictionary imported;
  imported.id = "x";
  settings.importedDictionaries = {imported};
  settings.unknownFields.emplace("later", JSONValue::null());
  settings.schemaVersion = 99;
  // The whole record is compared, so this also requires that the repair leaves the untouched
  // default fields as they are.
  EXPECT_EQ(clamped(settings), settings);
}

}  // namespace
}  // namespace yorune
