#pragma once

// The key-typo search: which single wrong keystroke would explain the typed romaji, and how
// plausible each repaired reading is. Its terms (an edit, its costs, the keys tried, the readings
// keys type) are in KeyEditSearchTerms.h, which this brings.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Correction/KeyEditSearchTerms.h"
#include "YoruneDomain/Correction/ReadingCorrection.h"
#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Support/FunctionRef.h"

namespace yorune::KeyEditSearch {

/// Key sequences to one optional score each, in the same order, in one call.
using LanguageModel = FunctionRef<std::vector<std::optional<double>>(std::span<const std::string>)>;

/// Every reading one edit of the keys at or after key position `from` reaches (one key added,
/// removed, replaced, or two neighbours swapped, each also with its nasal variants), with the
/// cheapest edit that reaches it, the first found among equals. The typed reading itself is never
/// a result; a reading pronounced like it costs at most `costs.samePronunciation`. The order of
/// the result carries no meaning.
std::vector<Edit> edits(std::string_view of, std::int64_t from, const Costs& costs,
                        const std::shared_ptr<const RomajiTable>& table);

/// Plausibility of the changed part of `candidate` and up to `window` unchanged characters each
/// side, less that of the same stretch of `typed`; 0 for equal texts. A negative window takes as
/// many characters off each end of the changed part of each text instead, leaving it empty where
/// the ends meet; a window beyond the texts' length takes them whole.
double localGain(std::string_view candidate, std::string_view typed, std::int64_t window,
                 Plausibility plausibility);

/// `localGain` of each candidate over the same typed reading, which is measured once.
std::vector<double> localGains(std::span<const std::string_view> candidates, std::string_view typed,
                               std::int64_t window, Plausibility plausibility);

/// The `limit` most promising edits (default costs, standard table) by local gain over the typed
/// reading less cost, highest first, then by keys; none when the keys type nothing. A negative
/// limit gives none.
std::vector<Edit> rankedEdits(std::string_view of, std::int64_t from, std::int64_t limit,
                              Plausibility plausibility);

/// The unchanged reading (when the model scores the typed keys), then each ranked edit the model
/// scores, in rank order, with its cost scaled by `costScale` and subtracted from the score.
/// Readings are katakana. The model is called once, with the typed keys first; it is not called
/// when the keys type nothing.
std::vector<ReadingCorrection> scoredCorrections(std::string_view of, std::span<const Edit> ranked,
                                                 double costScale, LanguageModel languageModel);

/// `scoredCorrections` of `rankedEdits` with the same arguments.
std::vector<ReadingCorrection> corrections(std::string_view of, std::int64_t from,
                                           std::int64_t limit, double costScale,
                                           Plausibility plausibility, LanguageModel languageModel);

/// The corrections with `plausibilityGain` set to the plausibility of each reading (in
/// hiragana) less that of the typed keys' reading; unchanged when the keys type nothing.
std::vector<ReadingCorrection> withPlausibility(std::vector<ReadingCorrection> corrections,
                                                std::string_view typedKeys,
                                                Plausibility plausibility);

/// The first key position worth searching again after `previous` grew into `keys`: the keys they
/// share less the overlap, at least 0; 0 when there is no previous or the keys do not extend it.
std::int64_t searchStart(std::string_view keys, std::optional<std::string_view> previous);

/// One correction per key sequence (a later one replaces a kept one only with a strictly higher
/// score), best score first, then by keys.
std::vector<ReadingCorrection> merge(
    std::initializer_list<std::span<const ReadingCorrection>> lists);
std::vector<ReadingCorrection> merge(std::span<const std::vector<ReadingCorrection>> lists);

namespace detail {

/// `pronunciation(reading) == typedPronunciation` for a reading of the byte length of `typed`,
/// whose pronunciation that is (both in NFC), folding only the stretch where the two differ.
bool soundsLike(std::string_view reading, std::string_view typed,
                std::string_view typedPronunciation);

/// `edits` and `corrections` with every candidate typed into a fresh composition, instead of
/// continuing from the state of the keys it shares with the typed ones. The results are the same;
/// kept to check that and to measure what the reuse saves.
std::vector<Edit> editsTypingAfresh(std::string_view of, std::int64_t from, const Costs& costs,
                                    const std::shared_ptr<const RomajiTable>& table);
std::vector<ReadingCorrection> correctionsTypingAfresh(std::string_view of, std::int64_t from,
                                                       std::int64_t limit, double costScale,
                                                       Plausibility plausibility,
                                                       LanguageModel languageModel);

}  // namespace detail

}  // namespace yorune::KeyEditSearch
