/*
 * Decides whether a scored correction replaces the typed reading, is only offered, or is dropped.
 * `decision` fixes a baseline, collects the corrections that really change the reading, and tries
 * the apply margins, then the suggestion margins, and last the context-free scores, for which
 * `contextFreeDecision` calls it again on rewritten copies. In the first two stages a predicate
 * says which corrections qualify and `best` picks among them. `repeatedKeyVariants` stands apart
 * and only builds key strings.
 */
#include "YoruneDomain/Correction/ReadingCorrectionRule.h"

#include "YoruneDomain/Correction/KeyEditSearch.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

CorrectionMargins margins(CorrectionSensitivity sensitivity) {
  switch (sensitivity) {
    case CorrectionSensitivity::cautious:
      return {6.5, 5.0};
    case CorrectionSensitivity::standard:
      return {DefaultSettings::readingCorrectionMargin, DefaultSettings::readingSuggestionMargin};
    case CorrectionSensitivity::aggressive:
      return {4.5, 3.5};
  }
  // Reached only by a value outside the three enumerators, which is treated as standard.
  return {DefaultSettings::readingCorrectionMargin, DefaultSettings::readingSuggestionMargin};
}

namespace {

// The first of greatest merit among the corrections `qualifies` accepts; none when it accepts
// none.
template <class Qualifies>
const ReadingCorrection* best(std::span<const ReadingCorrection* const> changed,
                              const ReadingCorrection& baseline, Qualifies&& qualifies) {
  const ReadingCorrection* found = nullptr;
  double foundMerit = 0.0;
  for (const ReadingCorrection* correction : changed) {
    if (!qualifies(*correction)) continue;
    // Merit adds both gains over the baseline: a score gain of 2 and a rank gain of 3 make 5.
    const double merit =
        (correction->score - baseline.score) + (correction->rank() - baseline.rank());
    // The null test lets the first qualifying correction in even when its merit is negative. Later
    // ones need strictly more, so ties keep list order.
    if (found == nullptr || merit > foundMerit) {
      found = correction;
      foundMerit = merit;
    }
  }
  return found;
}

}  // namespace

std::optional<ReadingCorrectionRule::Decision> ReadingCorrectionRule::decision(
    std::span<const ReadingCorrection> among, std::string_view reading) const {
  if (level != TypoCorrectionLevel::standard || among.empty()) return std::nullopt;
  // In NFC, so that a reading in NFC equals it exactly when its bytes do.
  const std::string typed = text::nfc(KanaWidth::katakana(reading));
  // Only the typed reading is converted to katakana, so a candidate must already be in katakana to
  // match. Normalising is left to candidates that are not in NFC.
  const auto isTyped = [&](std::string_view candidate) {
    if (candidate == typed) return true;
    return !text::isNFC(candidate) && text::nfc(candidate) == typed;
  };

  const ReadingCorrection* baseline = nullptr;
  for (const ReadingCorrection& correction : among) {
    if (correction.cost == 0.0) {
      baseline = &correction;
      break;
    }
  }
  if (baseline != nullptr) {
    if (!isTyped(baseline->reading)) return std::nullopt;
  } else {
    // With no unchanged correction, the weakest one stands in for the typed reading. Its own rank
    // and score gains are then 0.
    for (const ReadingCorrection& correction : among) {
      if (baseline == nullptr || correction.rank() < baseline->rank()) baseline = &correction;
    }
  }

  const CorrectionMargins margin = margins(sensitivity);
  // Moves the score and pronunciation thresholds along with the sensitivity: 6.5 - 5.5 = +1 when
  // cautious, 0 at standard, 4.5 - 5.5 = -1 when aggressive.
  const double offset = margin.apply - DefaultSettings::readingCorrectionMargin;
  std::vector<const ReadingCorrection*> changed;
  changed.reserve(among.size());
  for (const ReadingCorrection& correction : among) {
    // Different keys can give the typed reading again, so a cost alone does not make a correction
    // a change. The pointers refer into `among`, while the returned decision holds a copy.
    if (correction.cost != 0.0 && !isTyped(correction.reading)) {
      changed.push_back(&correction);
    }
  }
  const auto rankGain = [&](const ReadingCorrection& c) { return c.rank() - baseline->rank(); };
  const auto scoreGain = [&](const ReadingCorrection& c) { return c.score - baseline->score; };

  if (const ReadingCorrection* applied = best(changed, *baseline, [&](const ReadingCorrection& c) {
        // Either the rank gain clears the margin, or the correction costs no more than a single
        // edit and its score gain is large enough. At standard, a rank gain of 5.4 misses the 5.5
        // margin and needs the second way.
        return rankGain(c) >= margin.apply ||
               (c.cost <= DefaultSettings::singleEditCost &&
                scoreGain(c) >= DefaultSettings::readingCorrectionScoreMargin + offset);
      })) {
    return Decision::apply(*applied);
  }
  if (!suggests) return std::nullopt;

  // Folded only when a correction's plausibility gain is large enough to ask.
  std::optional<std::string> typedPronunciation;
  const auto typedSound = [&]() -> const std::string& {
    if (!typedPronunciation) {
      typedPronunciation = KeyEditSearch::pronunciation(KanaWidth::hiragana(reading));
    }
    return *typedPronunciation;
  };
  if (const ReadingCorrection* suggested =
          best(changed, *baseline, [&](const ReadingCorrection& c) {
            return rankGain(c) >= margin.suggest ||
                   (c.cost <= DefaultSettings::singleEditCost &&
                    scoreGain(c) >= DefaultSettings::readingSuggestionScoreMargin + offset) ||
                   (c.plausibilityGain >=
                        DefaultSettings::samePronunciationSuggestionGain + offset &&
                    KeyEditSearch::pronunciation(KanaWidth::hiragana(c.reading)) == typedSound());
          })) {
    return Decision::suggest(*suggested);
  }

  const std::optional<Decision> contextFree = contextFreeDecision(among, reading);
  if (!contextFree) return std::nullopt;
  // What is suggested carries its contextual scores, whatever the context-free pass decided.
  for (const ReadingCorrection& correction : among) {
    // The context-free decision holds a copy with a replaced score, so the original is looked up
    // again by its keys.
    if (text::canonicallyEqual(correction.keys, contextFree->correction.keys)) {
      return Decision::suggest(correction);
    }
  }
  return std::nullopt;
}

std::optional<ReadingCorrectionRule::Decision> ReadingCorrectionRule::contextFreeDecision(
    std::span<const ReadingCorrection> among, std::string_view reading) const {
  std::vector<ReadingCorrection> scored;
  bool hasUnchanged = false;
  bool hasChanged = false;
  for (const ReadingCorrection& correction : among) {
    if (!correction.contextFreeScore) continue;
    ReadingCorrection copy = correction;
    copy.score = *correction.contextFreeScore;
    // Clearing this ends the recursion: the nested `decision` finds no context-free scores and
    // cannot start another pass.
    copy.contextFreeScore = std::nullopt;
    (copy.cost == 0.0 ? hasUnchanged : hasChanged) = true;
    scored.push_back(std::move(copy));
  }
  // Without a scored unchanged correction, `decision` would fall back to the weakest changed one
  // as its baseline, so both kinds are required.
  if (!hasUnchanged || !hasChanged) return std::nullopt;
  return decision(scored, reading);
}

std::optional<ReadingCorrection> ReadingCorrectionRule::correction(
    std::span<const ReadingCorrection> among, std::string_view reading) const {
  std::optional<Decision> decided = decision(among, reading);
  if (!decided || decided->kind != Decision::Kind::apply) return std::nullopt;
  return std::move(decided->correction);
}

std::vector<std::string> ReadingCorrectionRule::repeatedKeyVariants(std::string_view of) {
  const std::vector<std::string_view> keys = text::characters(of);
  std::vector<std::string> variants;
  const auto limit = static_cast<std::size_t>(DefaultSettings::maximumRepeatedKeyVariants);
  for (std::size_t i = 1; i < keys.size() && variants.size() < limit; ++i) {
    if (keys[i] != keys[i - 1]) continue;
    // A doubled consonant is left alone, as it is ordinary romaji ("kitte"). "kaa" gives "ka" and
    // "sss" gives "ss", while "nnn" gives nothing.
    const bool qualifies =
        KeyEditSearch::isVowel(keys[i]) || (i >= 2 && keys[i - 2] == keys[i] && keys[i] != "n");
    if (!qualifies) continue;
    // Only the last key of a run is removed, so "aaa" gives "aa" once rather than twice.
    if (i + 1 < keys.size() && keys[i + 1] == keys[i]) continue;
    std::string variant;
    variant.reserve(of.size());
    for (std::size_t j = 0; j < keys.size(); ++j) {
      if (j != i) variant += keys[j];
    }
    variants.push_back(std::move(variant));
  }
  return variants;
}

std::ostream& operator<<(std::ostream& out, const ReadingCorrectionRule::Decision& decision) {
  return out << (decision.kind == ReadingCorrectionRule::Decision::Kind::apply ? "apply("
                                                                               : "suggest(")
             << decision.correction << ")";
}

}  // namespace yorune
