// The repair that makes any settings record safe to use: every number into its range, every
// list free of invalid, repeated and surplus elements.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "YoruneDomain/Settings/ProfileRuleCSV.h"
#include "YoruneDomain/Settings/RuleList.h"
#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

namespace ds = DefaultSettings;

using KeySet = std::unordered_set<std::string_view, text::CanonicalHash, text::CanonicalEqual>;

// `std::clamp` compares with `<`, so a NaN would come through: it takes the default first.
double clamped(double value, ClosedRange<double> range, double fallback) {
  if (!std::isfinite(value)) value = fallback;
  return range.clamp(value);
}

// Keeps the elements marked, in order, then the first `cap` of them.
template <class T>
void keepMarked(std::vector<T>& list, const std::vector<bool>& keep, std::int64_t cap) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!keep[i]) continue;
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
  if (static_cast<std::int64_t>(list.size()) > cap) list.resize(static_cast<std::size_t>(cap));
}

// Keeps the valid elements whose key no earlier kept element has, then caps. An invalid element
// claims no key, so a valid one after it with the same key stays. Elements are marked first and
// moved afterwards, as the set holds views into them.
template <class T, class IsValid, class Key>
void keepFirstOccurrences(std::vector<T>& list, IsValid&& isValid, Key&& key, std::int64_t cap) {
  std::vector<bool> keep(list.size(), false);
  KeySet seen;
  seen.reserve(std::min<std::size_t>(list.size(), static_cast<std::size_t>(cap)));
  std::int64_t kept = 0;
  for (std::size_t i = 0; i < list.size() && kept < cap; ++i) {
    if (!isValid(list[i])) continue;
    if (!seen.insert(std::string_view(key(list[i]))).second) continue;
    keep[i] = true;
    ++kept;
  }
  keepMarked(list, keep, cap);
}

// Keeps the elements that pass, then caps; no repeat check.
template <class T, class IsValid>
void keepValid(std::vector<T>& list, IsValid&& isValid, std::int64_t cap) {
  std::vector<bool> keep(list.size(), false);
  std::int64_t kept = 0;
  for (std::size_t i = 0; i < list.size() && kept < cap; ++i) {
    if (isValid(list[i])) {
      keep[i] = true;
      ++kept;
    }
  }
  keepMarked(list, keep, cap);
}

// The last valid rule of each kind and input stays, at its own place in the list.
void keepLastSymbolRules(std::vector<SymbolRule>& rules) {
  std::vector<bool> keep(rules.size(), false);
  KeySet sequences;
  KeySet readings;
  for (std::size_t i = rules.size(); i-- > 0;) {
    const SymbolRule& rule = rules[i];
    if (!rule.isValid()) continue;
    KeySet& seen = rule.kind == SymbolRule::Kind::sequence ? sequences : readings;
    if (seen.insert(rule.input).second) keep[i] = true;
  }
  keepMarked(rules, keep, ds::maximumSymbolRules);
}

bool isEnglishTerm(std::string_view term) {
  const auto length = static_cast<std::int64_t>(term.size());
  if (!ds::englishTermLengthRange.contains(length)) return false;
  // Every scalar an ASCII letter, so bytes, scalars and characters count alike.
  return std::all_of(term.begin(), term.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

void clampAssociationDictionaries(std::vector<AssociationDictionary>& dictionaries) {
  const AssociationDictionary& bundled = ds::bundledAssociationDictionary();
  keepFirstOccurrences(
      dictionaries, [](const AssociationDictionary& d) { return d.hasValidIdentity(); },
      [](const AssociationDictionary& d) -> const std::string& { return d.id; },
      static_cast<std::int64_t>(dictionaries.size()));
  // Only the supplied list may call itself bundled, and it must.
  std::erase_if(dictionaries, [&bundled](const AssociationDictionary& d) {
    return text::canonicallyEqual(d.id, bundled.id) != d.isBundled;
  });
  if (std::none_of(dictionaries.begin(), dictionaries.end(),
                   [](const AssociationDictionary& d) { return d.isBundled; })) {
    dictionaries.insert(dictionaries.begin(), bundled);
  }
  if (static_cast<std::int64_t>(dictionaries.size()) > ds::maximumAssociationDictionaries) {
    dictionaries.resize(static_cast<std::size_t>(ds::maximumAssociationDictionaries));
  }
}

}  // namespace

void Settings::clampToValidRanges() {
  listCandidatesPerPage = ds::candidatesPerPageRange.clamp(listCandidatesPerPage);
  branchCandidatesPerPage = ds::candidatesPerPageRange.clamp(branchCandidatesPerPage);
  candidateGridColumns = ds::candidateGridColumnsRange.clamp(candidateGridColumns);
  associationLimit = ds::associationLimitRange.clamp(associationLimit);
  meaningSenseLimit = ds::meaningSenseLimitRange.clamp(meaningSenseLimit);
  branchSegmentsPerGroup = ds::branchSegmentsPerGroupRange.clamp(branchSegmentsPerGroup);
  emojiCandidatePosition = ds::emojiCandidatePositionRange.clamp(emojiCandidatePosition);
  emojiCandidateCount = ds::emojiCandidateCountRange.clamp(emojiCandidateCount);
  clampAssociationDictionaries(associationDictionaries);
  suggestionSkipCount = ds::suggestionSkipCountRange.clamp(suggestionSkipCount);
  liveConversionSkipLength = ds::liveConversionSkipLengthRange.clamp(liveConversionSkipLength);
  englishSkipLength = ds::englishSkipLengthRange.clamp(englishSkipLength);
  predictionDelay = clamped(predictionDelay, ds::predictionDelayRange, ds::predictionDelay);
  liveConversionDelay = clamped(liveConversionDelay, ds::liveConversionDelayRange, 0.4);
  correctionDelay = clamped(correctionDelay, ds::correctionDelayRange, 0.8);
  // A correction never comes before the live conversion it corrects.
  if (correctionDelay <= liveConversionDelay) correctionDelay = liveConversionDelay;
  reviewCorrectionTimeout = clamped(reviewCorrectionTimeout, ds::reviewCorrectionTimeoutRange,
                                    ds::reviewCorrectionTimeout);
  lateCorrectionTimeout =
      clamped(lateCorrectionTimeout, ds::lateCorrectionTimeoutRange, ds::lateCorrectionTimeout);
  modeIndicatorDuration = clamped(modeIndicatorDuration, ds::modeIndicatorDurationRange, 0.8);
  candidateFontSize = clamped(candidateFontSize, ds::candidateFontSizeRange, 15.0);
  paletteColumns = ds::paletteColumnsRange.clamp(paletteColumns);
  paletteRows = ds::paletteRowsRange.clamp(paletteRows);
  // Finiteness is judged before rounding: a huge finite scale rounds to infinity and then clamps
  // to the top of the range, not to the default.
  paletteScale = std::isfinite(paletteScale)
                     ? ds::paletteScaleRange.clamp(std::round(paletteScale * 100) / 100)
                     : ds::paletteScale;
  paletteCellSize = clamped(paletteCellSize, ds::paletteCellSizeRange, ds::paletteCellSize);
  paletteFrequentRows = ds::paletteFrequentRowsRange.clamp(paletteFrequentRows);
  keepFirstOccurrences(
      customThemes, [](const CustomTheme& theme) { return theme.isValid(); },
      [](const CustomTheme& theme) -> const std::string& { return theme.id; },
      ds::maximumCustomThemes);
  if (customThemeID && !activeCustomTheme()) customThemeID.reset();
  keepLastSymbolRules(symbolRules);
  keepValid(
      correction.rules, [](const CorrectionRule& rule) { return rule.isValid(); },
      ds::maximumCorrectionRules);
  keepValid(
      correction.exceptions,
      [](const std::string& exception) { return RuleListEditing::isValidException(exception); },
      ds::maximumCorrectionRules);
  keepFirstOccurrences(
      hiddenPredictions,
      [](const std::string& text) { return RuleListEditing::isValidHiddenPrediction(text); },
      [](const std::string& text) -> const std::string& { return text; },
      ds::maximumHiddenPredictions);
  keepValid(
      profileRules,
      [](const ProfileRule& rule) {
        return ProfileRuleCSV::isValidIdentifier(rule.applicationPrefix);
      },
      ds::maximumProfileRules);
  keepFirstOccurrences(
      macros, [](const ConversionMacro& macro) { return macro.isValid(); },
      [](const ConversionMacro& macro) -> const std::string& { return macro.id; },
      ds::maximumMacros);
  keepFirstOccurrences(
      commands, [](const LauncherCommand& command) { return command.isValid(); },
      [](const LauncherCommand& command) -> const std::string& { return command.id; },
      ds::maximumCommands);
  keepFirstOccurrences(
      englishTerms, [](const std::string& term) { return isEnglishTerm(term); },
      [](const std::string& term) -> const std::string& { return term; }, ds::maximumEnglishTerms);
  keymap.clampToValidRanges();
  wordLanguage.clampToValidRanges();
}

}  // namespace yorune
