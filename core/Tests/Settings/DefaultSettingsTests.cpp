/*
 * Pins the default settings: element types at compile time, and numbers, texts, ranges, cost
 * tables and examples at run time. The tables repeat the expected values by hand, so a changed
 * default fails until its row is changed too. Ranges get further checks: the settings header is
 * read as text, the declarations found in it are compared with the two range lists, and those
 * lists are walked for ordered bounds. A range left out of the lists would escape that walk, which
 * is why the comparison matters.
 */
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/DefaultSettings.h"

namespace yorune {
namespace {

namespace ds = DefaultSettings;

// The element types are part of the contract: the word costs are single precision and every
// count is a 64-bit integer.
static_assert(std::is_same_v<decltype(ds::candidatesPerPage), const std::int64_t>);
// decltype of a constexpr name keeps its const, so the expected types have to carry it.
static_assert(std::is_same_v<decltype(ds::predictionDelay), const double>);
static_assert(std::is_same_v<decltype(ds::userDictionaryWordCost), const float>);
static_assert(std::is_same_v<decltype(ds::importedDictionaryContextPenalty), const float>);
static_assert(std::is_same_v<decltype(ds::termDictionary), const bool>);
static_assert(std::is_same_v<decltype(ds::macroGroupLabel), const std::string_view>);
// Year bounds are integers and scale bounds are doubles; the two element types are kept in
// separate range lists further down.
static_assert(std::is_same_v<decltype(ds::templateYearRange), const ClosedRange<std::int64_t>>);
static_assert(std::is_same_v<decltype(ds::paletteScaleRange), const ClosedRange<double>>);

TEST(DefaultSettingsTests, IntegersHaveTheirValues) {
  struct Case {
    std::string_view name;
    std::int64_t value;
    std::int64_t expected;
  };
  // The name column is there for the failure message, which would otherwise show two bare numbers.
  // The byte limits are multiples of 1024: 1048576 is 1 MiB, 9437184 is 9 MiB, 536870912 is 512
  // MiB and 1073741824 is 1 GiB.
  const Case cases[] = {
      {"candidatesPerPage", ds::candidatesPerPage, 9},
      {"emojiCandidatePosition", ds::emojiCandidatePosition, 4},
      {"liveConversionMinimumLength", ds::liveConversionMinimumLength, 3},
      {"maximumPlausibilityCacheEntries", ds::maximumPlausibilityCacheEntries, 20000},
      {"candidateTreeTokenLimit", ds::candidateTreeTokenLimit, 192},
      {"maximumCorrectionLength", ds::maximumCorrectionLength, 24},
      {"maximumPhoneticVariants", ds::maximumPhoneticVariants, 120},
      {"maximumEnglishWordCache", ds::maximumEnglishWordCache, 4096},
      {"maximumKeymapEntries", ds::maximumKeymapEntries, 500},
      {"maximumUserDictionaryEntries", ds::maximumUserDictionaryEntries, 10000},
      {"maximumImportedWords", ds::maximumImportedWords, 3000000},
      {"maximumEnglishTermFileBytes", ds::maximumEnglishTermFileBytes, 1048576},
      {"maximumAssociationGroups", ds::maximumAssociationGroups, 1000000},
      {"maximumTemplateRandomRange", ds::maximumTemplateRandomRange, 1000000000},
      {"maximumMacros", ds::maximumMacros, 100},
      {"maximumCommandTargetLength", ds::maximumCommandTargetLength, 2048},
      {"maximumPaletteSearchResults", ds::maximumPaletteSearchResults, 400},
      {"maximumThemeFontNameLength", ds::maximumThemeFontNameLength, 128},
      {"maximumApplicationIdentifierLength", ds::maximumApplicationIdentifierLength, 255},
      {"maximumSettingsFileBytes", ds::maximumSettingsFileBytes, 9437184},
      {"maximumSyncedDictionaryBytes", ds::maximumSyncedDictionaryBytes, 536870912},
      {"maximumHandwritingTextLength", ds::maximumHandwritingTextLength, 16},
      {"maximumUpdatePackageBytes", ds::maximumUpdatePackageBytes, 1073741824},
      {"maximumUpdateNotesLength", ds::maximumUpdateNotesLength, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value, c.expected);
  }
}

TEST(DefaultSettingsTests, FloatingPointValuesHaveTheirValues) {
  struct Case {
    std::string_view name;
    double value;
    double expected;
  };
  // The comparison is exact, with no tolerance. A single-precision constant is widened to double
  // here, which loses nothing for a whole value such as -5.0; a float holding 0.1 would differ
  // from the double 0.1 and fail its row.
  const Case cases[] = {
      {"secondsStep", ds::secondsStep, 0.1},
      {"onboardingLiveConversionDelay", ds::onboardingLiveConversionDelay, 0.5},
      {"unconvertiblePlausibility", ds::unconvertiblePlausibility, -60.0},
      {"vorpelTypingBudget", ds::vorpelTypingBudget, 0.025},
      {"fusionSlowStepThreshold", ds::fusionSlowStepThreshold, 0.008},
      {"correctionPlausibilityWeight", ds::correctionPlausibilityWeight, 0.25},
      {"readingCorrectionMargin", ds::readingCorrectionMargin, 5.5},
      {"wordReadAsRomajiCost", ds::wordReadAsRomajiCost, 15.0},
      {"minimumJapanesePlausibilityPerCharacter", ds::minimumJapanesePlausibilityPerCharacter,
       -7.5},
      {"userDictionaryWordCost", ds::userDictionaryWordCost, -5.0},
      {"importedWordCost", ds::importedWordCost, -6.0},
      {"termOverlappingWordCost", ds::termOverlappingWordCost, -16.0},
      {"paletteUsageHalfLife", ds::paletteUsageHalfLife, 1209600.0},
      {"paletteFrequentReplacementRatio", ds::paletteFrequentReplacementRatio, 1.2},
      {"minimumTextContrast", ds::minimumTextContrast, 4.5},
      {"settingsFileTaskTimeout", ds::settingsFileTaskTimeout, 300.0},
      {"followUpPollInterval", ds::followUpPollInterval, 0.001},
      {"updateDownloadTimeout", ds::updateDownloadTimeout, 1800.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value, c.expected);
  }
}

TEST(DefaultSettingsTests, TextsHaveTheirValues) {
  struct Case {
    std::string_view value;
    std::string_view expected;
  };
  // The trailing space belongs to the command mark, so dropping it fails the row. String views
  // compare by content, not by pointer.
  const Case cases[] = {
      {ds::englishSpellCheckLanguage, "en-US"},
      {ds::termDictionaryFileName, "terms.tsv"},
      {ds::bundledEnglishTermFileName, "english-terms.txt"},
      {ds::bundledAssociationFileName, "wordnet-ja.tsv"},
      {ds::macroGroupLabel, "整形"},
      {ds::macroSampleText, "東京"},
      {ds::macroSampleReading, "とうきょう"},
      {ds::commandCandidateMark, "\u25B6 "},
      {ds::bundledPaletteFileName, "palette.tsv"},
      {ds::bundledEmojiSynonymsFileName, "emoji-synonyms.tsv"},
      {ds::paletteUsageFileName, "palette-usage.json"},
      {ds::verificationRecordFileName, "verification-record.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.value, c.expected);
  }
}

TEST(DefaultSettingsTests, RangesHaveTheirBounds) {
  // The extra parentheses keep the comma inside the braces from being read as a separator of macro
  // arguments.
  EXPECT_EQ(ds::emojiCandidatePositionRange, (ClosedRange<std::int64_t>{2, 9}));
  EXPECT_EQ(ds::branchSegmentsPerGroupRange, (ClosedRange<std::int64_t>{0, 8}));
  EXPECT_EQ(ds::mixedWordEnglishLength, (ClosedRange<std::int64_t>{3, 24}));
  EXPECT_EQ(ds::symbolSequenceInputLength, (ClosedRange<std::int64_t>{2, 12}));
  EXPECT_EQ(ds::templateYearRange, (ClosedRange<std::int64_t>{1, 9999}));
  EXPECT_EQ(ds::paletteColumnsRange, (ClosedRange<std::int64_t>{6, 14}));
  EXPECT_EQ(ds::predictionDelayRange, (ClosedRange<double>{0.1, 2.0}));
  EXPECT_EQ(ds::correctionDelayRange, (ClosedRange<double>{0.4, 3.0}));
  EXPECT_EQ(ds::paletteCellSizeRange, (ClosedRange<double>{28.0, 64.0}));
  EXPECT_EQ(ds::customThemeCornerRadiusRange, (ClosedRange<double>{0.0, 24.0}));
}

TEST(DefaultSettingsTests, EveryRangeIsOrdered) {
  // An integer range may hold a single value, so equal bounds pass.
  for (const auto& [name, range] : ds::integerRanges) {
    EXPECT_LE(range.lowerBound, range.upperBound) << name << " " << range;
  }
  // A double range must have some width, so equal bounds fail here.
  for (const auto& [name, range] : ds::doubleRanges) {
    EXPECT_LT(range.lowerBound, range.upperBound) << name << " " << range;
  }
}

// The lists are what the checks walk, so every range the header declares must be in one, under
// its own name and with its own bounds.
TEST(DefaultSettingsTests, EveryDeclaredRangeIsListed) {
  // The header is read as text because the lists themselves cannot show what was left out of them.
  // YORUNE_SOURCE_DIR has to be defined at build time, and the header must still be readable under
  // it when the test runs, or the test stops at the next line.
  std::ifstream file(std::string(YORUNE_SOURCE_DIR) + "/YoruneDomain/Settings/DefaultSettings.h");
  ASSERT_TRUE(file) << "cannot read DefaultSettings.h";
  std::stringstream contents;
  contents << file.rdbuf();
  const std::string header = contents.str();
  // Finds declarations written on one line with literal bounds and one space after the comma. For
  // example, constexpr ClosedRange<double> paletteCellSizeRange{28.0, 64.0}; yields that name and
  // the bounds 28.0 and 64.0. A declaration in another layout, or with a named constant as a
  // bound, is not collected, so a new range has to keep this form to be covered.
  const std::regex declaration(
      R"(constexpr ClosedRange<[A-Za-z0-9_:]+> ([A-Za-z0-9_]+)\{([-0-9.e+]+), ([-0-9.e+]+)\};)");
  // Bounds of both element types are held as doubles so that one map comparison covers integer and
  // floating-point ranges; whole numbers up to 2^53 convert exactly.
  std::map<std::string, std::pair<double, double>> declared;
  // A default-constructed iterator marks the end of the matches. The matches point into header, so
  // that string has to stay alive and unchanged during the loop.
  for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration);
       it != std::sregex_iterator(); ++it) {
    declared[(*it)[1].str()] = {std::stod((*it)[2].str()), std::stod((*it)[3].str())};
  }
  std::map<std::string, std::pair<double, double>> listed;
  for (const auto& [name, range] : ds::integerRanges) {
    listed[std::string(name)] = {static_cast<double>(range.lowerBound),
                                 static_cast<double>(range.upperBound)};
  }
  for (const auto& [name, range] : ds::doubleRanges) {
    listed[std::string(name)] = {range.lowerBound, range.upperBound};
  }
  // Without this check, a pattern that matches nothing would compare equal to two empty lists.
  EXPECT_FALSE(declared.empty());
  // Comparing the maps works in both directions: a declared range missing from the lists fails,
  // and so does a listed name that was not found in the header or a bound that differs.
  EXPECT_EQ(listed, declared);
  // Map keys are unique, so a name listed twice folds into one entry and leaves the map smaller
  // than the two lists together.
  EXPECT_EQ(listed.size(), ds::integerRanges.size() + ds::doubleRanges.size()) << "a name twice";
}

TEST(DefaultSettingsTests, EveryDefaultLiesInsideItsRange) {
  struct IntegerCase {
    std::string_view name;
    std::int64_t value;
    ClosedRange<std::int64_t> range;
  };
  // Each default is paired by hand with the range that limits it, for example emoji position 4
  // with 2 to 9. A new adjustable default needs its own row, since the range tests look at the
  // bounds alone.
  const IntegerCase integerCases[] = {
      {"candidatesPerPage", ds::candidatesPerPage, ds::candidatesPerPageRange},
      {"candidateGridColumns", ds::candidateGridColumns, ds::candidateGridColumnsRange},
      {"emojiCandidatePosition", ds::emojiCandidatePosition, ds::emojiCandidatePositionRange},
      {"emojiCandidateCount", ds::emojiCandidateCount, ds::emojiCandidateCountRange},
      {"branchSegmentsPerGroup", ds::branchSegmentsPerGroup, ds::branchSegmentsPerGroupRange},
      {"meaningSenseLimit", ds::meaningSenseLimit, ds::meaningSenseLimitRange},
      {"liveConversionSkipLength", ds::liveConversionSkipLength, ds::liveConversionSkipLengthRange},
      {"englishSkipLength", ds::englishSkipLength, ds::englishSkipLengthRange},
      {"associationLimit", ds::associationLimit, ds::associationLimitRange},
      {"paletteColumns", ds::paletteColumns, ds::paletteColumnsRange},
      {"paletteRows", ds::paletteRows, ds::paletteRowsRange},
      {"paletteFrequentRows", ds::paletteFrequentRows, ds::paletteFrequentRowsRange},
  };
  for (const IntegerCase& c : integerCases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.range.contains(c.value)) << c.value << " outside " << c.range;
  }

  struct DoubleCase {
    std::string_view name;
    double value;
    ClosedRange<double> range;
  };
  // Doubles need a table of their own because ClosedRange<double> and ClosedRange<std::int64_t>
  // are different types.
  const DoubleCase doubleCases[] = {
      {"predictionDelay", ds::predictionDelay, ds::predictionDelayRange},
      {"lateCorrectionTimeout", ds::lateCorrectionTimeout, ds::lateCorrectionTimeoutRange},
      {"reviewCorrectionTimeout", ds::reviewCorrectionTimeout, ds::reviewCorrectionTimeoutRange},
      {"paletteCellSize", ds::paletteCellSize, ds::paletteCellSizeRange},
      {"paletteScale", ds::paletteScale, ds::paletteScaleRange},
      {"customThemeCornerRadius", ds::customThemeCornerRadius, ds::customThemeCornerRadiusRange},
  };
  for (const DoubleCase& c : doubleCases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.range.contains(c.value)) << c.value << " outside " << c.range;
  }
}

TEST(DefaultSettingsTests, NamedTuplesHaveTheirFields) {
  // Naming the fields ties each number to its meaning, so two swapped costs with different values
  // fail. Designated initialisers must follow the declaration order, so reordering the fields of
  // the struct stops this from compiling.
  EXPECT_EQ(ds::kanaEditCosts, (ds::KanaEditCosts{.substitutionPerDifference = 0.5,
                                                  .maximumPhoneticDistance = 1.5,
                                                  .insertion = 1.0,
                                                  .deletion = 1.0,
                                                  .transposition = 1.0}));
  EXPECT_EQ(ds::keyEditCosts, (ds::KeyEditCosts{.neighborSubstitution = 1.0,
                                                .substitution = 2.0,
                                                .easyOmission = 1.5,
                                                .omission = 2.5,
                                                .easyInsertion = 1.0,
                                                .insertion = 2.0,
                                                .transposition = 1.0,
                                                .samePronunciation = 0.5,
                                                .nasalSpelling = 0.5}));
  EXPECT_EQ(ds::fuzzyMatchScores, (ds::FuzzyMatchScores{.match = 16,
                                                        .gapStart = -3,
                                                        .gapExtension = -1,
                                                        .boundaryWhite = 10,
                                                        .boundary = 8,
                                                        .consecutive = 4,
                                                        .firstCharacterMultiplier = 2}));
  EXPECT_EQ(ds::paletteUsageBonus, (ds::PaletteUsageBonus{.scale = 20.0, .maximum = 60.0}));
}

TEST(DefaultSettingsTests, SetsHaveTheirMembers) {
  EXPECT_EQ(ds::nasalEvaluationPoints(), (std::set<std::int64_t>{0, 1, 2, 3}));

  const auto& schemes = ds::commandURLSchemes();
  // The count together with the two members fixes the exact set, so an added scheme fails even if
  // it is not named here.
  EXPECT_EQ(schemes.size(), 2u);
  EXPECT_TRUE(schemes.contains(std::string_view("https")));
  EXPECT_TRUE(schemes.contains(std::string_view("http")));
  EXPECT_FALSE(schemes.contains(std::string_view("file")));
}

TEST(DefaultSettingsTests, ExamplePairsHaveTheirTexts) {
  // std::array deduces its element type and length from the list, which requires the examples to
  // share one type. A new example has to be added here to get the check for empty texts.
  const std::array pairs = {
      ds::emojiConversionExample,
      ds::emojiWordConversionExample,
      ds::looseReadingsExample,
      ds::phoneticSpellingExample,
      ds::handShiftExample,
      ds::usesContextExample,
      ds::englishTermCandidatesExample,
      ds::englishInputLiveConversionExample,
      ds::englishAutoExample,
      ds::listSegmentAlternativesExample,
  };
  for (const auto& pair : pairs) {
    EXPECT_FALSE(pair.reading.empty());
    EXPECT_FALSE(pair.candidate.empty());
  }
  // Values are given as reading, then candidate, so a swapped pair fails.
  EXPECT_EQ(ds::emojiConversionExample, (ds::ExamplePair{"びーる", "🍺"}));
  EXPECT_EQ(ds::handShiftExample, (ds::ExamplePair{"stohsypi", "ありがとう"}));
  EXPECT_EQ(ds::usesContextExample, (ds::ExamplePair{"試合に make", "試合に負け"}));
  EXPECT_EQ(ds::englishAutoExample, (ds::ExamplePair{"zoom dekaigi", "zoom で会議"}));
  EXPECT_EQ(ds::listSegmentAlternativesExample, (ds::ExamplePair{"資料を送る", "資料を贈る"}));
}

TEST(DefaultSettingsTests, UpdateAddressesAreSecure) {
  // The prefix is compared literally, so a plain http address fails.
  for (std::string_view address :
       {ds::updateManifestURL, ds::updateDownloadBaseURL, ds::latestReleaseURL}) {
    SCOPED_TRACE(address);
    EXPECT_TRUE(address.starts_with("https://"));
  }
  // With the closing slash a file name can be appended directly; without it the name would run
  // into the last part of the path.
  EXPECT_TRUE(ds::updateDownloadBaseURL.ends_with("/"));
}

}  // namespace
}  // namespace yorune
