#pragma once

// The kana-edit search: which single change to the kana reading itself (a kana replaced by one
// that sounds close, a kana left out or added, two kana swapped) makes a more plausible reading.

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Correction/KeyEditSearch.h"
#include "YoruneDomain/Correction/ReadingCorrection.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Support/PositionRange.h"

namespace yorune::KanaEditSearch {

/// What each kind of edit costs; the first five defaults are `DefaultSettings::kanaEditCosts`.
struct Costs {
  /// Cost per unit of phonetic distance when one kana replaces another.
  double substitutionPerDifference = DefaultSettings::kanaEditCosts.substitutionPerDifference;
  /// The largest phonetic distance a substitution may have.
  double maximumPhoneticDistance = DefaultSettings::kanaEditCosts.maximumPhoneticDistance;
  double insertion = DefaultSettings::kanaEditCosts.insertion;
  double deletion = DefaultSettings::kanaEditCosts.deletion;
  double transposition = DefaultSettings::kanaEditCosts.transposition;
  /// The most an edit whose reading sounds like the searched one costs.
  double samePronunciation = 0.5;

  bool operator==(const Costs&) const = default;
};

/// One edited reading, its unscaled cost, and where in it the change lies.
struct Edit {
  std::string reading;
  double cost = 0.0;
  PositionRange changed;

  /// All three fields; the reading under canonical equivalence.
  bool operator==(const Edit& other) const;
};

/// An edit with keys that type its reading.
struct RankedEdit {
  Edit edit;
  std::string keys;

  bool operator==(const RankedEdit& other) const;
};

std::ostream& operator<<(std::ostream& out, const Edit& edit);
std::ostream& operator<<(std::ostream& out, const RankedEdit& edit);

/// The kana that may be inserted anywhere: "っ", "ん" and "ー".
inline constexpr std::array<std::string_view, 3> specialMora = {"っ", "ん", "ー"};

/// The stretches of an edited reading that the conversion engine leaves unconverted.
using Unconverted = FunctionRef<std::vector<PositionRange>(std::string_view)>;

/// Every reading one edit inside `in` (ranges clipped to the reading; an empty one yields
/// nothing) reaches, with its cheapest edit, the first found among equals: per range, position by
/// position a kana with a romaji spelling replaced by one within the phonetic ceiling, deleted
/// (not the only one), or swapped with the next inside the range; then at every gap a special
/// mora, or a kana spelt within one key of a neighbour's spelling, inserted. The searched reading
/// itself is never a result; a reading pronounced like it costs at most `samePronunciation`.
std::vector<Edit> edits(std::string_view of, std::span<const PositionRange> in, const Costs& costs);

/// The `limit` best edits (default costs) by local gain over the reading less cost, then by
/// reading, that have keys and whose change the engine converts. With no ranges or a limit of 0
/// (or less) none, and neither keys nor `unconverted` are asked for.
std::vector<RankedEdit> rankedEdits(std::string_view of, std::span<const PositionRange> in,
                                    std::int64_t limit, KeyEditSearch::Plausibility plausibility,
                                    Unconverted unconverted);

/// Each ranked edit the model scores, in order, as a reading edit in katakana with its cost scaled
/// by `costScale` and subtracted from the score. The model is called once with the keys of every
/// edit, and not at all when there are none.
std::vector<ReadingCorrection> scoredCorrections(std::span<const RankedEdit> ranked,
                                                 double costScale,
                                                 KeyEditSearch::LanguageModel languageModel);

/// `scoredCorrections` of `rankedEdits` with the same arguments.
std::vector<ReadingCorrection> corrections(std::string_view of, std::span<const PositionRange> in,
                                           std::int64_t limit, double costScale,
                                           KeyEditSearch::Plausibility plausibility,
                                           Unconverted unconverted,
                                           KeyEditSearch::LanguageModel languageModel);

}  // namespace yorune::KanaEditSearch
