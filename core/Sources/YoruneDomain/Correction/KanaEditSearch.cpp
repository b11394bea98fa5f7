/*
 * Finds readings one kana edit away from a given one, within given ranges, and turns the best into
 * scored corrections. edits tries replacements, deletions, swaps and insertions and keeps the
 * cheapest way to each distinct reading. rankedEdits orders these by local plausibility gain less
 * cost and accepts, up to a limit, those that have romaji keys and whose changed part gets
 * converted. scoredCorrections then has the language model judge the accepted keys. The kana table
 * behind the search is built on first use and shared by later calls.
 */
#include "YoruneDomain/Correction/KanaEditSearch.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "YoruneDomain/Correction/EditDistance.h"
#include "YoruneDomain/Correction/KanaPhonetics.h"
#include "YoruneDomain/Correction/KeyEditSearchReadings.h"
#include "YoruneDomain/Romaji/KanaRomanizer.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/NumberFormat.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// The unchanged characters each side of the change that the ranking's local gain looks at.
constexpr std::int64_t kRankingWindow = 3;

// Special mora that have a spelling are tried at each gap searched, whatever stands beside it;
// other kana need a neighbour with a similar spelling.
bool isSpecialMora(std::string_view kana) {
  return std::find(KanaEditSearch::specialMora.begin(), KanaEditSearch::specialMora.end(), kana) !=
         KanaEditSearch::specialMora.end();
}

// What the search asks of every kana that can stand alone, worked out once: its spelling, the
// kana that may replace it with their phonetic distance, and the kana whose spelling lies within
// one key of it (which may be inserted beside it).
class KanaTable {
 public:
  // The table compares each kana with each other one, which is too much work to repeat per search.
  // A function-local static is built once, even when threads race to the first call, and is only
  // read afterwards.
  static const KanaTable& shared() {
    static const KanaTable table;
    return table;
  }

  // An entry is an index into this list, and the vectors below run parallel to it.
  const std::vector<std::string>& kana() const { return KanaRomanizer::singleKana(); }
  const std::optional<std::string>& spelling(std::size_t entry) const { return spellings_[entry]; }
  bool isSpecial(std::size_t entry) const { return special_[entry]; }

  // The first entry of the character; none for a character not in the list.
  std::optional<std::size_t> entryOf(std::string_view character) const {
    const auto found = firstEntry_.find(std::string(character));
    if (found == firstEntry_.end()) return std::nullopt;
    return found->second;
  }

  struct Replacement {
    std::size_t entry;
    double distance;
  };
  // In list order, leaving out the character's own kana and kana without a distance.
  const std::vector<Replacement>& replacements(std::size_t entry) const {
    return replacements_[entry];
  }
  // Per entry of the list: its spelling lies within one key of this entry's spelling.
  const std::vector<bool>& spelledNear(std::size_t entry) const { return spelledNear_[entry]; }

 private:
  KanaTable() {
    const std::vector<std::string>& list = kana();
    const std::size_t count = list.size();
    for (std::size_t entry = 0; entry < count; ++entry) {
      spellings_.push_back(KanaRomanizer::spelling(list[entry]));
      special_.push_back(isSpecialMora(list[entry]));
      // `emplace` leaves an existing key alone, so a kana listed twice keeps its first entry.
      firstEntry_.emplace(list[entry], entry);
    }
    replacements_.resize(count);
    spelledNear_.assign(count, std::vector<bool>(count, false));
    for (std::size_t a = 0; a < count; ++a) {
      for (std::size_t b = 0; b < count; ++b) {
        // Comparing the texts rather than the indices also leaves out a second listing of the same
        // kana.
        if (list[b] != list[a]) {
          if (const std::optional<double> d = KanaPhonetics::distance(list[a], list[b])) {
            replacements_[a].push_back({b, *d});
          }
        }
        // A spelling is at distance 0 from itself, so a spelled kana counts as near itself and a
        // dropped repeat can be put back. "ka" is also near "sa" and "a", one key away, but not
        // near "shi".
        if (spellings_[a] && spellings_[b] &&
            EditDistance::damerauLevenshtein(*spellings_[a], *spellings_[b]) <= 1) {
          spelledNear_[a][b] = true;
        }
      }
    }
  }

  std::vector<std::optional<std::string>> spellings_;
  std::vector<bool> special_;
  std::unordered_map<std::string, std::size_t> firstEntry_;
  std::vector<std::vector<Replacement>> replacements_;
  std::vector<std::vector<bool>> spelledNear_;
};

}  // namespace

bool KanaEditSearch::Edit::operator==(const Edit& other) const {
  return text::canonicallyEqual(reading, other.reading) && cost == other.cost &&
         changed == other.changed;
}

bool KanaEditSearch::RankedEdit::operator==(const RankedEdit& other) const {
  return edit == other.edit && text::canonicallyEqual(keys, other.keys);
}

std::ostream& KanaEditSearch::operator<<(std::ostream& out, const Edit& edit) {
  return out << "Edit(readingLength: " << text::characterCount(edit.reading)
             << ", cost: " << swiftDescription(edit.cost) << ", changed: " << edit.changed << ")";
}

std::ostream& KanaEditSearch::operator<<(std::ostream& out, const RankedEdit& edit) {
  return out << "RankedEdit(" << edit.edit << ", keysLength: " << text::characterCount(edit.keys)
             << ")";
}

std::vector<KanaEditSearch::Edit> KanaEditSearch::edits(std::string_view of,
                                                        std::span<const PositionRange> in,
                                                        const Costs& costs) {
  const KanaTable& table = KanaTable::shared();
  const std::vector<std::string>& kana = table.kana();
  // The characters and byte offsets below point into this string, so it must stay unchanged until
  // the search ends.
  const std::string reading = text::nfc(of);
  const std::vector<std::string_view> k = text::characters(reading);
  const auto n = static_cast<std::int64_t>(k.size());
  // Byte offset of each character, and the end: an edit copies the bytes around its change.
  std::vector<std::size_t> offsets;
  offsets.reserve(k.size() + 1);
  for (const std::string_view character : k) {
    offsets.push_back(static_cast<std::size_t>(character.data() - reading.data()));
  }
  offsets.push_back(reading.size());
  const std::string sound = KeyEditSearch::pronunciation(reading);
  // Each character's entry in the kana list, when it is a kana with a romaji spelling: only those
  // are edited, and every such kana is in the list.
  std::vector<std::optional<std::size_t>> entries;
  entries.reserve(k.size());
  for (const std::string_view character : k) {
    const std::optional<std::size_t> entry = table.entryOf(character);
    entries.push_back(entry && table.spelling(*entry) ? entry : std::nullopt);
  }

  std::vector<Edit> results;
  // Each position of a range reaches some dozens of readings: grow the index once, not stepwise.
  std::int64_t searched = 0;
  for (const PositionRange& range : in) {
    searched += std::max<std::int64_t>(
        0, std::min(range.upperBound, n) - std::max<std::int64_t>(range.lowerBound, 0));
  }
  // Only a guess at the size, held between 64 and 4160: three searched positions give 64 * 3 + 64
  // = 256. Overlapping ranges are counted twice, which costs some room but changes no result.
  const auto expected = static_cast<std::size_t>(64 * std::min<std::int64_t>(searched, 64) + 64);
  // Readings are in NFC here, so byte equality is canonical equivalence.
  KeyEditSearch::detail::ReadingIndex byReading(expected);
  results.reserve(expected);
  // The index is handed positions in `results` and compares texts through this callback, so
  // growing `results` does not disturb it.
  const auto hasReading = [&](std::size_t index, std::string_view text) {
    return results[index].reading == text;
  };
  // One buffer serves all attempts, and its text is copied only when an edit is stored.
  std::string made;
  // Tries the reading with characters [from, to) replaced by `middle`.
  const auto tryEdit = [&](std::int64_t from, std::int64_t to,
                           std::initializer_list<std::string_view> middle, double cost,
                           PositionRange changed) {
    made.assign(reading, 0, offsets[static_cast<std::size_t>(from)]);
    for (const std::string_view part : middle) made += part;
    made.append(reading, offsets[static_cast<std::size_t>(to)]);
    // Swapping two equal kana gives the reading back, which is no edit.
    if (made == reading) return;
    // The fold keeps each scalar's UTF-8 length, so only readings of the same byte length can
    // sound alike.
    if (cost > costs.samePronunciation && made.size() == reading.size() &&
        KeyEditSearch::detail::soundsLike(made, reading, sound)) {
      cost = costs.samePronunciation;
    }
    // The size passed in is the position a new reading will take, so the `push_back` must follow
    // directly, before anything else is added. A reading already known is overwritten in place
    // only by a cheaper edit; on equal cost the first one found keeps its changed range.
    const std::size_t found = byReading.findOrAdd(made, results.size(), hasReading);
    if (found == results.size()) {
      results.push_back({made, cost, changed});
    } else if (results[found].cost > cost) {
      results[found] = {made, cost, changed};
    }
  };

  for (const PositionRange& range : in) {
    const std::int64_t lo = std::max<std::int64_t>(range.lowerBound, 0);
    const std::int64_t hi = std::min(range.upperBound, n);
    // Without this an empty range would still reach the insertion loop, which runs up to and
    // including `hi`. An empty reading gives no edits for the same reason.
    if (lo >= hi) continue;
    for (std::int64_t q = lo; q < hi; ++q) {
      const std::string_view c = k[static_cast<std::size_t>(q)];
      const std::optional<std::size_t> entry = entries[static_cast<std::size_t>(q)];
      if (!entry) continue;
      for (const KanaTable::Replacement& replacement : table.replacements(*entry)) {
        // Replacements are in list order, not sorted by distance, so a distant one is skipped
        // rather than ending the loop.
        if (replacement.distance > costs.maximumPhoneticDistance) continue;
        tryEdit(q, q + 1, {kana[replacement.entry]},
                replacement.distance * costs.substitutionPerDifference, {q, q + 1});
      }
      // Deleting the only character would leave an empty reading. Since the deleted kana has no
      // position of its own in the new reading, the change is given as the kana that now meet:
      // with 5 characters, deleting position 2 gives {1, 3}, and deleting position 0 gives {0, 1}.
      if (n > 1) {
        tryEdit(q, q + 1, {}, costs.deletion,
                {std::max<std::int64_t>(q - 1, 0), std::min(q + 1, n - 1)});
      }
      // Both swapped characters must lie in the range, so its last position starts no swap.
      if (q + 1 < hi) {
        tryEdit(q, q + 2, {k[static_cast<std::size_t>(q + 1)], c}, costs.transposition, {q, q + 2});
      }
    }
    std::vector<bool> near(kana.size(), false);
    // There is one more gap than there are characters: a range of {1, 3} has the gaps 1, 2 and 3.
    // The neighbours are bounded only by the reading, so a kana just outside the range can still
    // suggest an insertion at its edge.
    for (std::int64_t g = lo; g <= hi; ++g) {
      std::fill(near.begin(), near.end(), false);
      for (const std::int64_t neighbor : {g - 1, g}) {
        if (neighbor < 0 || neighbor >= n) continue;
        const std::optional<std::size_t> entry = entries[static_cast<std::size_t>(neighbor)];
        if (!entry) continue;
        const std::vector<bool>& spelledNear = table.spelledNear(*entry);
        for (std::size_t i = 0; i < near.size(); ++i) near[i] = near[i] || spelledNear[i];
      }
      for (std::size_t i = 0; i < kana.size(); ++i) {
        if (!table.spelling(i) || !(table.isSpecial(i) || near[i])) continue;
        // Equal ends replace nothing, so the kana goes in before character `g` and takes that
        // position in the new reading.
        tryEdit(g, g, {kana[i]}, costs.insertion, {g, g + 1});
      }
    }
  }
  return results;
}

std::vector<KanaEditSearch::RankedEdit> KanaEditSearch::rankedEdits(
    std::string_view of, std::span<const PositionRange> in, std::int64_t limit,
    KeyEditSearch::Plausibility plausibility, Unconverted unconverted) {
  if (in.empty() || limit <= 0) return {};
  std::vector<Edit> found = edits(of, in, Costs());
  struct Ranked {
    double local;
    std::size_t index;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(found.size());
  std::vector<std::string_view> readings;
  readings.reserve(found.size());
  // These views point into `found`, which must stay untouched until the gains are worked out; its
  // texts are moved away only in the last loop.
  for (const Edit& edit : found) readings.push_back(edit.reading);
  const std::vector<double> gains =
      KeyEditSearch::localGains(readings, of, kRankingWindow, plausibility);
  for (std::size_t index = 0; index < found.size(); ++index) {
    // A gain of 2.0 at cost 0.5 ranks at 1.5, ahead of a gain of 1.8 at cost 0.6, which ranks at
    // 1.2.
    ranked.push_back({gains[index] - found[index].cost, index});
  }
  // Readings are unique among the edits, so the order is total.
  std::sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
    if (a.local != b.local) return a.local > b.local;
    return found[a.index].reading < found[b.index].reading;
  });

  std::vector<RankedEdit> accepted;
  for (const Ranked& entry : ranked) {
    // The limit counts accepted edits, so a rejected one gives its place to the next in rank.
    // Testing here also stops the conversion callback from being asked about more readings than
    // needed.
    if (static_cast<std::int64_t>(accepted.size()) >= limit) break;
    Edit& edit = found[entry.index];
    std::optional<std::string> keys = KanaRomanizer::keys(edit.reading);
    if (!keys) continue;
    const std::vector<PositionRange> left = unconverted(edit.reading);
    // Both ranges are positions in the edited reading. Only an unconverted part that touches the
    // change rules the edit out; one elsewhere does not count against it.
    if (std::any_of(left.begin(), left.end(),
                    [&](const PositionRange& range) { return range.overlaps(edit.changed); })) {
      continue;
    }
    accepted.push_back({std::move(edit), std::move(*keys)});
  }
  return accepted;
}

std::vector<ReadingCorrection> KanaEditSearch::scoredCorrections(
    std::span<const RankedEdit> ranked, double costScale,
    KeyEditSearch::LanguageModel languageModel) {
  if (ranked.empty()) return {};
  std::vector<std::string> keys;
  keys.reserve(ranked.size());
  for (const RankedEdit& edit : ranked) keys.push_back(edit.keys);
  // The model gets all keys in one call and answers by position. An edit without a score, or past
  // the end of a shorter answer, is left out.
  const std::vector<std::optional<double>> scores = languageModel(keys);
  std::vector<ReadingCorrection> result;
  for (std::size_t index = 0; index < ranked.size() && index < scores.size(); ++index) {
    if (!scores[index]) continue;
    // A model score of -12 with an edit cost of 2 and a scale of 1.5 gives a cost of 3 and a final
    // score of -15. The results stay in ranking order and are not sorted by this score.
    const double cost = ranked[index].edit.cost * costScale;
    result.push_back({.keys = ranked[index].keys,
                      .reading = KanaWidth::katakana(ranked[index].edit.reading),
                      .score = *scores[index] - cost,
                      .cost = cost,
                      .isReadingEdit = true});
  }
  return result;
}

// The ranking runs first, so the language model sees at most `limit` readings instead of all the
// edits found.
std::vector<ReadingCorrection> KanaEditSearch::corrections(
    std::string_view of, std::span<const PositionRange> in, std::int64_t limit, double costScale,
    KeyEditSearch::Plausibility plausibility, Unconverted unconverted,
    KeyEditSearch::LanguageModel languageModel) {
  return scoredCorrections(rankedEdits(of, in, limit, plausibility, unconverted), costScale,
                           languageModel);
}

}  // namespace yorune
