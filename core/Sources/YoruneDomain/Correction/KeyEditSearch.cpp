#include "YoruneDomain/Correction/KeyEditSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/NumberFormat.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// What a plausibility score that is infinite or not a number counts as.
constexpr double kUnscoredPlausibility = -60.0;
// The unchanged characters each side of the change that the ranking's local gain looks at.
constexpr std::int64_t kRankingWindow = 3;

double finitePlausibility(double score) {
  return std::isfinite(score) ? score : kUnscoredPlausibility;
}

// MARK: Key adjacency

// Physical QWERTY rows with their stagger; a key's column is the row's offset plus its index.
constexpr std::array<std::string_view, 4> kKeyRows = {"1234567890-", "qwertyuiop", "asdfghjkl",
                                                      "zxcvbnm"};
constexpr std::array<double, 4> kKeyRowOffsets = {0.0, 0.5, 0.75, 1.25};

struct KeyPositions {
  std::array<int, 128> row{};
  std::array<double, 128> column{};
};

constexpr KeyPositions makeKeyPositions() {
  KeyPositions positions;
  for (int& row : positions.row) row = -1;
  for (std::size_t row = 0; row < kKeyRows.size(); ++row) {
    for (std::size_t index = 0; index < kKeyRows[row].size(); ++index) {
      const auto key = static_cast<unsigned char>(kKeyRows[row][index]);
      positions.row[key] = static_cast<int>(row);
      positions.column[key] = kKeyRowOffsets[row] + static_cast<double>(index);
    }
  }
  return positions;
}

constexpr KeyPositions kKeyPositions = makeKeyPositions();

// The table index of a one-byte key on a row, or -1.
int keyIndex(std::string_view character) {
  if (character.size() != 1) return -1;
  const auto byte = static_cast<unsigned char>(character[0]);
  if (byte >= 128 || kKeyPositions.row[byte] < 0) return -1;
  return byte;
}

// MARK: Pronunciation fold

constexpr std::string_view kORow = "おこそとのほもよろごぞどぼぽょ";
constexpr std::string_view kERow = "えけせてねへめれげぜでべぺ";

// True when `character` is one of the three-byte kana of `set`.
bool inKanaSet(std::string_view set, std::string_view character) {
  if (character.size() != 3) return false;
  for (std::size_t offset = 0; offset < set.size(); offset += 3) {
    if (set.substr(offset, 3) == character) return true;
  }
  return false;
}

std::string_view foldedKana(std::string_view character) {
  if (character == "ぢ") return "じ";
  if (character == "づ") return "ず";
  if (character == "を") return "お";
  if (character == "は") return "わ";
  if (character == "へ") return "え";
  return character;
}

// MARK: Readings

bool isASCIILetterByte(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// The raw reading as a reading: none when empty or when a character is a lone ASCII letter.
std::optional<std::string> readingFromRaw(std::string raw) {
  if (raw.empty()) return std::nullopt;
  if (std::none_of(raw.begin(), raw.end(), isASCIILetterByte)) return raw;
  for (const std::string_view character : text::Characters(raw)) {
    if (character.size() == 1 && isASCIILetterByte(character[0])) return std::nullopt;
  }
  return raw;
}

// MARK: Syllabic n

bool isN(std::string_view character) { return character == "n"; }

// Calls `visit(index)` for every position where a nasal variant inserts its extra "n".
template <class Visit>
void forEachNasalVariant(std::span<const std::string_view> keys, Visit&& visit) {
  if (keys.size() < 3) return;
  for (std::size_t b = 0; b + 2 < keys.size(); ++b) {
    if (isN(keys[b]) && isN(keys[b + 1]) && KeyEditSearch::isVowel(keys[b + 2]) &&
        (b == 0 || !isN(keys[b - 1]))) {
      visit(b + 1);
    }
  }
}

void join(std::span<const std::string_view> keys, std::string& into) {
  into.clear();
  for (const std::string_view key : keys) into += key;
}

// MARK: Candidate readings

// Types candidate key sequences. When every typed key is one ASCII byte, a candidate continues
// from the buffer state of the longest prefix it shares with the typed keys (or with one of their
// nasal variants, which most candidates repeat), so only the keys after the edit are typed again.
// Otherwise, and when asked to, each candidate is typed afresh.
class CandidateTyping {
 public:
  CandidateTyping(std::span<const std::string_view> keys,
                  const std::shared_ptr<const RomajiTable>& table, bool reusesPrefixes)
      : table_(table) {
    const bool ascii = std::all_of(keys.begin(), keys.end(), [](std::string_view key) {
      return key.size() == 1 && static_cast<unsigned char>(key[0]) < 128;
    });
    if (!reusesPrefixes || !ascii) return;
    std::string joined;
    join(keys, joined);
    addBase(joined);
    forEachNasalVariant(keys, [&](std::size_t at) {
      std::string variant = joined;
      variant.insert(at, "n");
      addBase(variant);
    });
  }

  std::string rawReading(const std::string& candidate) const {
    if (bases_.empty()) return typedReading(candidate, table_);
    std::size_t bestBase = 0;
    std::size_t bestLength = 0;
    for (std::size_t index = 0; index < bases_.size(); ++index) {
      const std::string& keys = bases_[index].keys;
      const std::size_t limit = std::min(keys.size(), candidate.size());
      std::size_t length = 0;
      while (length < limit && keys[length] == candidate[length]) ++length;
      if (length > bestLength) {
        bestLength = length;
        bestBase = index;
      }
    }
    return typedReading(bases_[bestBase].states[bestLength],
                        std::string_view(candidate).substr(bestLength));
  }

 private:
  struct Base {
    std::string keys;
    // states[k] is the buffer after the first k keys.
    std::vector<Composition> states;
  };

  void addBase(std::string keys) {
    Base base{std::move(keys), {}};
    base.states.reserve(base.keys.size() + 1);
    Composition state(table_, SymbolSequenceSet::standard());
    base.states.push_back(state);
    for (std::size_t index = 0; index < base.keys.size(); ++index) {
      state.insertRomaji(std::string_view(base.keys).substr(index, 1));
      base.states.push_back(state);
    }
    bases_.push_back(std::move(base));
  }

  std::shared_ptr<const RomajiTable> table_;
  std::vector<Base> bases_;
};

std::vector<KeyEditSearch::Edit> enumerateEdits(std::string_view keys, std::int64_t from,
                                                const KeyEditSearch::Costs& costs,
                                                const std::shared_ptr<const RomajiTable>& table,
                                                bool reusesPrefixes) {
  using KeyEditSearch::isNeighbor;
  using KeyEditSearch::isVowel;
  const std::vector<std::string_view> typedKeys = text::characters(keys);
  const std::size_t count = typedKeys.size();
  const CandidateTyping typing(typedKeys, table, reusesPrefixes);

  const std::optional<std::string> typed = KeyEditSearch::reading(keys, table);
  const std::optional<std::string> typedPronunciation =
      typed ? std::optional<std::string>(KeyEditSearch::pronunciation(*typed)) : std::nullopt;

  std::vector<KeyEditSearch::Edit> results;
  std::unordered_map<std::string, std::size_t, text::CanonicalHash, text::CanonicalEqual> byReading;
  std::string joined;
  std::vector<std::string_view> candidate;
  std::vector<std::string_view> variant;

  const auto tryKeys = [&](std::span<const std::string_view> keysTried, double cost) {
    join(keysTried, joined);
    std::optional<std::string> reading = readingFromRaw(typing.rawReading(joined));
    if (!reading) return;
    if (typed && text::canonicallyEqual(*reading, *typed)) return;
    if (typedPronunciation && KeyEditSearch::pronunciation(*reading) == *typedPronunciation) {
      cost = std::min(costs.samePronunciation, cost);
    }
    const auto found = byReading.find(*reading);
    if (found == byReading.end()) {
      byReading.emplace(*reading, results.size());
      results.push_back({joined, std::move(*reading), cost});
    } else if (results[found->second].cost > cost) {
      results[found->second] = {joined, std::move(*reading), cost};
    }
  };
  const auto tryCandidate = [&](double cost) {
    tryKeys(candidate, cost);
    forEachNasalVariant(candidate, [&](std::size_t at) {
      variant.assign(candidate.begin(), candidate.end());
      variant.insert(variant.begin() + static_cast<std::ptrdiff_t>(at), "n");
      tryKeys(variant, cost);
    });
  };

  const auto begin = typedKeys.begin();
  const std::size_t start =
      static_cast<std::size_t>(std::clamp<std::int64_t>(from, 0, static_cast<std::int64_t>(count)));
  for (std::size_t i = start; i <= count; ++i) {
    const auto at = begin + static_cast<std::ptrdiff_t>(i);
    const std::optional<std::string_view> previous =
        i > 0 ? std::optional<std::string_view>(typedKeys[i - 1]) : std::nullopt;
    const std::optional<std::string_view> current =
        i < count ? std::optional<std::string_view>(typedKeys[i]) : std::nullopt;
    const std::optional<std::string_view> next =
        i + 1 < count ? std::optional<std::string_view>(typedKeys[i + 1]) : std::nullopt;

    // A key left out: insert it.
    for (std::size_t letter = 0; letter < KeyEditSearch::alphabet.size(); ++letter) {
      const std::string_view key = KeyEditSearch::alphabet.substr(letter, 1);
      candidate.assign(begin, at);
      candidate.push_back(key);
      candidate.insert(candidate.end(), at, typedKeys.end());
      double cost = costs.omission;
      if (KeyEditSearch::isNasalSpelling(key, static_cast<std::int64_t>(i), typedKeys)) {
        cost = costs.nasalSpelling;
      } else if (isVowel(key) || key == previous || key == current ||
                 (isN(key) && previous && isVowel(*previous) && current && !isVowel(*current) &&
                  *current != "y" && !isN(*current))) {
        cost = costs.easyOmission;
      }
      tryCandidate(cost);
    }
    if (!current) continue;

    // A key too many: delete it.
    {
      candidate.assign(begin, at);
      candidate.insert(candidate.end(), at + 1, typedKeys.end());
      const bool easy = current == previous || isVowel(*current) ||
                        (previous && *previous != *current && isNeighbor(*current, *previous)) ||
                        (next && *next != *current && isNeighbor(*current, *next));
      tryCandidate(easy ? costs.easyInsertion : costs.insertion);
    }

    // The wrong key: replace it.
    for (std::size_t letter = 0; letter < KeyEditSearch::alphabet.size(); ++letter) {
      const std::string_view key = KeyEditSearch::alphabet.substr(letter, 1);
      if (key == *current) continue;
      candidate.assign(typedKeys.begin(), typedKeys.end());
      candidate[i] = key;
      const bool near = isNeighbor(key, *current) || (isVowel(key) && isVowel(*current));
      tryCandidate(near ? costs.neighborSubstitution : costs.substitution);
    }

    // Two keys swapped.
    if (next && *next != *current) {
      candidate.assign(typedKeys.begin(), typedKeys.end());
      std::swap(candidate[i], candidate[i + 1]);
      tryCandidate(costs.transposition);
    }
  }
  return results;
}

std::vector<KeyEditSearch::Edit> rank(std::vector<KeyEditSearch::Edit> edits, std::string_view raw,
                                      std::int64_t limit,
                                      KeyEditSearch::Plausibility plausibility) {
  struct Ranked {
    double local;
    std::size_t index;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(edits.size());
  for (std::size_t index = 0; index < edits.size(); ++index) {
    const double gain =
        KeyEditSearch::localGain(edits[index].reading, raw, kRankingWindow, plausibility);
    ranked.push_back({gain - edits[index].cost, index});
  }
  const std::size_t kept =
      std::min(edits.size(), static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
  // Keys are unique among the edits, so the order is total and a partial sort gives the same
  // first `kept` as a stable sort would.
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                    ranked.end(), [&](const Ranked& a, const Ranked& b) {
                      if (a.local != b.local) return a.local > b.local;
                      return text::canonicalCompare(edits[a.index].keys, edits[b.index].keys) < 0;
                    });
  std::vector<KeyEditSearch::Edit> result;
  result.reserve(kept);
  for (std::size_t position = 0; position < kept; ++position) {
    result.push_back(std::move(edits[ranked[position].index]));
  }
  return result;
}

std::vector<KeyEditSearch::Edit> rankedEditsOf(std::string_view keys, std::int64_t from,
                                               std::int64_t limit,
                                               KeyEditSearch::Plausibility plausibility,
                                               bool reusesPrefixes) {
  const std::string raw = KeyEditSearch::rawReading(keys, RomajiTable::standard());
  if (raw.empty()) return {};
  return rank(
      enumerateEdits(keys, from, KeyEditSearch::Costs(), RomajiTable::standard(), reusesPrefixes),
      raw, limit, plausibility);
}

}  // namespace

bool KeyEditSearch::Edit::operator==(const Edit& other) const {
  return text::canonicallyEqual(keys, other.keys) &&
         text::canonicallyEqual(reading, other.reading) && cost == other.cost;
}

std::ostream& KeyEditSearch::operator<<(std::ostream& out, const Edit& edit) {
  return out << "Edit(keysLength: " << text::characterCount(edit.keys)
             << ", readingLength: " << text::characterCount(edit.reading)
             << ", cost: " << swiftDescription(edit.cost) << ")";
}

bool KeyEditSearch::isVowel(std::string_view character) {
  return character.size() == 1 && vowels.find(character[0]) != std::string_view::npos;
}

bool KeyEditSearch::isNeighbor(std::string_view a, std::string_view b) {
  const int first = keyIndex(a);
  const int second = keyIndex(b);
  if (first < 0 || second < 0) return false;
  const auto f = static_cast<std::size_t>(first);
  const auto s = static_cast<std::size_t>(second);
  return std::abs(kKeyPositions.row[f] - kKeyPositions.row[s]) <= 1 &&
         std::abs(kKeyPositions.column[f] - kKeyPositions.column[s]) <= 1.0;
}

std::string KeyEditSearch::rawReading(std::string_view of,
                                      const std::shared_ptr<const RomajiTable>& table) {
  return typedReading(of, table);
}

std::optional<std::string> KeyEditSearch::reading(std::string_view of,
                                                  const std::shared_ptr<const RomajiTable>& table) {
  return readingFromRaw(rawReading(of, table));
}

std::string KeyEditSearch::pronunciation(std::string_view of) {
  const std::string normalized = text::isNFC(of) ? std::string(of) : text::nfc(of);
  std::string result;
  result.reserve(normalized.size());
  std::size_t lastOffset = 0;
  for (const std::string_view character : text::Characters(normalized)) {
    std::string_view mapped = foldedKana(character);
    if (!result.empty()) {
      const std::string_view last = std::string_view(result).substr(lastOffset);
      if (mapped == "う" && inKanaSet(kORow, last)) {
        mapped = "お";
      } else if (mapped == "い" && inKanaSet(kERow, last)) {
        mapped = "え";
      }
    }
    lastOffset = result.size();
    result += mapped;
  }
  return result;
}

std::vector<std::vector<std::string>> KeyEditSearch::nasalVariants(
    std::span<const std::string_view> of) {
  std::vector<std::vector<std::string>> variants;
  forEachNasalVariant(of, [&](std::size_t at) {
    std::vector<std::string> variant(of.begin(), of.end());
    variant.insert(variant.begin() + static_cast<std::ptrdiff_t>(at), "n");
    variants.push_back(std::move(variant));
  });
  return variants;
}

bool KeyEditSearch::isNasalSpelling(std::string_view inserting, std::int64_t at,
                                    std::span<const std::string_view> in) {
  const auto count = static_cast<std::int64_t>(in.size());
  if (!isN(inserting) || at <= 0 || at >= count) return false;
  const auto i = static_cast<std::size_t>(at);
  if (!isN(in[i - 1])) return false;
  if (!isVowel(in[i]) && in[i] != "y" && !isN(in[i])) return false;
  return i < 2 || !isN(in[i - 2]);
}

std::vector<KeyEditSearch::Edit> KeyEditSearch::edits(
    std::string_view of, std::int64_t from, const Costs& costs,
    const std::shared_ptr<const RomajiTable>& table) {
  return enumerateEdits(of, from, costs, table, /*reusesPrefixes=*/true);
}

double KeyEditSearch::localGain(std::string_view candidate, std::string_view typed,
                                std::int64_t window, Plausibility plausibility) {
  const std::string c = text::isNFC(candidate) ? std::string(candidate) : text::nfc(candidate);
  const std::string o = text::isNFC(typed) ? std::string(typed) : text::nfc(typed);
  const std::vector<std::size_t> cBounds = text::characterBoundaries(c);
  const std::vector<std::size_t> oBounds = text::characterBoundaries(o);
  const std::int64_t cCount = static_cast<std::int64_t>(cBounds.size()) - 1;
  const std::int64_t oCount = static_cast<std::int64_t>(oBounds.size()) - 1;
  const auto characterAt = [](const std::string& s, const std::vector<std::size_t>& bounds,
                              std::int64_t index) {
    const auto i = static_cast<std::size_t>(index);
    return std::string_view(s).substr(bounds[i], bounds[i + 1] - bounds[i]);
  };
  const std::int64_t shorter = std::min(cCount, oCount);
  std::int64_t prefix = 0;
  while (prefix < shorter && characterAt(c, cBounds, prefix) == characterAt(o, oBounds, prefix)) {
    ++prefix;
  }
  std::int64_t suffix = 0;
  while (suffix < shorter && characterAt(c, cBounds, cCount - 1 - suffix) ==
                                 characterAt(o, oBounds, oCount - 1 - suffix)) {
    ++suffix;
  }
  suffix = std::min(suffix, shorter - prefix);
  const std::int64_t start = std::max<std::int64_t>(0, prefix - window);
  const auto windowOf = [&](const std::string& s, const std::vector<std::size_t>& bounds,
                            std::int64_t count) {
    const std::int64_t end = std::max(start, std::min(count, count - suffix + window));
    const std::int64_t from = std::min(start, count);
    const std::size_t first = bounds[static_cast<std::size_t>(from)];
    const std::size_t last = bounds[static_cast<std::size_t>(end)];
    return std::string_view(s).substr(first, last - first);
  };
  return finitePlausibility(plausibility(windowOf(c, cBounds, cCount))) -
         finitePlausibility(plausibility(windowOf(o, oBounds, oCount)));
}

std::vector<KeyEditSearch::Edit> KeyEditSearch::rankedEdits(std::string_view of, std::int64_t from,
                                                            std::int64_t limit,
                                                            Plausibility plausibility) {
  return rankedEditsOf(of, from, limit, plausibility, /*reusesPrefixes=*/true);
}

std::vector<ReadingCorrection> KeyEditSearch::scoredCorrections(std::string_view of,
                                                                std::span<const Edit> ranked,
                                                                double costScale,
                                                                LanguageModel languageModel) {
  const std::string raw = rawReading(of, RomajiTable::standard());
  if (raw.empty()) return {};
  std::vector<std::string> keys;
  keys.reserve(ranked.size() + 1);
  keys.emplace_back(of);
  for (const Edit& edit : ranked) keys.push_back(edit.keys);
  const std::vector<std::optional<double>> scores = languageModel(keys);

  std::vector<ReadingCorrection> result;
  result.reserve(ranked.size() + 1);
  if (!scores.empty() && scores[0]) {
    result.push_back({.keys = std::string(of),
                      .reading = KanaWidth::katakana(raw),
                      .score = *scores[0],
                      .cost = 0.0});
  }
  for (std::size_t index = 0; index < ranked.size() && index + 1 < scores.size(); ++index) {
    if (!scores[index + 1]) continue;
    const double cost = ranked[index].cost * costScale;
    result.push_back({.keys = ranked[index].keys,
                      .reading = KanaWidth::katakana(ranked[index].reading),
                      .score = *scores[index + 1] - cost,
                      .cost = cost});
  }
  return result;
}

std::vector<ReadingCorrection> KeyEditSearch::corrections(std::string_view of, std::int64_t from,
                                                          std::int64_t limit, double costScale,
                                                          Plausibility plausibility,
                                                          LanguageModel languageModel) {
  return scoredCorrections(of, rankedEdits(of, from, limit, plausibility), costScale,
                           languageModel);
}

std::vector<ReadingCorrection> KeyEditSearch::withPlausibility(
    std::vector<ReadingCorrection> corrections, std::string_view typedKeys,
    Plausibility plausibility) {
  const std::string raw = rawReading(typedKeys, RomajiTable::standard());
  if (raw.empty()) return corrections;
  const double base = finitePlausibility(plausibility(raw));
  for (ReadingCorrection& correction : corrections) {
    correction.plausibilityGain =
        finitePlausibility(plausibility(KanaWidth::hiragana(correction.reading))) - base;
  }
  return corrections;
}

std::int64_t KeyEditSearch::searchStart(std::string_view keys,
                                        std::optional<std::string_view> previous) {
  if (!previous || !text::hasPrefix(keys, *previous)) return 0;
  const auto shared = static_cast<std::int64_t>(text::characterCount(*previous));
  return std::max<std::int64_t>(0, shared - DefaultSettings::keyEditOverlap);
}

namespace {

template <class Lists>
std::vector<ReadingCorrection> mergeLists(const Lists& lists) {
  std::vector<ReadingCorrection> kept;
  std::unordered_map<std::string_view, std::size_t, text::CanonicalHash, text::CanonicalEqual>
      byKeys;
  for (const auto& list : lists) {
    for (const ReadingCorrection& correction : list) {
      const auto found = byKeys.find(correction.keys);
      if (found == byKeys.end()) {
        byKeys.emplace(correction.keys, kept.size());
        kept.push_back(correction);
      } else if (correction.score > kept[found->second].score) {
        kept[found->second] = correction;
      }
    }
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const ReadingCorrection& a, const ReadingCorrection& b) {
                     if (a.score != b.score) return a.score > b.score;
                     return text::canonicalCompare(a.keys, b.keys) < 0;
                   });
  return kept;
}

}  // namespace

std::vector<ReadingCorrection> KeyEditSearch::merge(
    std::initializer_list<std::span<const ReadingCorrection>> lists) {
  return mergeLists(lists);
}

std::vector<ReadingCorrection> KeyEditSearch::merge(
    std::span<const std::vector<ReadingCorrection>> lists) {
  return mergeLists(lists);
}

std::vector<KeyEditSearch::Edit> KeyEditSearch::detail::editsTypingAfresh(
    std::string_view of, std::int64_t from, const Costs& costs,
    const std::shared_ptr<const RomajiTable>& table) {
  return enumerateEdits(of, from, costs, table, /*reusesPrefixes=*/false);
}

std::vector<ReadingCorrection> KeyEditSearch::detail::correctionsTypingAfresh(
    std::string_view of, std::int64_t from, std::int64_t limit, double costScale,
    Plausibility plausibility, LanguageModel languageModel) {
  return scoredCorrections(of,
                           rankedEditsOf(of, from, limit, plausibility, /*reusesPrefixes=*/false),
                           costScale, languageModel);
}

}  // namespace yorune
