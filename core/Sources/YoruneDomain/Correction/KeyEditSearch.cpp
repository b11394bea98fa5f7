/*
 * Finds single-key changes to typed romaji that give a more plausible reading, scores them with a
 * language model and merges the scored lists. Typed keys become a raw reading, the enumeration
 * proposes edits with a gain and a cost, ranking keeps the best few, and the model's scores less
 * the scaled costs become corrections with katakana readings. An empty raw reading ends the
 * ranking and scoring paths early, before the plausibility function or the model is called. The
 * remaining functions are the measures these steps rest on: key adjacency, pronunciation folding,
 * local gain and nasal spellings. The only state kept at file level is the constant key table.
 */
#include "YoruneDomain/Correction/KeyEditSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "YoruneDomain/Correction/KeyEditSearchEnumeration.h"
#include "YoruneDomain/Correction/KeyEditSearchNormalizing.h"
#include "YoruneDomain/Correction/KeyEditSearchStore.h"
#include "YoruneDomain/Correction/KeyEditSearchTypedText.h"
#include "YoruneDomain/Correction/KeyEditSearchTyping.h"
#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/NumberFormat.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// MARK: Key adjacency

// Physical QWERTY rows with their stagger; a key's column is the row's offset plus its index.
constexpr std::array<std::string_view, 4> kKeyRows = {"1234567890-", "qwertyuiop", "asdfghjkl",
                                                      "zxcvbnm"};
// Every offset is a multiple of 0.25, so columns and their differences are exact in a double and
// can be compared with 1.0 without rounding trouble.
constexpr std::array<double, 4> kKeyRowOffsets = {0.0, 0.5, 0.75, 1.25};

// Indexed by ASCII code. A row of -1 marks a character that is on none of the rows; its column
// stays 0 and must not be read as a position.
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
  // Empty and multi-byte characters stop here, so the single byte read below always exists.
  if (character.size() != 1) return -1;
  const auto byte = static_cast<unsigned char>(character[0]);
  if (byte >= 128 || kKeyPositions.row[byte] < 0) return -1;
  return byte;
}

// The raw reading as a reading: none when empty or when a character is a lone ASCII letter.
std::optional<std::string> readingFromRaw(std::string raw) {
  if (!KeyEditSearch::detail::isReading(raw)) return std::nullopt;
  return raw;
}

// Orders edits by gain less cost, highest first, with ties broken by keys, and builds full edits
// only for those that are kept. A limit of zero or less gives an empty list.
std::vector<KeyEditSearch::Edit> rank(const KeyEditSearch::detail::FoundEdits& edits,
                                      std::string_view keys, std::int64_t limit) {
  struct Ranked {
    double local;
    std::size_t index;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(edits.size());
  for (std::size_t index = 0; index < edits.size(); ++index) {
    ranked.push_back({edits.gain(index) - edits.cost(index), index});
  }
  // The limit is raised to 0 before the cast, because a negative value cast to size_t would become
  // huge and keep every edit. With 5 edits, a limit of 8 keeps 5 and a limit of -1 keeps none.
  const std::size_t kept =
      std::min(edits.size(), static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
  // Keys are unique among the edits, so the order is total and a partial sort gives the same
  // first `kept` as a stable sort would.
  const bool ascii = edits.keysAreASCII();
  // Otherwise keys are ordered by their NFC forms, each made once, when first compared: the keys
  // are the typed ones but for a stretch, which is normalized alone.
  std::vector<std::optional<std::string>> normalizedKeys(ascii ? 0 : edits.size());
  std::optional<KeyEditSearch::detail::NormalizedReadings> typedKeys;
  // Ill-formed bytes, which NFC replaces, are normalized whole.
  const bool normalizesStretch = !ascii && text::isValidUTF8(keys);
  // Returns a reference into a vector that was sized up front and never grows, so the comparison
  // below can hold two of these results at once. Resizing it here would leave the first one
  // dangling.
  const auto normalizedKey = [&](std::size_t index) -> const std::string& {
    std::optional<std::string>& made = normalizedKeys[index];
    if (!made && !normalizesStretch) made = text::nfc(edits.keys(index));
    if (!made) {
      if (!typedKeys) typedKeys.emplace(std::string(keys), text::characters(keys));
      made.emplace();
      KeyEditSearch::detail::SharedReading shared;
      typedKeys->normalize(edits.keys(index), *made, shared);
    }
    return *made;
  };
  std::partial_sort(
      ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(),
      [&](const Ranked& a, const Ranked& b) {
        // Equal values fall through to the keys; without that the order among ties would depend on
        // how the partial sort happens to move elements.
        if (a.local != b.local) return a.local > b.local;
        if (ascii) return edits.keysPrecede(a.index, b.index);
        if (normalizesStretch) {
          // Tries to decide without building whole normalized keys; no answer means that both full
          // NFC forms have to be compared below.
          if (const std::optional<bool> precedes = edits.keysPrecedeWherePart(a.index, b.index)) {
            return *precedes;
          }
        }
        return normalizedKey(a.index) < normalizedKey(b.index);
      });
  std::vector<KeyEditSearch::Edit> result;
  result.reserve(kept);
  for (std::size_t position = 0; position < kept; ++position) {
    result.push_back(edits.edit(ranked[position].index));
  }
  return result;
}

// The plausibility function is passed as the address of this parameter. That holds because
// enumeration and ranking both finish inside this one call; the pointer must not be kept beyond
// it.
std::vector<KeyEditSearch::Edit> rankedEditsOf(std::string_view keys, std::int64_t from,
                                               std::int64_t limit,
                                               KeyEditSearch::Plausibility plausibility,
                                               bool reusesPrefixes) {
  const std::string raw = KeyEditSearch::rawReading(keys, RomajiTable::standard());
  if (raw.empty()) return {};
  return rank(KeyEditSearch::detail::enumerateEdits(keys, from, KeyEditSearch::Costs(),
                                                    RomajiTable::standard(), reusesPrefixes, raw,
                                                    &plausibility),
              keys, limit);
}

}  // namespace

// Keys and reading match under canonical equivalence, while the cost must be exactly equal, with
// no tolerance.
bool KeyEditSearch::Edit::operator==(const Edit& other) const {
  return text::canonicallyEqual(keys, other.keys) &&
         text::canonicallyEqual(reading, other.reading) && cost == other.cost;
}

// Prints character counts instead of the keys and reading themselves, so two different edits can
// print the same.
std::ostream& KeyEditSearch::operator<<(std::ostream& out, const Edit& edit) {
  return out << "Edit(keysLength: " << text::characterCount(edit.keys)
             << ", readingLength: " << text::characterCount(edit.reading)
             << ", cost: " << swiftDescription(edit.cost) << ")";
}

bool KeyEditSearch::isVowel(std::string_view character) {
  return character.size() == 1 && vowels.find(character[0]) != std::string_view::npos;
}

// Two keys are neighbours when they are at most one row and one column unit apart. For example, a
// lies at 0.75 and w at 1.5 one row up, a difference of 0.75, so they are neighbours; e at 2.5 is
// 1.75 away and is not. A key counts as its own neighbour, and uppercase letters are not in the
// table, so they have none.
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

// Differs from the raw reading only in the final check: the same text is returned unchanged, or
// nothing when it does not pass as a reading.
std::optional<std::string> KeyEditSearch::reading(std::string_view of,
                                                  const std::shared_ptr<const RomajiTable>& table) {
  return readingFromRaw(rawReading(of, table));
}

// Folds each kana, then writes a lengthening う or い as the vowel it is heard as, judged by the
// kana before it. With せ in kERow, せい becomes せえ. Text that is not simple is brought to NFC and
// walked by character, so canonically equal inputs give the same result.
std::string KeyEditSearch::pronunciation(std::string_view of) {
  std::string result;
  result.reserve(of.size());
  if (text::isSimpleText(of)) {
    // Every scalar is a character here (CR LF aside, which the fold leaves alone either way).
    char32_t last = 0;
    for (std::size_t offset = 0; offset < of.size();) {
      char32_t scalar = detail::foldedKana(text::decodeScalar(of, offset));
      if (scalar == U'う' && detail::kORow.find(last) != std::u32string_view::npos) {
        scalar = U'お';
      } else if (scalar == U'い' && detail::kERow.find(last) != std::u32string_view::npos) {
        scalar = U'え';
      }
      text::appendScalar(result, scalar);
      // Remembers the rewritten scalar, not the original, so in a run of う the second is judged
      // against お.
      last = scalar;
    }
    return result;
  }
  const std::string normalized = text::nfc(of);
  // The last character appended when it is one scalar; 0 when it is not (or there is none).
  char32_t last = 0;
  for (const std::string_view character : text::Characters(normalized)) {
    std::size_t offset = 0;
    char32_t scalar = text::decodeScalar(character, offset);
    // A character of several scalars is copied as it stands and clears the memory, so a う or い
    // straight after it is left alone.
    if (offset != character.size()) {
      result += character;
      last = 0;
      continue;
    }
    scalar = detail::foldedKana(scalar);
    if (scalar == U'う' && last != 0 && detail::kORow.find(last) != std::u32string_view::npos) {
      scalar = U'お';
    } else if (scalar == U'い' && last != 0 &&
               detail::kERow.find(last) != std::u32string_view::npos) {
      scalar = U'え';
    }
    text::appendScalar(result, scalar);
    last = scalar;
  }
  return result;
}

// Each variant is a full copy of the keys with one more n placed before the reported position, so
// it is one key longer than the input.
std::vector<std::vector<std::string>> KeyEditSearch::nasalVariants(
    std::span<const std::string_view> of) {
  std::vector<std::vector<std::string>> variants;
  detail::forEachNasalVariant(of, [&](std::size_t at) {
    std::vector<std::string> variant(of.begin(), of.end());
    variant.insert(variant.begin() + static_cast<std::ptrdiff_t>(at), "n");
    variants.push_back(std::move(variant));
  });
  return variants;
}

// Tells whether inserting an n at this position merely doubles a single n before a vowel, y or
// another n. For k a n a with n inserted at 3, the key before is n, the key after is a and the one
// before that n is a, so the answer is true. For k a n n a at 4 there are already two n's before
// the position, so it is false. Both ends of the keys are excluded, since a key is needed on each
// side.
bool KeyEditSearch::isNasalSpelling(std::string_view inserting, std::int64_t at,
                                    std::span<const std::string_view> in) {
  const auto count = static_cast<std::int64_t>(in.size());
  if (!detail::isN(inserting) || at <= 0 || at >= count) return false;
  const auto i = static_cast<std::size_t>(at);
  if (!detail::isN(in[i - 1])) return false;
  if (!isVowel(in[i]) && in[i] != "y" && !detail::isN(in[i])) return false;
  return i < 2 || !detail::isN(in[i - 2]);
}

std::vector<KeyEditSearch::Edit> KeyEditSearch::edits(
    std::string_view of, std::int64_t from, const Costs& costs,
    const std::shared_ptr<const RomajiTable>& table) {
  return detail::enumerateEdits(of, from, costs, table, /*reusesPrefixes=*/true).edits();
}

double KeyEditSearch::localGain(std::string_view candidate, std::string_view typed,
                                std::int64_t window, Plausibility plausibility) {
  return detail::TypedText(typed).gainOf(candidate, window, plausibility);
}

// Prepares the typed text once and measures every candidate against it, where calling the single
// form in a loop would prepare it again each time. Gains come back in the order of the candidates.
std::vector<double> KeyEditSearch::localGains(std::span<const std::string_view> candidates,
                                              std::string_view typed, std::int64_t window,
                                              Plausibility plausibility) {
  const detail::TypedText measured(typed);
  std::vector<double> gains;
  gains.reserve(candidates.size());
  for (const std::string_view candidate : candidates) {
    gains.push_back(measured.gainOf(candidate, window, plausibility));
  }
  return gains;
}

std::vector<KeyEditSearch::Edit> KeyEditSearch::rankedEdits(std::string_view of, std::int64_t from,
                                                            std::int64_t limit,
                                                            Plausibility plausibility) {
  return rankedEditsOf(of, from, limit, plausibility, /*reusesPrefixes=*/true);
}

// Asks the model once, with the typed keys in slot 0 and edit i in slot i + 1. The result keeps
// that order and is not sorted by score; entries the model gives no score are left out.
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
  // The typed keys compete as an entry of their own at no cost. Their raw reading is used without
  // the check that the optional reading function applies.
  if (!scores.empty() && scores[0]) {
    result.push_back({.keys = std::string(of),
                      .reading = KanaWidth::katakana(raw),
                      .score = *scores[0],
                      .cost = 0.0});
  }
  // Also stops at the end of the scores, so a model that returns fewer scores than keys loses the
  // trailing edits instead of being read past its end.
  for (std::size_t index = 0; index < ranked.size() && index + 1 < scores.size(); ++index) {
    if (!scores[index + 1]) continue;
    // With a cost of 2, a scale of 1.5 and a model score of -10, the entry gets cost 3 and score
    // -13. The cost stored is the scaled one, so adding it back to the score restores the model's
    // value.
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

// Fills in how much more plausible each corrected reading is than the typed one, leaving scores
// and order untouched. When the typed keys have no raw reading there is no base to compare with,
// and the list is returned as it came.
std::vector<ReadingCorrection> KeyEditSearch::withPlausibility(
    std::vector<ReadingCorrection> corrections, std::string_view typedKeys,
    Plausibility plausibility) {
  const std::string raw = rawReading(typedKeys, RomajiTable::standard());
  if (raw.empty()) return corrections;
  const double base = detail::finitePlausibility(plausibility(raw));
  for (ReadingCorrection& correction : corrections) {
    // Corrections carry katakana, so the reading is turned back into hiragana before it is judged;
    // the base was taken from the raw reading without that step.
    correction.plausibilityGain =
        detail::finitePlausibility(plausibility(KanaWidth::hiragana(correction.reading))) - base;
  }
  return corrections;
}

// Lets a search resume near the end of what was already searched, but only if the new keys extend
// the previous ones; otherwise it starts at 0. If the overlap were 4, a previous length of 10
// would give 6 and a previous length of 3 would give 0.
std::int64_t KeyEditSearch::searchStart(std::string_view keys,
                                        std::optional<std::string_view> previous) {
  if (!previous || !text::hasPrefix(keys, *previous)) return 0;
  const auto shared = text::count(*previous);
  return std::max<std::int64_t>(0, shared - DefaultSettings::keyEditOverlap);
}

namespace {

// Keeps one correction for each set of canonically equal keys, the one with the highest score, and
// returns them best first. On equal scores the one met first stays, so the order of the lists
// matters.
template <class Lists>
std::vector<ReadingCorrection> mergeLists(const Lists& lists) {
  std::vector<ReadingCorrection> kept;
  std::unordered_map<std::string_view, std::size_t, text::CanonicalHash, text::CanonicalEqual>
      byKeys;
  for (const auto& list : lists) {
    for (const ReadingCorrection& correction : list) {
      const auto found = byKeys.find(correction.keys);
      if (found == byKeys.end()) {
        // The map's view points at the keys in the input list, not at the copy in kept, whose
        // strings can move when that vector grows. The lists must therefore stay alive and
        // unchanged until merging ends.
        byKeys.emplace(correction.keys, kept.size());
        kept.push_back(correction);
      } else if (correction.score > kept[found->second].score) {
        // Overwrites the entry in place, so the index stored in the map stays right.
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

// Checks on every call whether the typed text is simple; the four-argument form takes that answer
// ready-made, which suits testing many readings against one typed text.
bool KeyEditSearch::detail::soundsLike(std::string_view reading, std::string_view typed,
                                       std::string_view typedPronunciation) {
  return soundsLike(reading, typed, typedPronunciation, text::isSimpleText(typed));
}

// Runs the same enumeration as the ordinary search but with prefix reuse switched off.
std::vector<KeyEditSearch::Edit> KeyEditSearch::detail::editsTypingAfresh(
    std::string_view of, std::int64_t from, const Costs& costs,
    const std::shared_ptr<const RomajiTable>& table) {
  return enumerateEdits(of, from, costs, table, /*reusesPrefixes=*/false).edits();
}

// Switches off prefix reuse for the enumeration only; ranking and scoring are the same functions
// that the ordinary corrections go through.
std::vector<ReadingCorrection> KeyEditSearch::detail::correctionsTypingAfresh(
    std::string_view of, std::int64_t from, std::int64_t limit, double costScale,
    Plausibility plausibility, LanguageModel languageModel) {
  return scoredCorrections(of,
                           rankedEditsOf(of, from, limit, plausibility, /*reusesPrefixes=*/false),
                           costScale, languageModel);
}

}  // namespace yorune
