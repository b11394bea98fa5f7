#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/ClosedRange.h"

/// Every default value, limit, closed range, step, delay, time-out, cost, built-in file name and
/// example pair of the library, read-only and the same for every caller. Delays, intervals,
/// time-outs, budgets and the half-life are in seconds; names ending in `Bytes` count bytes; the
/// other lengths count characters.
namespace yorune::DefaultSettings {

/// A reading and the candidate it converts to, shown to illustrate an option.
struct ExamplePair {
  std::string_view reading;
  std::string_view candidate;

  bool operator==(const ExamplePair&) const = default;
};

// Candidate window and conversion display.

/// Default of `Settings::listCandidatesPerPage`.
inline constexpr std::int64_t candidatesPerPage = 9;
/// Default of `Settings::candidateGridColumns`.
inline constexpr std::int64_t candidateGridColumns = 4;
inline constexpr std::int64_t symbolCandidateOffset = 3;
inline constexpr std::int64_t maximumNumberFormDigits = 16;
/// Default of `Settings::emojiCandidatePosition` (1-based).
inline constexpr std::int64_t emojiCandidatePosition = 4;
/// Range of `Settings::emojiCandidatePosition`.
inline constexpr ClosedRange<std::int64_t> emojiCandidatePositionRange{2, 9};
/// Default of `Settings::emojiCandidateCount`.
inline constexpr std::int64_t emojiCandidateCount = 2;
/// Range of `Settings::emojiCandidateCount`.
inline constexpr ClosedRange<std::int64_t> emojiCandidateCountRange{1, 5};
inline constexpr std::int64_t minimumEmojiReadingLength = 2;
/// Default of `Settings::branchSegmentsPerGroup`.
inline constexpr std::int64_t branchSegmentsPerGroup = 8;
/// Range of `Settings::branchSegmentsPerGroup`.
inline constexpr ClosedRange<std::int64_t> branchSegmentsPerGroupRange{0, 8};
/// Default of `Settings::branchStartsOnTrunk`.
inline constexpr bool branchStartsOnTrunk = true;
/// Default of `Settings::meaningSenseLimit`.
inline constexpr std::int64_t meaningSenseLimit = 3;
/// Range of `Settings::meaningSenseLimit`.
inline constexpr ClosedRange<std::int64_t> meaningSenseLimitRange{1, 5};
/// Range of `Settings::listCandidatesPerPage` and `Settings::branchCandidatesPerPage`.
inline constexpr ClosedRange<std::int64_t> candidatesPerPageRange{3, 9};
/// Range of `Settings::candidateGridColumns`.
inline constexpr ClosedRange<std::int64_t> candidateGridColumnsRange{2, 6};
/// Range of `Settings::suggestionSkipCount`.
inline constexpr ClosedRange<std::int64_t> suggestionSkipCountRange{0, 4};
/// Default of `Settings::predictionDelay`.
inline constexpr double predictionDelay = 0.5;
/// Range of `Settings::predictionDelay`.
inline constexpr ClosedRange<double> predictionDelayRange{0.1, 2.0};
/// Range of `Settings::modeIndicatorDuration`.
inline constexpr ClosedRange<double> modeIndicatorDurationRange{0.3, 3.0};
/// Range of `Settings::candidateFontSize`.
inline constexpr ClosedRange<double> candidateFontSizeRange{12.0, 24.0};
inline constexpr double secondsStep = 0.1;
inline constexpr double correctionTimeoutStep = 1.0;

// Live conversion and typing in English.

inline constexpr std::int64_t liveConversionMinimumLength = 3;
/// Default of `Settings::liveConversionSkipLength`.
inline constexpr std::int64_t liveConversionSkipLength = 2;
/// Default of `Settings::englishSkipLength`.
inline constexpr std::int64_t englishSkipLength = 2;
inline constexpr std::int64_t liveConversionHeldWordLength = 3;
inline constexpr double liveConversionSettleDelay = 0.4;
inline constexpr double onboardingLiveConversionDelay = 0.5;
inline constexpr std::int64_t maximumJapaneseFirstShortWordLength = 2;
inline constexpr std::int64_t minimumEnglishInputSuggestionLength = 4;
/// Range of `Settings::liveConversionDelay`.
inline constexpr ClosedRange<double> liveConversionDelayRange{0.1, 1.5};
/// Range of `Settings::liveConversionSkipLength`.
inline constexpr ClosedRange<std::int64_t> liveConversionSkipLengthRange{0, 10};
/// Range of `Settings::englishSkipLength`.
inline constexpr ClosedRange<std::int64_t> englishSkipLengthRange{0, 10};

// Conversion engine and candidate lists.

inline constexpr std::int64_t engineCandidateCount = 20;
inline constexpr std::int64_t suggestionCount = 5;
inline constexpr std::int64_t contextualSegmentCandidateCount = 5;
inline constexpr std::int64_t listSubstitutionsPerSegment = 2;
inline constexpr std::int64_t listContextRankedSegments = 4;
inline constexpr std::int64_t headWordAlternativeCount = 8;
inline constexpr std::int64_t typedAlternativeCount = 2;
inline constexpr std::int64_t romajiReadingCandidateCount = 8;
inline constexpr std::int64_t minimumSuggestionReading = 2;
inline constexpr double latticeConfidenceGap = 2.0;
inline constexpr std::int64_t minimumUnconvertedSpanLength = 2;
inline constexpr std::int64_t maximumPlausibilityCacheEntries = 20000;
inline constexpr std::int64_t contextFreeCandidateCount = 3;
inline constexpr std::int64_t maximumReconversionLength = 64;
inline constexpr double unconvertiblePlausibility = -60.0;
inline constexpr std::int64_t conversionUndoDepth = 8;
inline constexpr std::int64_t resizeResegmentedSegments = 2;
inline constexpr std::int64_t latticeCandidatesPerSegment = 5;
inline constexpr std::int64_t maximumNasalAmbiguities = 2;
inline constexpr std::int64_t nasalContextLength = 3;
inline constexpr std::int64_t nasalSettledContextLength = 10;
inline constexpr std::int64_t maximumLeftContextLength = 40;
inline constexpr std::int64_t maximumRightContextLength = 40;
/// {0, 1, 2, 3}.
const std::set<std::int64_t>& nasalEvaluationPoints();

// Conversion models and candidate scoring.

inline constexpr std::int64_t vorpelInferenceLimit = 10;
inline constexpr double vorpelTypingBudget = 0.025;
inline constexpr double vorpelCostSmoothing = 0.3;
inline constexpr std::int64_t candidateTreeTokenLimit = 192;
inline constexpr std::int64_t minimumCandidateTreeTokens = 24;
inline constexpr double candidateScoringBudget = 0.015;
inline constexpr double candidateScoringSlowThreshold = 0.03;
inline constexpr double candidateScoringProbeInterval = 30.0;
inline constexpr double candidateTreeGrowthMargin = 0.7;
inline constexpr double candidateTreeGrowth = 1.25;
inline constexpr std::int64_t candidateTreeCandidateLimit = 16;
inline constexpr double fusionOtherModelWeight = 0.5;
inline constexpr double fusionMargin = 2.0;
inline constexpr std::int64_t fusionScoringTokenLimit = 256;
inline constexpr double quolinAutomaticStepMargin = 0.015;
inline constexpr std::int64_t fusionExtraSteps = 12;
inline constexpr double fusionSlowStepThreshold = 0.008;

// Typing and reading correction.

inline constexpr std::int64_t minimumCorrectionLength = 4;
inline constexpr std::int64_t maximumCorrectionLength = 24;
inline constexpr std::int64_t maximumCorrectionDistance = 2;
inline constexpr std::int64_t typoCorrectionCandidateCount = 5;
inline constexpr std::int64_t keyEditCandidateCount = 16;
inline constexpr std::int64_t kanaEditCandidateCount = 12;
struct KanaEditCosts {
  double substitutionPerDifference = 0.5;
  double maximumPhoneticDistance = 1.5;
  double insertion = 1.0;
  double deletion = 1.0;
  double transposition = 1.0;

  bool operator==(const KanaEditCosts&) const = default;
};
inline constexpr KanaEditCosts kanaEditCosts{};
inline constexpr std::int64_t keyEditOverlap = 4;
inline constexpr std::int64_t maximumMemoizedCorrections = 256;
inline constexpr double keyEditCostScale = 2.0;
inline constexpr double correctionPlausibilityWeight = 0.25;
inline constexpr double correctionCostWeight = 3.0;
struct KeyEditCosts {
  double neighborSubstitution = 1.0;
  double substitution = 2.0;
  double easyOmission = 1.5;
  double omission = 2.5;
  double easyInsertion = 1.0;
  double insertion = 2.0;
  double transposition = 1.0;
  double samePronunciation = 0.5;
  double nasalSpelling = 0.5;

  bool operator==(const KeyEditCosts&) const = default;
};
inline constexpr KeyEditCosts keyEditCosts{};
inline constexpr std::int64_t typoCorrectionBeamSize = 16;
inline constexpr std::int64_t typoCorrectionTopK = 32;
inline constexpr double readingCorrectionMargin = 5.5;
inline constexpr double readingSuggestionMargin = 4.0;
inline constexpr double singleEditCost = 2.0;
/// Default of `Settings::lateCorrectionTimeout`.
inline constexpr double lateCorrectionTimeout = 5.0;
/// Range of `Settings::lateCorrectionTimeout`.
inline constexpr ClosedRange<double> lateCorrectionTimeoutRange{1.0, 30.0};
/// Default of `Settings::reviewCorrectionTimeout`.
inline constexpr double reviewCorrectionTimeout = 15.0;
/// Range of `Settings::reviewCorrectionTimeout`.
inline constexpr ClosedRange<double> reviewCorrectionTimeoutRange{5.0, 60.0};
inline constexpr double readingCorrectionScoreMargin = 3.0;
inline constexpr double readingSuggestionScoreMargin = 2.0;
inline constexpr double samePronunciationSuggestionGain = 6.0;
inline constexpr double repeatedKeyCost = 2.0;
inline constexpr std::int64_t maximumRepeatedKeyVariants = 2;
inline constexpr std::int64_t minimumKeysForLiveCorrection = 6;
inline constexpr std::int64_t maximumKeysForCorrection = 60;
inline constexpr std::int64_t maximumProvidedCorrections = 64;
inline constexpr double liveCorrectionDelay = 0.8;
inline constexpr double correctionPrefetchDelay = 0.1;
/// Range of `Settings::correctionDelay`.
inline constexpr ClosedRange<double> correctionDelayRange{0.4, 3.0};

// Hand-shift, loose-reading, phonetic-spelling and romaji-word variants.

inline constexpr std::int64_t minimumWordReadAsRomajiLength = 3;
inline constexpr std::int64_t maximumWordReadAsRomajiLength = 12;
inline constexpr double wordReadAsRomajiCost = 15.0;
inline constexpr double handShiftCost = 2.0;
inline constexpr std::int64_t minimumLooseReadingLength = 3;
inline constexpr std::int64_t maximumLooseReadingLength = 14;
inline constexpr std::int64_t maximumLooseReadingVariants = 16;
inline constexpr std::int64_t maximumLooseReadingWords = 2;
inline constexpr std::int64_t looseReadingCandidateOffset = 1;
inline constexpr std::int64_t minimumPhoneticWordLength = 3;
inline constexpr std::int64_t maximumPhoneticWordLength = 16;
inline constexpr std::int64_t maximumPhoneticVariants = 120;
inline constexpr std::int64_t maximumPhoneticWords = 2;
inline constexpr std::int64_t phoneticCandidateOffset = 2;

// English and Japanese word judgement.

inline constexpr double minimumJapanesePlausibilityPerCharacter = -7.5;
inline constexpr std::int64_t maximumWordLanguageEntries = 2000;
inline constexpr std::int64_t maximumWordLanguageWordLength = 32;
inline constexpr std::int64_t maximumWordLanguageCache = 256;
inline constexpr ClosedRange<std::int64_t> mixedWordEnglishLength{3, 24};
inline constexpr std::int64_t maximumMixedWordKeys = 64;
inline constexpr std::int64_t maximumEnglishWordCache = 4096;
inline constexpr std::int64_t maximumWordLanguagePreviewWords = 20;
inline constexpr std::string_view englishSpellCheckLanguage = "en-US";
inline constexpr std::int64_t maximumSpellingSuggestions = 8;

// Rule lists and keymap limits.

inline constexpr std::int64_t maximumRomajiKeysLength = 4;
inline constexpr std::int64_t maximumRomajiKanaLength = 6;
/// Entries of `Settings::customRomaji`.
inline constexpr std::int64_t maximumRomajiRules = 500;
/// Keymap entries.
inline constexpr std::int64_t maximumKeymapEntries = 500;
/// Entries of `Settings::symbolRules`.
inline constexpr std::int64_t maximumSymbolRules = 2000;
/// Entries of the typo-correction rules.
inline constexpr std::int64_t maximumCorrectionRules = 2000;
/// Characters of a correction exception.
inline constexpr std::int64_t maximumExceptionLength = 64;
/// Entries of `Settings::hiddenPredictions`.
inline constexpr std::int64_t maximumHiddenPredictions = 2000;
/// Characters of a hidden prediction.
inline constexpr std::int64_t maximumHiddenPredictionLength = 64;
inline constexpr std::int64_t minimumRememberedPhraseLength = 2;
/// Characters of a rule's typed text.
inline constexpr ClosedRange<std::int64_t> correctionRuleTypedLength{2, 24};
/// Characters of a rule's word.
inline constexpr std::int64_t maximumCorrectionRuleWordLength = 64;
/// Characters of a sequence rule's input.
inline constexpr ClosedRange<std::int64_t> symbolSequenceInputLength{2, 12};
/// Characters of a symbol rule's output.
inline constexpr std::int64_t maximumSymbolOutputLength = 200;

// User dictionary.

inline constexpr std::int64_t maximumUserDictionaryEntries = 10000;
inline constexpr std::int64_t maximumUserDictionaryReadingLength = 32;
inline constexpr std::int64_t maximumUserDictionaryWordLength = 64;
inline constexpr std::int64_t maximumUserDictionaryCommentLength = 128;
inline constexpr std::int64_t userDictionaryCommentShownLength = 24;
inline constexpr float userDictionaryWordCost = -5.0f;

// Imported and supplied dictionaries.

/// Bytes (4 MiB).
inline constexpr std::int64_t maximumBundledDictionaryManifestBytes = 4194304;
/// Bytes (64 MiB).
inline constexpr std::int64_t maximumBundledDictionaryFileBytes = 67108864;
/// Bytes (256 MiB).
inline constexpr std::int64_t maximumImportedDictionaryBytes = 268435456;
inline constexpr std::int64_t maximumImportedWords = 3000000;
inline constexpr std::int64_t maximumImportPreviewRows = 1000;
inline constexpr std::int64_t maximumImportedDictionaries = 32;
inline constexpr std::int64_t maximumImportedReadingLength = 32;
inline constexpr std::int64_t maximumImportedWordLength = 64;
inline constexpr float importedWordCost = -6.0f;
inline constexpr float importedDictionaryPriorityStep = 0.5f;
inline constexpr float importedDictionaryContextPenalty = 4.0f;
inline constexpr std::int64_t importedDictionaryContextHits = 2;
inline constexpr std::int64_t importedWordCandidateOffset = 1;
inline constexpr std::int64_t importedDictionaryContextWindow = 30;

// Term dictionary and English terms.

/// Default of `Settings::termDictionary`.
inline constexpr bool termDictionary = true;
inline constexpr std::string_view termDictionaryFileName = "terms.tsv";
inline constexpr float termWordCost = -10.0f;
inline constexpr float termOverlappingWordCost = -16.0f;
inline constexpr std::int64_t termWordCandidateOffset = 2;
/// Characters of an English term.
inline constexpr ClosedRange<std::int64_t> englishTermLengthRange{2, 32};
/// Entries of `Settings::englishTerms`.
inline constexpr std::int64_t maximumEnglishTerms = 2000;
/// Bytes (1 MiB).
inline constexpr std::int64_t maximumEnglishTermFileBytes = 1048576;
inline constexpr std::int64_t englishTermCandidateOffset = 1;
inline constexpr std::string_view bundledEnglishTermFileName = "english-terms.txt";

// Association (related words).

/// Default of `Settings::associationLimit`.
inline constexpr std::int64_t associationLimit = 60;
/// Range of `Settings::associationLimit`.
inline constexpr ClosedRange<std::int64_t> associationLimitRange{10, 300};
inline constexpr std::int64_t associationLimitStep = 10;
/// Entries of `Settings::associationDictionaries`.
inline constexpr std::int64_t maximumAssociationDictionaries = 8;
inline constexpr std::string_view bundledAssociationFileName = "wordnet-ja.tsv";
/// Bytes (64 MiB).
inline constexpr std::int64_t maximumAssociationFileBytes = 67108864;
inline constexpr std::int64_t maximumAssociationGroups = 1000000;
inline constexpr std::int64_t maximumAssociationGroupWords = 64;
inline constexpr std::int64_t maximumAssociationWordLength = 64;
inline constexpr std::int64_t maximumAssociationLabelLength = 80;

// Macros and text templates.

inline constexpr std::int64_t maximumTemplateOutputLength = 256;
inline constexpr std::int64_t maximumTemplateRandomRange = 1000000000;
inline constexpr std::int64_t maximumTemplateShift = 36500;
inline constexpr ClosedRange<std::int64_t> templateYearRange{1, 9999};
inline constexpr std::int64_t templateRandomTextLength = 8;
inline constexpr std::int64_t maximumTemplateRandomTextLength = 64;
/// Entries of `Settings::macros`.
inline constexpr std::int64_t maximumMacros = 100;
/// Characters of a macro pattern.
inline constexpr std::int64_t maximumMacroPatternLength = 120;
inline constexpr std::string_view macroGroupLabel = "整形";
inline constexpr std::string_view macroSampleText = "東京";
inline constexpr std::string_view macroSampleReading = "とうきょう";

// Launcher commands.

/// Entries of `Settings::commands`.
inline constexpr std::int64_t maximumCommands = 200;
/// Characters of a command title.
inline constexpr std::int64_t maximumCommandTitleLength = 40;
/// Characters of a command target.
inline constexpr std::int64_t maximumCommandTargetLength = 2048;
/// U+25B6 followed by one space.
inline constexpr std::string_view commandCandidateMark = "▶ ";
inline constexpr std::int64_t commandCandidateOffset = 1;
/// The schemes, compared lowercased, that a command opening an address may use:
/// {"https", "http"}.
const std::set<std::string, std::less<>>& commandURLSchemes();

// Palette (emoji, symbols, kaomoji).

/// Default of `Settings::paletteColumns`.
inline constexpr std::int64_t paletteColumns = 9;
/// Range of `Settings::paletteColumns`.
inline constexpr ClosedRange<std::int64_t> paletteColumnsRange{6, 14};
/// Default of `Settings::paletteRows`.
inline constexpr std::int64_t paletteRows = 6;
/// Range of `Settings::paletteRows`.
inline constexpr ClosedRange<std::int64_t> paletteRowsRange{3, 12};
/// Default of `Settings::paletteCellSize`.
inline constexpr double paletteCellSize = 36.0;
/// Range of `Settings::paletteCellSize`.
inline constexpr ClosedRange<double> paletteCellSizeRange{28.0, 64.0};
inline constexpr double paletteCellSizeStep = 2.0;
/// Default of `Settings::paletteScale`.
inline constexpr double paletteScale = 1.0;
/// Range of `Settings::paletteScale`.
inline constexpr ClosedRange<double> paletteScaleRange{0.5, 1.5};
inline constexpr double paletteScaleStep = 0.1;
/// Default of `Settings::paletteFrequentRows`.
inline constexpr std::int64_t paletteFrequentRows = 1;
/// Range of `Settings::paletteFrequentRows`.
inline constexpr ClosedRange<std::int64_t> paletteFrequentRowsRange{0, 4};
inline constexpr std::int64_t paletteJumpRows = 2;
inline constexpr std::int64_t paletteWideCellSpan = 3;
inline constexpr std::int64_t maximumPendingPaletteTargets = 32;
inline constexpr std::int64_t maximumPaletteQueryLength = 32;
/// Default of `Settings::paletteShowsPreview`.
inline constexpr bool paletteShowsPreview = true;
/// Default of `Settings::paletteShowsUnicodeName`.
inline constexpr bool paletteShowsUnicodeName = true;
/// Default of `Settings::paletteShowsReadings`.
inline constexpr bool paletteShowsReadings = true;
/// Default of `Settings::paletteShowsShortcodes`.
inline constexpr bool paletteShowsShortcodes = true;
/// Default of `Settings::paletteShowsCodePoints`.
inline constexpr bool paletteShowsCodePoints = true;
inline constexpr std::int64_t palettePreviewReadings = 4;
inline constexpr std::string_view bundledPaletteFileName = "palette.tsv";
/// Bytes (4 MiB).
inline constexpr std::int64_t maximumPaletteFileBytes = 4194304;
inline constexpr std::int64_t maximumPaletteTextLength = 4;
inline constexpr std::int64_t maximumKaomojiTextLength = 32;
inline constexpr std::int64_t maximumPaletteSearchResults = 400;
struct FuzzyMatchScores {
  std::int64_t match = 16;
  std::int64_t gapStart = -3;
  std::int64_t gapExtension = -1;
  std::int64_t boundaryWhite = 10;
  std::int64_t boundary = 8;
  std::int64_t consecutive = 4;
  std::int64_t firstCharacterMultiplier = 2;

  bool operator==(const FuzzyMatchScores&) const = default;
};
inline constexpr FuzzyMatchScores fuzzyMatchScores{};
inline constexpr std::int64_t minimumScatteredMatchScorePerCharacter = 14;
inline constexpr std::int64_t minimumScatteredPaletteQueryLength = 3;
inline constexpr std::int64_t paletteNameMatchBonus = 3;
struct PaletteUsageBonus {
  double scale = 20.0;
  double maximum = 60.0;

  bool operator==(const PaletteUsageBonus&) const = default;
};
inline constexpr PaletteUsageBonus paletteUsageBonus{};
inline constexpr double palettePinnedBonus = 40.0;
/// 14 days.
inline constexpr double paletteUsageHalfLife = 1209600.0;
inline constexpr std::int64_t paletteLearnedChoiceCount = 2;
inline constexpr double paletteFrequentReplacementRatio = 1.2;
inline constexpr std::int64_t maximumPaletteUsageRecords = 500;
inline constexpr std::int64_t maximumPaletteLearnedQueries = 300;
inline constexpr std::int64_t maximumPalettePins = 36;
/// Bytes (1 MiB).
inline constexpr std::int64_t maximumPaletteUsageFileBytes = 1048576;
inline constexpr std::string_view bundledEmojiSynonymsFileName = "emoji-synonyms.tsv";
inline constexpr std::string_view paletteUsageFileName = "palette-usage.json";

// Custom themes.

/// Entries of `Settings::customThemes`.
inline constexpr std::int64_t maximumCustomThemes = 50;
/// Characters of a theme's `name`.
inline constexpr std::int64_t maximumThemeNameLength = 40;
inline constexpr double customThemeCornerRadius = 12.0;
/// Range of a theme's `cornerRadius`.
inline constexpr ClosedRange<double> customThemeCornerRadiusRange{0.0, 24.0};
/// Contrast ratio.
inline constexpr double minimumTextContrast = 4.5;
/// Contrast ratio.
inline constexpr double minimumMarkContrast = 3.0;
/// Characters of a theme's `id`.
inline constexpr std::int64_t maximumThemeIdentifierLength = 64;
/// Characters of a theme's `fontName`.
inline constexpr std::int64_t maximumThemeFontNameLength = 128;

// Application profile rules.

/// Entries of `Settings::profileRules`.
inline constexpr std::int64_t maximumProfileRules = 1000;
inline constexpr std::int64_t maximumRememberedApplications = 256;
/// Bytes (256 KiB).
inline constexpr std::int64_t maximumProfileRuleFileBytes = 262144;
/// Characters of an application identifier.
inline constexpr std::int64_t maximumApplicationIdentifierLength = 255;

// Settings, sync, usage and list files.

inline constexpr double settingsSaveDelay = 0.4;
inline constexpr double settingsFileWatchInterval = 2.0;
inline constexpr std::int64_t usageSaveInterval = 20;
/// Bytes (9 MiB).
inline constexpr std::int64_t maximumSettingsFileBytes = 9437184;
/// Bytes (18 MiB).
inline constexpr std::int64_t maximumSyncFileBytes = 18874368;
inline constexpr double syncWriteDelay = 2.0;
inline constexpr double syncPollInterval = 60.0;
inline constexpr double syncFileTimeout = 15.0;
inline constexpr double settingsFileTaskTimeout = 300.0;
/// Bytes (16 KiB).
inline constexpr std::int64_t maximumUsageFileBytes = 16384;
/// Bytes (4 MiB).
inline constexpr std::int64_t maximumUserDictionaryFileBytes = 4194304;
/// Bytes (1 MiB).
inline constexpr std::int64_t maximumRuleListFileBytes = 1048576;
/// Bytes (64 KiB).
inline constexpr std::int64_t maximumVerificationRecordBytes = 65536;
/// Bytes (512 MiB).
inline constexpr std::int64_t maximumSyncedDictionaryBytes = 536870912;
/// Bytes (1 MiB).
inline constexpr std::int64_t syncCopyChunkBytes = 1048576;
inline constexpr std::string_view verificationRecordFileName = "verification-record.json";

// Timing of the input method application.

inline constexpr double settingsAppResponseTimeout = 2.0;
inline constexpr double settingsAppFileTimeout = 60.0;
inline constexpr double settingsAppReconnectInterval = 3.0;
inline constexpr double handwritingRecognitionDelay = 0.6;
inline constexpr double handwritingRecognitionTimeout = 3.0;
inline constexpr double candidateClickPollInterval = 0.1;
inline constexpr double handwritingPollInterval = 0.15;
inline constexpr double latticeWarmingPollInterval = 0.01;
inline constexpr double deferredConversionPollInterval = 0.005;
inline constexpr double idlePreparationPollInterval = 0.002;
inline constexpr double deferredConversionBudget = 0.1;
inline constexpr double followUpPollInterval = 0.001;
inline constexpr double inputDiagnosticLogInterval = 60.0;
inline constexpr double inputSourceCheckInterval = 60.0;
inline constexpr std::int64_t maximumHandwritingTextLength = 16;

// Updates.

/// Bytes (256 KiB).
inline constexpr std::int64_t maximumUpdateManifestBytes = 262144;
/// Bytes (1 GiB).
inline constexpr std::int64_t maximumUpdatePackageBytes = 1073741824;
inline constexpr double updateManifestTimeout = 30.0;
inline constexpr double updateDownloadTimeout = 1800.0;
inline constexpr double updateVerificationTimeout = 120.0;
inline constexpr double updateInstallTimeout = 1800.0;
inline constexpr std::int64_t maximumUpdateNotesLength = 1200;

// The three addresses are set per deployment; these placeholders name no real server.
/// The published release manifest.
inline constexpr std::string_view updateManifestURL =
    "https://updates.example.com/yorune/manifest.json";
/// The folder holding the versioned package folders; begins with "https://", ends in "/".
inline constexpr std::string_view updateDownloadBaseURL =
    "https://updates.example.com/yorune/packages/";
/// The web page of the latest release.
inline constexpr std::string_view latestReleaseURL =
    "https://www.example.com/yorune/releases/latest";

// Example pairs.

inline constexpr ExamplePair emojiConversionExample{"びーる", "🍺"};
inline constexpr ExamplePair emojiWordConversionExample{"ねこが", "🐈が"};
inline constexpr ExamplePair looseReadingsExample{"しゃんぶー", "シャンプー"};
inline constexpr ExamplePair phoneticSpellingExample{"ここあ", "cocoa"};
/// The romaji of the candidate typed with both hands one key to the right (QWERTY).
inline constexpr ExamplePair handShiftExample{"stohsypi", "ありがとう"};
inline constexpr ExamplePair usesContextExample{"試合に make", "試合に負け"};
inline constexpr ExamplePair englishTermCandidatesExample{"api", "API"};
inline constexpr ExamplePair englishInputLiveConversionExample{"kyouha", "今日は"};
inline constexpr ExamplePair englishAutoExample{"zoom dekaigi", "zoom で会議"};
inline constexpr ExamplePair listSegmentAlternativesExample{"資料を送る", "資料を贈る"};

// Every range, by name.

/// A closed range with the name of its constant.
template <class Bound>
struct NamedRange {
  std::string_view name;
  ClosedRange<Bound> range;
};

/// Every range of whole numbers above: the one list that checks walk, so a range added to it is
/// checked with the rest (a test fails for a range declared here but missing from its list).
inline constexpr std::array integerRanges{
    NamedRange<std::int64_t>{"emojiCandidatePositionRange", emojiCandidatePositionRange},
    NamedRange<std::int64_t>{"emojiCandidateCountRange", emojiCandidateCountRange},
    NamedRange<std::int64_t>{"branchSegmentsPerGroupRange", branchSegmentsPerGroupRange},
    NamedRange<std::int64_t>{"meaningSenseLimitRange", meaningSenseLimitRange},
    NamedRange<std::int64_t>{"candidatesPerPageRange", candidatesPerPageRange},
    NamedRange<std::int64_t>{"candidateGridColumnsRange", candidateGridColumnsRange},
    NamedRange<std::int64_t>{"suggestionSkipCountRange", suggestionSkipCountRange},
    NamedRange<std::int64_t>{"liveConversionSkipLengthRange", liveConversionSkipLengthRange},
    NamedRange<std::int64_t>{"englishSkipLengthRange", englishSkipLengthRange},
    NamedRange<std::int64_t>{"mixedWordEnglishLength", mixedWordEnglishLength},
    NamedRange<std::int64_t>{"correctionRuleTypedLength", correctionRuleTypedLength},
    NamedRange<std::int64_t>{"symbolSequenceInputLength", symbolSequenceInputLength},
    NamedRange<std::int64_t>{"englishTermLengthRange", englishTermLengthRange},
    NamedRange<std::int64_t>{"associationLimitRange", associationLimitRange},
    NamedRange<std::int64_t>{"templateYearRange", templateYearRange},
    NamedRange<std::int64_t>{"paletteColumnsRange", paletteColumnsRange},
    NamedRange<std::int64_t>{"paletteRowsRange", paletteRowsRange},
    NamedRange<std::int64_t>{"paletteFrequentRowsRange", paletteFrequentRowsRange},
};
/// Every range of seconds, sizes and scales above, as for `integerRanges`.
inline constexpr std::array doubleRanges{
    NamedRange<double>{"predictionDelayRange", predictionDelayRange},
    NamedRange<double>{"modeIndicatorDurationRange", modeIndicatorDurationRange},
    NamedRange<double>{"candidateFontSizeRange", candidateFontSizeRange},
    NamedRange<double>{"liveConversionDelayRange", liveConversionDelayRange},
    NamedRange<double>{"lateCorrectionTimeoutRange", lateCorrectionTimeoutRange},
    NamedRange<double>{"reviewCorrectionTimeoutRange", reviewCorrectionTimeoutRange},
    NamedRange<double>{"correctionDelayRange", correctionDelayRange},
    NamedRange<double>{"paletteCellSizeRange", paletteCellSizeRange},
    NamedRange<double>{"paletteScaleRange", paletteScaleRange},
    NamedRange<double>{"customThemeCornerRadiusRange", customThemeCornerRadiusRange},
};

}  // namespace yorune::DefaultSettings
