#include "YoruneDomain/Palette/PaletteSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "YoruneDomain/Palette/EmojiRelevance.h"
#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

using Tier = PaletteSearch::Tier;
using Field = PaletteSearch::Field;

// Each ASCII scalar's bit in a mask: letters and digits each their own, the rest of ASCII
// sharing what is left, so that no digit or sign stands in for a letter in a key's mask.
constexpr std::array<unsigned char, 128> kASCIIBuckets = [] {
  std::array<unsigned char, 128> buckets{};
  for (std::size_t c = 0; c < buckets.size(); ++c) {
    if (c >= 'a' && c <= 'z') {
      buckets[c] = static_cast<unsigned char>(c - 'a');
    } else if (c >= '0' && c <= '9') {
      buckets[c] = static_cast<unsigned char>(26 + (c - '0'));
    } else {
      buckets[c] = static_cast<unsigned char>(36 + c % 28);
    }
  }
  return buckets;
}();

// A scalar's bit in the masks of keys and queries. Beyond ASCII the low bits spread kana and
// other scripts over every bit.
std::uint64_t scalarBit(char32_t c) {
  return std::uint64_t{1} << (c < 128 ? kASCIIBuckets[c] : (c & 63));
}

std::uint64_t maskOf(std::span<const char32_t> scalars) {
  std::uint64_t mask = 0;
  for (char32_t c : scalars) mask |= scalarBit(c);
  return mask;
}

// A bit for each scalar (as in `maskOf`) that occurs more than once.
std::uint64_t repeatMaskOf(std::span<const char32_t> scalars) {
  std::uint64_t seen = 0;
  std::uint64_t repeated = 0;
  for (char32_t c : scalars) {
    const std::uint64_t bit = scalarBit(c);
    repeated |= seen & bit;
    seen |= bit;
  }
  return repeated;
}

// A bit for a pair of neighbouring scalars (hashed).
std::uint64_t pairBit(char32_t first, char32_t second) {
  const std::uint32_t mixed =
      static_cast<std::uint32_t>(first) * 0x9E3779B1u + static_cast<std::uint32_t>(second);
  return std::uint64_t{1} << ((mixed * 0x85EBCA6Bu) >> 26);
}

// A bit for each pair of neighbouring scalars, so that a key lacking one of the query's pairs is
// known to hold no contiguous occurrence without a scan.
std::uint64_t pairMaskOf(std::span<const char32_t> scalars) {
  std::uint64_t mask = 0;
  for (std::size_t p = 1; p < scalars.size(); ++p) mask |= pairBit(scalars[p - 1], scalars[p]);
  return mask;
}

// A scalar's bit in a key's quarter masks: its bit in `mask` folded to 32 bits, which keeps the
// letters apart.
std::uint32_t quarterBit(char32_t c) {
  const std::uint64_t bit = scalarBit(c);
  return static_cast<std::uint32_t>(bit) | static_cast<std::uint32_t>(bit >> 32);
}

std::array<std::uint32_t, 4> quarterMasksOf(std::span<const char32_t> scalars) {
  std::array<std::uint32_t, 4> masks{};
  const std::size_t m = scalars.size();
  for (std::size_t p = 0; p < m; ++p) masks[p * 4 / m] |= quarterBit(scalars[p]);
  return masks;
}

std::string textOf(std::span<const char32_t> scalars) {
  std::string result;
  result.reserve(scalars.size());
  for (char32_t c : scalars) text::appendScalar(result, c);
  return result;
}

bool isASCII(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

double usageBonus(double usage) {
  if (!(usage > 0)) return 0;
  return std::min(std::log2(usage + 1) * DefaultSettings::paletteUsageBonus.scale,
                  DefaultSettings::paletteUsageBonus.maximum);
}

Tier tierOf(FuzzyMatch::Kind kind, Field field) {
  switch (kind) {
    case FuzzyMatch::Kind::exact:
      return Tier::exact;
    case FuzzyMatch::Kind::prefix:
      return field == Field::keyword ? Tier::keywordPrefix : Tier::prefix;
    case FuzzyMatch::Kind::wordPrefix:
      return Tier::keywordPrefix;
    case FuzzyMatch::Kind::substring:
      return Tier::substring;
    case FuzzyMatch::Kind::scattered:
      return Tier::scattered;
  }
  return Tier::scattered;
}

struct Best {
  bool found = false;
  Tier tier = Tier::scattered;
  double points = 0;
  // A key that only a weaker match than this pass looks for could take was passed over.
  bool deferred = false;
};

// How far a pass looks into a key: only at its start and word starts (where every tier from
// keyword prefix up lies), at every contiguous occurrence, or also at scattered alignments. The
// last pass aligns only, over the keys the contiguous pass set aside.
enum class Depth { wordStarts, contiguous, aligned };
template <Depth depth>
using DepthTag = std::integral_constant<Depth, depth>;

// One form of the query with what every key test needs of it.
struct QueryForm {
  std::span<const char32_t> scalars;
  std::uint64_t mask = 0;
  std::uint64_t repeatMask = 0;
  std::uint64_t pairMask = 0;
  bool allowsScattered = false;
  std::int64_t minimumScatteredScore = 0;
  // Each query scalar's bit in a key's `startMask`, and each neighbouring pair's in its
  // `pairMask`.
  std::vector<std::uint64_t> scalarBits;
  std::vector<std::uint64_t> pairBits;
  // For each query scalar after the first, the bonus of the place right after the one before
  // it, the only bonus it can earn where it extends a run.
  std::vector<std::int64_t> runBonuses;
  // Each query scalar's bit in a key's quarter masks.
  std::vector<std::uint32_t> quarterBits;
  FuzzyMatch::AlignmentQuery alignment;

  QueryForm(std::span<const char32_t> q, bool scattered)
      : scalars(q),
        mask(maskOf(q)),
        repeatMask(repeatMaskOf(q)),
        pairMask(pairMaskOf(q)),
        allowsScattered(scattered),
        minimumScatteredScore(DefaultSettings::minimumScatteredMatchScorePerCharacter *
                              static_cast<std::int64_t>(q.size())),
        alignment(q) {
    scalarBits.reserve(q.size());
    for (const char32_t c : q) {
      scalarBits.push_back(scalarBit(c));
      quarterBits.push_back(quarterBit(c));
    }
    for (std::size_t k = 1; k < q.size(); ++k) {
      pairBits.push_back(pairBit(q[k - 1], q[k]));
      runBonuses.push_back(FuzzyMatch::positionBonus(q, k));
    }
  }
};

// An upper bound on the alignment score of the query in a key that holds no contiguous occurrence
// of it, from which query scalars may lie at the key's starts (the only places with a bonus) and
// which of its pairs the key may hold side by side. A scalar whose pair with the one before is
// missing follows a gap; otherwise it may extend a run, carrying the bonus of the run's start,
// where its own place earns a bonus only when the scalar before it is a separator: a letter
// extending a run of letters lies inside a word. With no contiguous occurrence, at least one
// later scalar follows a gap: the one losing least.
std::int64_t scatteredBound(const QueryForm& form, std::uint64_t startMask,
                            std::uint64_t pairMask) {
  constexpr auto kScores = DefaultSettings::fuzzyMatchScores;
  constexpr std::int64_t kMaximumBonus = std::max(kScores.boundaryWhite, kScores.boundary);
  const std::size_t n = form.scalarBits.size();
  const auto bonus = [&](std::size_t k) {
    return (startMask & form.scalarBits[k]) != 0 ? kMaximumBonus : 0;
  };
  std::int64_t run = bonus(0);
  std::int64_t total = kScores.match + kScores.firstCharacterMultiplier * run;
  if (n < 2) return total;
  std::int64_t leastLoss = std::numeric_limits<std::int64_t>::max();
  for (std::size_t k = 1; k < n; ++k) {
    const std::int64_t b = bonus(k);
    const std::int64_t afterGap = kScores.match + kScores.gapStart + b;
    if ((pairMask & form.pairBits[k - 1]) != 0) {
      const std::int64_t extended =
          kScores.match + std::max({kScores.consecutive, form.runBonuses[k - 1], run});
      const std::int64_t best = std::max(extended, afterGap);
      total += best;
      leastLoss = std::min(leastLoss, best - afterGap);
      run = std::max(b, run);
    } else {
      total += afterGap;
      leastLoss = 0;
      run = b;
    }
  }
  return total - leastLoss;
}

// False where the quarters of a key cannot hold the query in order: the query scalars lie in
// order in the text only if they split into runs, one a quarter and in order, each of scalars
// its quarter holds. Taking as many as each quarter holds in turn finds such a split when there
// is one.
bool mayHoldInOrder(const QueryForm& form, const std::array<std::uint32_t, 4>& quarters) {
  const std::size_t n = form.quarterBits.size();
  if (n == 0) return true;
  std::size_t k = 0;
  for (const std::uint32_t quarter : quarters) {
    while ((quarter & form.quarterBits[k]) != 0) {
      if (++k == n) return true;
    }
  }
  return false;
}

// The whole order of a listed item packed into one number, larger first: the tier, the score,
// whether it is of the preferred kind, then the catalog index reversed (earlier first).
__extension__ typedef unsigned __int128 RankKey;

// The score of a rank key.
double scoreOf(RankKey key) {
  std::uint64_t bits = static_cast<std::uint64_t>(key >> 33);
  bits = (bits >> 63) != 0 ? bits & ~(std::uint64_t{1} << 63) : ~bits;
  double score;
  std::memcpy(&score, &bits, sizeof score);
  return score;
}

RankKey rankKey(Tier tier, double score, bool preferred, std::size_t index) {
  // A double's bits ordered as unsigned numbers: negative values flipped whole, others by sign.
  if (score == 0) score = 0;  // -0 and 0 are equal scores
  std::uint64_t bits;
  std::memcpy(&bits, &score, sizeof bits);
  bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
  return (static_cast<RankKey>(static_cast<std::uint64_t>(tier)) << 97) |
         (static_cast<RankKey>(bits) << 33) | (static_cast<RankKey>(preferred ? 1 : 0) << 32) |
         (0xFFFFFFFFu - static_cast<std::uint32_t>(index));
}

std::size_t rankIndex(RankKey key) {
  return 0xFFFFFFFFu - static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
}

}  // namespace

// MARK: Query

bool PaletteSearch::Query::isEmpty() const {
  if (const auto pattern = shortcodePattern()) return pattern->empty();
  return typed.empty() && kana.empty();
}

std::optional<std::string> PaletteSearch::Query::shortcodePattern() const {
  if (typed.empty() || typed.front() != ':') return std::nullopt;
  std::string_view pattern = std::string_view(typed).substr(1);
  if (!pattern.empty() && pattern.back() == ':') pattern.remove_suffix(1);
  return std::string(pattern);
}

std::string PaletteSearch::Query::learningKey() const {
  std::string key = textOf(FuzzyMatch::normalized(typed));
  return key.empty() ? kana : key;
}

bool PaletteSearch::Query::isShortcodeCharacter(std::string_view character) {
  if (character.size() != 1) return false;
  const char c = character[0];
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
}

bool PaletteSearch::Query::operator==(const Query& other) const {
  return text::canonicallyEqual(typed, other.typed) && text::canonicallyEqual(kana, other.kana);
}

bool PaletteSearch::Ranking::operator==(const Ranking& other) const {
  if (preferredKind != other.preferredKind || usage.size() != other.usage.size() ||
      learned.size() != other.learned.size() || pinned.size() != other.pinned.size()) {
    return false;
  }
  for (const auto& [text, value] : usage) {
    const auto found = other.usage.find(text);
    if (found == other.usage.end() || !(found->second == value)) return false;
  }
  const auto sameSet = [](const PaletteTextSet& a, const PaletteTextSet& b) {
    return std::all_of(a.begin(), a.end(), [&](const std::string& t) { return b.contains(t); });
  };
  return sameSet(learned, other.learned) && sameSet(pinned, other.pinned);
}

std::ostream& operator<<(std::ostream& out, const PaletteSearch::Query& query) {
  return out << "Query(typed: " << text::characterCount(query.typed)
             << ", kana: " << text::characterCount(query.kana) << ")";
}

std::ostream& operator<<(std::ostream& out, const PaletteSearch::Ranking& ranking) {
  return out << "Ranking(usage: " << ranking.usage.size() << ", learned: " << ranking.learned.size()
             << ", pinned: " << ranking.pinned.size() << ")";
}

// MARK: Index

void PaletteSearch::addKey(std::string_view text, Field field, std::vector<Key>& keys,
                           KeyRange& range, KeyTexts& known) {
  if (text.empty()) return;
  const auto [found, isNew] = known.try_emplace(text);
  Key& key = found->second;
  if (isNew) {
    // Normalized in place after room for the header, which the word starts then fill.
    const std::size_t at = scalars_.size();
    scalars_.resize(at + kTextHeader);
    FuzzyMatch::appendNormalized(text, scalars_);
    const std::span<const char32_t> scalars(scalars_.data() + at + kTextHeader,
                                            scalars_.size() - at - kTextHeader);
    const FuzzyMatch::WordStarts starts = FuzzyMatch::wordStarts(scalars);
    key.startMask = scalarBit(scalars.front());
    for (std::uint64_t s = starts.afterWhitespace | starts.afterDelimiter; s != 0; s &= s - 1) {
      key.startMask |= scalarBit(scalars[std::countr_zero(s)]);
    }
    for (std::size_t p = 64; p < scalars.size(); ++p) {
      if (FuzzyMatch::isWordSeparator(scalars[p - 1])) {
        key.startMask |= scalarBit(scalars[p]);
      }
    }
    key.mask = maskOf(scalars);
    key.repeatMask = repeatMaskOf(scalars);
    key.pairMask = pairMaskOf(scalars);
    textQuarters_.push_back(quarterMasksOf(scalars));
    key.text = static_cast<std::uint32_t>(at);
    key.length = static_cast<std::uint32_t>(scalars.size());
    // The text's number until the index is built, when it becomes its cache slot.
    key.shared = sharedTextCount_++;
    std::size_t header = at;
    for (const std::uint64_t half : {starts.afterWhitespace, starts.afterDelimiter}) {
      scalars_[header++] = static_cast<char32_t>(half & 0xFFFFFFFFu);
      scalars_[header++] = static_cast<char32_t>(half >> 32);
    }
  }
  keys.push_back(key);
  keys.back().field = field;
  range.mask |= key.mask;
  range.repeatMask |= key.repeatMask;
  ++range.count;
}

void PaletteSearch::addKeys(const std::vector<std::string>& texts, Field field,
                            std::vector<Key>& keys, KeyRange& range, KeyTexts& known) {
  for (const std::string& text : texts) addKey(text, field, keys, range, known);
}

PaletteSearch::PaletteSearch(const PaletteCatalog& catalog, EmojiSynonyms synonyms)
    : synonyms(std::move(synonyms)) {
  items_ = catalog.items();
  const auto& items = items_;
  entries.reserve(items.size());
  KeyTexts known;
  known.reserve(items.size() * 8);
  // Each item text's group of canonically equal texts, and the catalog indices of each group.
  std::vector<std::vector<std::uint32_t>> groupIndices;
  std::vector<std::uint32_t> itemGroups;
  itemGroups.reserve(items.size());
  itemMasks_.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PaletteItem& item = items[i];
    Entry entry{{}, {}, {}, item.kind};

    // The shortcodes open the typed keys, so the shortcode keys are the first of them.
    entry.typedKeys.first = static_cast<std::uint32_t>(typedKeys_.size());
    addKeys(item.shortcodes, Field::name, typedKeys_, entry.typedKeys, known);
    addKey(item.text, Field::name, typedKeys_, entry.typedKeys, known);
    const std::size_t nameKey = typedKeys_.size();
    addKey(item.englishName, Field::name, typedKeys_, entry.typedKeys, known);
    const bool hasName = typedKeys_.size() > nameKey;
    addKey(item.japaneseName, Field::name, typedKeys_, entry.typedKeys, known);
    for (const std::string& keyword : item.keywords) {
      if (isASCII(keyword)) addKey(keyword, Field::keyword, typedKeys_, entry.typedKeys, known);
    }

    entry.kanaKeys.first = static_cast<std::uint32_t>(kanaKeys_.size());
    addKey(item.nameReading, Field::name, kanaKeys_, entry.kanaKeys, known);
    addKey(item.japaneseName, Field::name, kanaKeys_, entry.kanaKeys, known);
    addKeys(item.readings, Field::reading, kanaKeys_, entry.kanaKeys, known);
    for (const std::string& keyword : item.keywords) {
      if (!isASCII(keyword)) addKey(keyword, Field::keyword, kanaKeys_, entry.kanaKeys, known);
    }

    // The shortcodes are the typed list's first keys; shortcode mode reads them from a list of
    // their own, sharing the scalars.
    entry.shortcodes.first = static_cast<std::uint32_t>(shortcodeKeys_.size());
    entry.shortcodes.count = static_cast<std::uint32_t>(
        item.shortcodes.size() -
        std::count(item.shortcodes.begin(), item.shortcodes.end(), std::string()));
    shortcodeKeys_.insert(shortcodeKeys_.end(), typedKeys_.begin() + entry.typedKeys.first,
                          typedKeys_.begin() + entry.typedKeys.first + entry.shortcodes.count);
    for (std::uint32_t k = 0; k < entry.shortcodes.count; ++k) {
      entry.shortcodes.mask |= shortcodeKeys_[entry.shortcodes.first + k].mask;
      entry.shortcodes.repeatMask |= shortcodeKeys_[entry.shortcodes.first + k].repeatMask;
    }
    // Shortcodes are mostly the name's words joined, whose alignments the name's own beat.
    for (std::uint32_t k = 0; k < entry.shortcodes.count; ++k) {
      shortcodeCovers_.push_back(
          hasName ? coverOf(typedKeys_[nameKey], typedKeys_[entry.typedKeys.first + k])
                  : kCoversNothing);
    }

    const auto [group, isNewGroup] =
        groupsByText_.try_emplace(item.text, static_cast<std::uint32_t>(groupIndices.size()));
    if (isNewGroup) groupIndices.emplace_back();
    groupIndices[group->second].push_back(static_cast<std::uint32_t>(i));
    itemGroups.push_back(group->second);

    if (item.kind == PaletteItem::Kind::emoji) {
      emojiByText.try_emplace(item.text, i);
      std::vector<std::string> produced;
      const auto addReading = [&](std::string_view reading, bool isName) {
        if (reading.empty()) return;
        std::string key = textOf(FuzzyMatch::normalized(reading));
        if (std::any_of(produced.begin(), produced.end(), [&](const std::string& earlier) {
              return text::canonicallyEqual(earlier, key);
            })) {
          return;
        }
        emojiByReading[key].push_back({i, isName});
        produced.push_back(std::move(key));
      };
      addReading(item.nameReading, true);
      for (const std::string& reading : item.readings) addReading(reading, false);
    }

    const auto startsOfRange = [](const std::vector<Key>& keys, KeyRange range) {
      std::uint64_t startMask = 0;
      for (std::uint32_t k = range.first; k < range.first + range.count; ++k) {
        startMask |= keys[k].startMask;
      }
      return startMask;
    };
    itemMasks_.push_back(
        {entry.typedKeys.mask, entry.kanaKeys.mask, entry.shortcodes.mask,
         startsOfRange(typedKeys_, entry.typedKeys), startsOfRange(kanaKeys_, entry.kanaKeys),
         startsOfRange(shortcodeKeys_, entry.shortcodes), entry.typedKeys.repeatMask,
         entry.kanaKeys.repeatMask, entry.shortcodes.repeatMask});
    entries.push_back(entry);
  }

  for (const auto& [keys, quarters] : {std::pair{&typedKeys_, &typedKeyQuarters_},
                                       std::pair{&shortcodeKeys_, &shortcodeKeyQuarters_}}) {
    quarters->reserve(keys->size());
    for (const Key& key : *keys) quarters->push_back(textQuarters_[key.shared]);
  }
  textQuarters_ = {};
  {
    std::vector<std::uint32_t> slots(sharedTextCount_, 0);
    for (const Key& key : typedKeys_) ++slots[key.shared];
    std::uint32_t sharedCount = 0;
    for (std::uint32_t& slot : slots) slot = slot > 1 ? sharedCount++ : kNotShared;
    for (Key& key : typedKeys_) key.shared = slots[key.shared];
    for (Key& key : shortcodeKeys_) key.shared = slots[key.shared];
    for (Key& key : kanaKeys_) key.shared = kNotShared;  // a kana form is never scattered
    sharedTextCount_ = sharedCount;
  }
  for (const auto& [keys, masks] :
       {std::pair{&typedKeys_, &typedKeyMasks_}, std::pair{&kanaKeys_, &kanaKeyMasks_},
        std::pair{&shortcodeKeys_, &shortcodeKeyMasks_}}) {
    masks->reserve(keys->size());
    for (const Key& key : *keys) masks->push_back({key.mask, key.pairMask});
  }
  groups_.reserve(groupIndices.size());
  textIndices_.reserve(items.size());
  for (const std::vector<std::uint32_t>& indices : groupIndices) {
    groups_.push_back({static_cast<std::uint32_t>(textIndices_.size()),
                       static_cast<std::uint32_t>(indices.size())});
    textIndices_.insert(textIndices_.end(), indices.begin(), indices.end());
  }
  spellings_.assign(std::bit_ceil(std::max<std::size_t>(2 * items.size(), 16)), Spelling{});
  const std::size_t slotMask = spellings_.size() - 1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& text = items[i].text;
    const std::size_t hash = std::hash<std::string_view>{}(text);
    for (std::size_t slot = hash & slotMask;; slot = (slot + 1) & slotMask) {
      Spelling& spelling = spellings_[slot];
      if (spelling.indices.count == 0) {
        spelling = {hash, static_cast<std::uint32_t>(spellingTexts_.size()),
                    static_cast<std::uint32_t>(text.size()), groups_[itemGroups[i]]};
        spellingTexts_ += text;
        break;
      }
      if (spelling.hash == hash && spellingOf(spelling) == text) break;
    }
  }
}

std::uint64_t PaletteSearch::coverOf(const Key& covering, const Key& covered) const {
  if (covered.length > covering.length || covered.text == covering.text) return kCoversNothing;
  // Every position of the covered text must earn at most the bonus of the same position of the
  // covering one.
  const FuzzyMatch::WordStarts a = startsOf(covering);
  const FuzzyMatch::WordStarts b = startsOf(covered);
  const std::uint64_t within =
      covered.length >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << covered.length) - 1;
  if ((b.afterWhitespace & ~a.afterWhitespace & within) != 0 ||
      (b.afterDelimiter & ~(a.afterWhitespace | a.afterDelimiter) & within) != 0) {
    return kCoversNothing;
  }
  const std::span<const char32_t> x(scalars_.data() + covering.text + kTextHeader, covering.length);
  const std::span<const char32_t> y(scalars_.data() + covered.text + kTextHeader, covered.length);
  for (std::size_t p = 64; p < y.size(); ++p) {
    if (FuzzyMatch::positionBonus(y, p) > FuzzyMatch::positionBonus(x, p)) return kCoversNothing;
  }
  std::uint64_t differing = 0;
  for (std::size_t p = 0; p < y.size(); ++p) {
    if (y[p] != x[p]) differing |= scalarBit(y[p]);
  }
  return differing;
}

std::string_view PaletteSearch::spellingOf(const Spelling& spelling) const {
  return std::string_view(spellingTexts_).substr(spelling.text, spelling.length);
}

std::span<const std::uint32_t> PaletteSearch::indicesOf(const std::string& text) const {
  const auto run = [&](IndexRun indices) {
    return std::span<const std::uint32_t>(textIndices_.data() + indices.first, indices.count);
  };
  if (spellings_.empty()) return {};
  const std::size_t hash = std::hash<std::string_view>{}(text);
  const std::size_t slotMask = spellings_.size() - 1;
  for (std::size_t slot = hash & slotMask;; slot = (slot + 1) & slotMask) {
    const Spelling& spelling = spellings_[slot];
    if (spelling.indices.count == 0) break;
    if (spelling.hash == hash && spellingOf(spelling) == text) return run(spelling.indices);
  }
  if (const auto found = groupsByText_.find(text); found != groupsByText_.end()) {
    return run(groups_[found->second]);
  }
  return {};
}

// MARK: Search

FuzzyMatch::WordStarts PaletteSearch::startsOf(const Key& key) const { return startsOf(key.text); }

FuzzyMatch::WordStarts PaletteSearch::startsOf(std::uint32_t text) const {
  const char32_t* header = scalars_.data() + text;
  const auto word = [&](std::size_t at) {
    return static_cast<std::uint64_t>(header[at]) | static_cast<std::uint64_t>(header[at + 1])
                                                        << 32;
  };
  return {word(0), word(2)};
}

std::optional<FuzzyMatch::Kind> PaletteSearch::startKind(std::span<const char32_t> query,
                                                         std::span<const char32_t> candidate,
                                                         const FuzzyMatch::WordStarts& starts) {
  const std::size_t n = query.size();
  const std::size_t m = candidate.size();
  if (m > 64) {
    const auto kind = FuzzyMatch::contiguousKind(query, candidate);
    if (kind == FuzzyMatch::Kind::substring) return std::nullopt;
    return kind;
  }
  const auto occursAt = [&](std::size_t p) {
    for (std::size_t i = 0; i < n; ++i) {
      if (candidate[p + i] != query[i]) return false;
    }
    return true;
  };
  if (occursAt(0)) return m == n ? FuzzyMatch::Kind::exact : FuzzyMatch::Kind::prefix;
  for (std::uint64_t at = starts.afterWhitespace | starts.afterDelimiter; at != 0; at &= at - 1) {
    const auto p = static_cast<std::size_t>(std::countr_zero(at));
    if (p + n > m) break;
    if (candidate[p] == query[0] && occursAt(p)) return FuzzyMatch::Kind::wordPrefix;
  }
  return std::nullopt;
}

std::optional<FuzzyMatch::Kind> PaletteSearch::contiguousKind(
    std::span<const char32_t> query, std::span<const char32_t> candidate,
    const FuzzyMatch::WordStarts& starts) {
  const std::size_t n = query.size();
  const std::size_t m = candidate.size();
  if (m > 64) return FuzzyMatch::contiguousKind(query, candidate);
  const auto occursAt = [&](std::size_t p) {
    for (std::size_t i = 0; i < n; ++i) {
      if (candidate[p + i] != query[i]) return false;
    }
    return true;
  };
  if (occursAt(0)) return m == n ? FuzzyMatch::Kind::exact : FuzzyMatch::Kind::prefix;
  bool occurs = false;
  const char32_t first = query[0];
  for (std::size_t p = 1; p + n <= m; ++p) {
    if (candidate[p] != first || !occursAt(p)) continue;
    if (((starts.afterWhitespace | starts.afterDelimiter) >> p) & 1) {
      return FuzzyMatch::Kind::wordPrefix;
    }
    occurs = true;
  }
  if (occurs) return FuzzyMatch::Kind::substring;
  return std::nullopt;
}

PaletteSearch::Results PaletteSearch::search(const Query& query, const Ranking& ranking,
                                             std::optional<PaletteCellShape> shape,
                                             std::int64_t limit) const {
  Results result;
  result.items_ = items_.data();
  if (limit < 1 || query.isEmpty()) return result;

  const std::optional<std::string> pattern = query.shortcodePattern();
  const std::vector<char32_t> typed = FuzzyMatch::normalized(pattern ? *pattern : query.typed);
  const std::vector<char32_t> kana =
      pattern ? std::vector<char32_t>{} : FuzzyMatch::normalized(query.kana);
  const QueryForm typedForm(
      typed, pattern.has_value() || static_cast<std::int64_t>(typed.size()) >=
                                        DefaultSettings::minimumScatteredPaletteQueryLength);
  const QueryForm kanaForm(kana, false);

  // The ranking's texts resolve to catalog indices once.
  const std::size_t count = entries.size();
  // Items of another shape are skipped before anything else.
  std::vector<double> usage(count, 0.0);
  std::vector<unsigned char> learned(count, 0);
  std::vector<unsigned char> pinned(count, 0);
  const auto resolve = [&](const std::string& text, auto&& apply) {
    for (const std::uint32_t index : indicesOf(text)) apply(index);
  };
  for (const auto& [text, value] : ranking.usage) {
    const double bonus = usageBonus(value);
    if (bonus != 0) resolve(text, [&](std::size_t i) { usage[i] = bonus; });
  }
  for (const std::string& text : ranking.learned) {
    resolve(text, [&](std::size_t i) { learned[i] = 1; });
  }
  for (const std::string& text : ranking.pinned) {
    resolve(text, [&](std::size_t i) { pinned[i] = 1; });
  }

  // The keys that only a scattered alignment can match, set aside by the contiguous pass for the
  // last one: each waiting item's run of them starts at its `waitingKeys` entry.
  std::vector<ScatteredKey> scatteredKeys;
  const auto waitingKeysStore =
      std::make_unique_for_overwrite<std::uint32_t[]>(typedForm.allowsScattered ? count : 0);
  std::uint32_t* const waitingKeys = waitingKeysStore.get();

  // Returns true once the key is an exact name match, which no other key can beat.
  // `depth` is a `DepthTag`, so that each pass compiles to its own loop.
  // `cover`, when given, is the key's entry in `shortcodeCovers_`.
  // `quarters`, when given, is the key's entry in its list's quarter masks.
  const auto consider = [&](const Key& key, const std::uint64_t* cover,
                            const QuarterMasks* quarters, const QueryForm& form, Best& best,
                            auto depth) {
    const std::span<const char32_t> q = form.scalars;
    if (key.length < q.size() || (key.mask & form.mask) != form.mask ||
        (key.repeatMask & form.repeatMask) != form.repeatMask) {
      return false;
    }
    if (best.found && best.tier > Tier::scattered) {
      // The best this key could do without a scattered match (which cannot win here): exact
      // when it is as long as the query, else a prefix; points only fall with its length.
      const bool couldBeExact = key.length == q.size();
      const Tier ceiling = couldBeExact                  ? Tier::exact
                           : key.field == Field::keyword ? Tier::keywordPrefix
                                                         : Tier::prefix;
      const double ceilingPoints =
          static_cast<double>(static_cast<std::int64_t>(q.size()) -
                              static_cast<std::int64_t>(key.length)) +
          (key.field == Field::name ? DefaultSettings::paletteNameMatchBonus : 0);
      if (ceiling < best.tier || (ceiling == best.tier && ceilingPoints <= best.points)) {
        return false;
      }
    }
    const std::span<const char32_t> candidate(scalars_.data() + key.text + kTextHeader, key.length);
    // A contiguous occurrence decides the kind without aligning; a scattered match is aligned
    // only where it is allowed and could still improve on the best key.
    const bool mayBeContiguous = (key.pairMask & form.pairMask) == form.pairMask;
    if constexpr (depth() == Depth::wordStarts) {
      // A match here begins at a start, so the first query scalar must be one of its scalars.
      const bool mayStart = (key.startMask & form.scalarBits[0]) != 0;
      const std::optional<FuzzyMatch::Kind> kind =
          mayBeContiguous && mayStart ? startKind(q, candidate, startsOf(key)) : std::nullopt;
      if (!kind) {
        // Only a substring or a scattered match is left, which cannot beat a match found here.
        if (!best.found) best.deferred = true;
        return false;
      }
      const Tier tier = tierOf(*kind, key.field);
      const double points = static_cast<double>(static_cast<std::int64_t>(q.size()) -
                                                static_cast<std::int64_t>(key.length)) +
                            (key.field == Field::name ? DefaultSettings::paletteNameMatchBonus : 0);
      if (!best.found || tier > best.tier || (tier == best.tier && points > best.points)) {
        best = {true, tier, points};
      }
      return tier == Tier::exact && key.field == Field::name;
    }
    std::optional<FuzzyMatch::Kind> kind;
    if (mayBeContiguous) kind = contiguousKind(q, candidate, startsOf(key));
    Tier tier;
    double points;
    if (!kind) {
      if (!form.allowsScattered || (best.found && best.tier > Tier::scattered)) return false;
      if constexpr (depth() == Depth::contiguous) {
        best.deferred = true;
        // A key that another key of the item covers for this query can add nothing.
        if (cover != nullptr && (form.mask & *cover) == 0) return false;
        // The key's masks are at hand here and its text is not: a key bounded below the least
        // scattered score allowed is left out, and the others keep their bound for the last
        // pass, which reads neither the key nor (while the bound is below its floor) the text.
        if (quarters != nullptr && !mayHoldInOrder(form, *quarters)) return false;
        const std::int64_t bound = scatteredBound(form, key.startMask, key.pairMask);
        if (bound < form.minimumScatteredScore) return false;
        scatteredKeys.push_back(
            {key.text, key.length, key.shared, static_cast<std::int32_t>(bound)});
        return false;
      }
      const std::optional<std::int64_t> score = form.alignment.score(candidate, startsOf(key));
      if (!score || *score < form.minimumScatteredScore) return false;
      tier = Tier::scattered;
      points = static_cast<double>(*score);
    } else {
      tier = tierOf(*kind, key.field);
      points = static_cast<double>(static_cast<std::int64_t>(q.size()) -
                                   static_cast<std::int64_t>(key.length)) +
               (key.field == Field::name ? DefaultSettings::paletteNameMatchBonus : 0);
    }
    if (!best.found || tier > best.tier || (tier == best.tier && points > best.points)) {
      best = {true, tier, points};
    }
    return tier == Tier::exact && key.field == Field::name;
  };
  // `covers` holds the entries of the range's first `coverCount` keys, the typed list's shortcodes.
  const auto considerRange = [&](const std::vector<Key>& keys,
                                 const std::vector<KeyFilter>& keyMasks,
                                 const std::vector<QuarterMasks>& keyQuarters, KeyRange range,
                                 const std::uint64_t* covers, std::uint32_t coverCount,
                                 const QueryForm& form, Best& best, auto depth) {
    if ((range.mask & form.mask) != form.mask ||
        (range.repeatMask & form.repeatMask) != form.repeatMask) {
      return false;
    }
    // Most keys lack a query scalar, which is tested here before anything else, from masks
    // kept apart from the keys so that passing over a key reads 16 bytes, not the whole key.
    const KeyFilter* masks = keyMasks.data() + range.first;
    for (std::uint32_t k = 0; k < range.count; ++k) {
      if ((masks[k].mask & form.mask) != form.mask) continue;
      const std::uint64_t* cover = k < coverCount ? covers + k : nullptr;
      const QuarterMasks* quarters = keyQuarters.empty() ? nullptr : &keyQuarters[range.first + k];
      if constexpr (depth() != Depth::aligned) {
        // A key lacking a pair of neighbouring query scalars holds no contiguous occurrence,
        // so what it could still give is known without reading it: nothing in this pass at
        // the starts, and in the contiguous pass only an alignment, which its cover or its
        // quarters may rule out.
        if ((masks[k].pairMask & form.pairMask) != form.pairMask) {
          if constexpr (depth() == Depth::wordStarts) {
            if (!best.found) best.deferred = true;
            continue;
          } else {
            if (!form.allowsScattered || (best.found && best.tier > Tier::scattered)) continue;
            if (cover != nullptr && (form.mask & *cover) == 0) continue;
            if (quarters != nullptr && !mayHoldInOrder(form, *quarters)) continue;
            // Tested: `consider` need not test them again.
            cover = nullptr;
            quarters = nullptr;
          }
        }
      }
      if (consider(keys[range.first + k], cover, quarters, form, best, depth)) return true;
    }
    return false;
  };
  const auto evaluate = [&](std::size_t i, auto depth) {
    const Entry& entry = entries[i];
    Best best;
    if (pattern) {
      considerRange(shortcodeKeys_, shortcodeKeyMasks_, shortcodeKeyQuarters_, entry.shortcodes,
                    nullptr, 0, typedForm, best, depth);
    } else {
      const bool done =
          !typed.empty() &&
          considerRange(typedKeys_, typedKeyMasks_, typedKeyQuarters_, entry.typedKeys,
                        shortcodeCovers_.data() + entry.shortcodes.first, entry.shortcodes.count,
                        typedForm, best, depth);
      if (!done && !kana.empty()) {
        considerRange(kanaKeys_, kanaKeyMasks_, {}, entry.kanaKeys, nullptr, 0, kanaForm, best,
                      depth);
      }
    }
    return best;
  };

  std::vector<RankKey> ranked;
  const auto list = [&](std::size_t i, Best best) {
    if (learned[i]) best = {true, Tier::exact, best.found && best.points >= 1 ? best.points : 0};
    if (!best.found) return;
    const double score =
        usage[i] + best.points + (pinned[i] ? DefaultSettings::palettePinnedBonus : 0);
    ranked.push_back(rankKey(
        best.tier, score, ranking.preferredKind && *ranking.preferredKind == entries[i].kind, i));
  };

  // Finding where a key matches costs more the deeper a pass looks, while a weaker tier ranks
  // below every stronger one; so items that only a deeper look could list wait, and a deeper pass
  // takes them only while fewer than `limit` items are listed. Aligning scattered matches, most of
  // a search's work, always waits. A query of one or two scalars matches most items somewhere, so
  // its first pass looks only at key starts and word starts (through their first letters), and
  // substrings wait as well. A learned item is listed whatever it matched, so it is looked at in
  // full at once.
  const bool shortQuery = std::max(typed.size(), kana.size()) <= 2;
  // The items waiting for a later pass, in catalog order: the first `waitingCount`.
  const auto waitingStore = std::make_unique_for_overwrite<std::uint32_t[]>(count);
  std::uint32_t* const waiting = waitingStore.get();
  std::size_t waitingCount = 0;
  ranked.reserve(std::min(count, static_cast<std::size_t>(limit)));
  // An item none of whose searched forms holds every query scalar can only be listed as learned.
  // With `starts`, the same of the scalars at the keys' starts.
  const bool searchesTyped = !typed.empty();
  const bool searchesKana = !kana.empty();
  const bool isPattern = pattern.has_value();
  const auto mayMatch = [&](std::size_t i, bool starts) {
    const std::array<std::uint64_t, 9>& masks = itemMasks_[i];
    const std::size_t at = starts ? 3 : 0;
    const auto holds = [&](std::size_t form, const QueryForm& query) {
      return (masks[at + form] & query.mask) == query.mask &&
             (masks[6 + form] & query.repeatMask) == query.repeatMask;
    };
    if (isPattern) return holds(2, typedForm);
    return (searchesTyped && holds(0, typedForm)) || (searchesKana && holds(1, kanaForm));
  };
  // A one-letter query that lies at no key's start in an item that holds it leaves the item
  // waiting, as looking at each key would.
  const bool oneLetter = typed.size() <= 1 && kana.size() <= 1;
  // An item waits with the keys its pass set aside, if any: only the contiguous pass of a form
  // that may align sets keys aside. An item listed or not matched drops them.
  const bool setsAside = typedForm.allowsScattered;
  const auto waits = [&](std::uint32_t i, const Best& best, std::size_t keysBefore, auto depth) {
    const bool keeps = setsAside && depth() == Depth::contiguous;
    if (!best.found && best.deferred) {
      if (keeps) waitingKeys[waitingCount] = static_cast<std::uint32_t>(keysBefore);
      waiting[waitingCount++] = i;
      return;
    }
    if (keeps) scatteredKeys.resize(keysBefore);
    list(i, best);
  };
  // The first pass reads the keys of most items, each list in order but passing over most keys
  // and items, which the processor does not foresee: the masks of an item some items on are
  // fetched, and the keys of a nearer one whose masks hold the query scalars.
  const auto prefetchKeys = [&](const std::vector<Key>& keys,
                                const std::vector<KeyFilter>& keyMasks, KeyRange range,
                                const QueryForm& form, bool masksOnly) {
    if ((range.mask & form.mask) != form.mask) return;
    const KeyFilter* masks = keyMasks.data() + range.first;
    if (masksOnly) {
      __builtin_prefetch(masks);
      return;
    }
    for (std::uint32_t k = 0; k < range.count; ++k) {
      if ((masks[k].mask & form.mask) == form.mask) __builtin_prefetch(&keys[range.first + k]);
    }
  };
  const auto prefetchItem = [&](std::size_t i, bool masksOnly) {
    if (i >= count) return;
    const Entry& entry = entries[i];
    if (isPattern) {
      prefetchKeys(shortcodeKeys_, shortcodeKeyMasks_, entry.shortcodes, typedForm, masksOnly);
      return;
    }
    if (searchesTyped) {
      prefetchKeys(typedKeys_, typedKeyMasks_, entry.typedKeys, typedForm, masksOnly);
    }
    if (searchesKana) prefetchKeys(kanaKeys_, kanaKeyMasks_, entry.kanaKeys, kanaForm, masksOnly);
  };
  const auto firstPass = [&](auto depth) {
    for (std::size_t i = 0; i < count; ++i) {
      prefetchItem(i + 2 * kLookAhead, true);
      prefetchItem(i + kLookAhead, false);
      if (!learned[i] && !mayMatch(i, false)) continue;
      if (shape && cellShape(entries[i].kind) != *shape) continue;
      if constexpr (depth() == Depth::wordStarts) {
        if (oneLetter && !learned[i] && !mayMatch(i, true)) {
          waiting[waitingCount++] = static_cast<std::uint32_t>(i);
          continue;
        }
      }
      const std::size_t keysBefore = scatteredKeys.size();
      const Best best = learned[i] ? evaluate(i, DepthTag<Depth::aligned>{}) : evaluate(i, depth);
      waits(static_cast<std::uint32_t>(i), best, keysBefore, depth);
    }
  };
  // Waiting items are taken in order and put back in place.
  const auto contiguousPass = [&] {
    if (ranked.size() >= static_cast<std::size_t>(limit)) return;
    const std::size_t before = waitingCount;
    waitingCount = 0;
    for (std::size_t w = 0; w < before; ++w) {
      const std::size_t keysBefore = scatteredKeys.size();
      const DepthTag<Depth::contiguous> depth;
      waits(waiting[w], evaluate(waiting[w], depth), keysBefore, depth);
    }
  };
  // The items left after the contiguous pass hold no contiguous occurrence in any key, so the
  // last pass only aligns the keys set aside for them. Every item it lists is scattered, below
  // all listed before it; so only the best `room` of them count, kept in a heap whose least one
  // bounds the rest.
  const auto alignPass = [&] {
    const std::size_t room = static_cast<std::size_t>(limit) - ranked.size();
    // Each key text's alignment score (only the typed form aligns): a text's alignment depends
    // on nothing else, and many items share their words.
    constexpr std::int64_t kUnaligned = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kNoAlignment = kUnaligned + 1;
    std::vector<std::int64_t> alignments(sharedTextCount_, kUnaligned);
    std::vector<RankKey> least;
    least.reserve(std::min(room, waitingCount) + 1);
    const auto greater = [](RankKey a, RankKey b) { return a > b; };
    bool hasCutoff = false;
    RankKey cutoff = 0;
    const QueryForm& form = typedForm;
    const std::int64_t minimum = form.minimumScatteredScore;
    const auto keysEndOf = [&](std::size_t w) {
      return w + 1 < waitingCount ? waitingKeys[w + 1] : scatteredKeys.size();
    };
    // The waiting items by the most their keys' bounds let them score, highest first, so that
    // the least listed score rises early and bounds out as many keys as it can, and the items
    // left once no item's bound reaches it are not looked at. The order decides nothing else:
    // the listed items are ranked by their rank keys at the end. A counting sort, since the
    // bounds are small whole numbers.
    const auto mostOf = [&](std::size_t w) {
      std::int32_t most = std::numeric_limits<std::int32_t>::min();
      for (std::size_t k = waitingKeys[w]; k < keysEndOf(w); ++k) {
        most = std::max(most, scatteredKeys[k].bound);
      }
      if (most == std::numeric_limits<std::int32_t>::min()) return std::int64_t{-1};
      const std::uint32_t i = waiting[w];
      const double extra = usage[i] + (pinned[i] ? DefaultSettings::palettePinnedBonus : 0);
      return static_cast<std::int64_t>(most) + static_cast<std::int64_t>(std::ceil(extra));
    };
    std::vector<std::int64_t> mosts(waitingCount);
    std::int64_t highest = -1;
    for (std::size_t w = 0; w < waitingCount; ++w) {
      mosts[w] = mostOf(w);
      highest = std::max(highest, mosts[w]);
    }
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(highest + 2), 0);
    for (const std::int64_t most : mosts) {
      if (most >= 0) ++starts[static_cast<std::size_t>(highest - most) + 1];
    }
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    const std::size_t orderCount = starts.back();
    std::vector<std::uint32_t> order(orderCount);
    for (std::size_t w = 0; w < waitingCount; ++w) {
      if (mosts[w] >= 0) {
        order[starts[static_cast<std::size_t>(highest - mosts[w])]++] =
            static_cast<std::uint32_t>(w);
      }
    }
    for (std::size_t o = 0; o < orderCount; ++o) {
      const std::size_t w = order[o];
      const std::uint32_t i = waiting[w];
      if (hasCutoff && static_cast<double>(mosts[w]) < scoreOf(cutoff)) break;
      // The texts lie all over the index: those of an item a few on are fetched while this one
      // is aligned.
      if (o + kLookAhead < orderCount) {
        const std::size_t ahead = order[o + kLookAhead];
        for (std::size_t k = waitingKeys[ahead]; k < keysEndOf(ahead); ++k) {
          const char32_t* text = scalars_.data() + scatteredKeys[k].text;
          __builtin_prefetch(text);
          __builtin_prefetch(text + 16);
        }
      }
      const std::size_t keysEnd = keysEndOf(w);
      const double base = usage[i];
      const double pin = pinned[i] ? DefaultSettings::palettePinnedBonus : 0;
      const bool preferred = ranking.preferredKind && *ranking.preferredKind == entries[i].kind;
      // Once `room` items are listed, the least alignment score that would list this item above
      // the least of them: a key bounded below it cannot list the item.
      std::int64_t floor = minimum;
      if (hasCutoff) {
        const auto beats = [&](std::int64_t score) {
          return rankKey(Tier::scattered, base + static_cast<double>(score) + pin, preferred, i) >
                 cutoff;
        };
        std::int64_t atLeast = static_cast<std::int64_t>(std::floor(scoreOf(cutoff) - base - pin));
        while (beats(atLeast)) --atLeast;
        while (!beats(atLeast)) ++atLeast;
        floor = std::max(floor, atLeast);
      }
      std::int64_t best = kNoAlignment;
      for (std::size_t k = waitingKeys[w]; k < keysEnd; ++k) {
        const ScatteredKey& key = scatteredKeys[k];
        std::int64_t* known = key.shared == kNotShared ? nullptr : &alignments[key.shared];
        std::int64_t score;
        if (known != nullptr && *known != kUnaligned) {
          score = *known;
        } else {
          // The item lacks a contiguous occurrence in every key, which bounds the score from the
          // key's masks alone (see the contiguous pass): a bound below the floor keeps this key
          // from listing this item without reading its text. Many keys left hold the query
          // scalars out of order, which the alignment's one pass over the text finds before
          // aligning.
          if (key.bound < floor) {
            continue;
          } else {
            const std::span<const char32_t> candidate(scalars_.data() + key.text + kTextHeader,
                                                      key.length);
            const std::optional<std::int64_t> aligned =
                form.alignment.score(candidate, startsOf(key.text), floor);
            // Below a floor above the least allowed, the text may still list another item.
            if (!aligned && floor > minimum) continue;
            score = aligned.value_or(kNoAlignment);
          }
          if (known != nullptr) *known = score;
        }
        if (score != kNoAlignment && score >= minimum) best = std::max(best, score);
      }
      if (best == kNoAlignment) continue;
      list(i, {true, Tier::scattered, static_cast<double>(best)});
      least.push_back(ranked.back());
      std::push_heap(least.begin(), least.end(), greater);
      if (least.size() > room) {
        std::pop_heap(least.begin(), least.end(), greater);
        least.pop_back();
      }
      if (least.size() == room) {
        hasCutoff = true;
        cutoff = least.front();
      }
    }
  };
  if (shortQuery) {
    firstPass(DepthTag<Depth::wordStarts>{});
    contiguousPass();
  } else {
    firstPass(DepthTag<Depth::contiguous>{});
  }
  if (ranked.size() < static_cast<std::size_t>(limit) && !scatteredKeys.empty()) alignPass();

  // The catalog index breaks every tie, so the order is total and selecting the first `limit`
  // before sorting them gives exactly what a stable sort of the whole list would.
  const auto before = [](RankKey a, RankKey b) { return a > b; };
  const std::size_t kept = std::min(ranked.size(), static_cast<std::size_t>(limit));
  const auto keptEnd = ranked.begin() + static_cast<std::ptrdiff_t>(kept);
  if (kept < ranked.size()) std::nth_element(ranked.begin(), keptEnd, ranked.end(), before);
  std::sort(ranked.begin(), keptEnd, before);
  result.indices_.reserve(kept);
  for (std::size_t r = 0; r < kept; ++r) {
    result.indices_.push_back(static_cast<std::uint32_t>(rankIndex(ranked[r])));
  }
  return result;
}

// MARK: Emoji for a conversion

std::vector<PaletteItem> PaletteSearch::emoji(std::string_view reading,
                                              const std::optional<EmojiWord>& word,
                                              const Ranking& ranking, std::int64_t limit) const {
  if (limit < 1) return {};
  const std::string key = textOf(FuzzyMatch::normalized(reading));
  const auto byReading = emojiByReading.find(key);
  static const std::vector<ReadingMatch> kNoMatches;
  const std::vector<ReadingMatch>& readingMatches =
      byReading == emojiByReading.end() ? kNoMatches : byReading->second;

  // The synonym emoji's catalog indices in table order, and each one's position.
  std::vector<std::size_t> synonymIndices;
  std::unordered_map<std::size_t, std::size_t> synonymOrder;
  if (word) {
    for (const std::string& text : synonyms.emoji(reading, *word)) {
      const auto found = emojiByText.find(text);
      if (found == emojiByText.end()) continue;
      if (synonymOrder.try_emplace(found->second, synonymIndices.size()).second) {
        synonymIndices.push_back(found->second);
      }
    }
  }

  // The relevance rules run last, on the ranked reading matches, only until the limit is met:
  // dropping elements keeps the others' order, so ranking first and filtering lazily gives what
  // filtering everything first would.
  std::vector<ReadingMatch> candidates;
  candidates.reserve(synonymIndices.size() + readingMatches.size());
  for (std::size_t index : synonymIndices) candidates.push_back({index, false});
  for (const ReadingMatch& match : readingMatches) {
    if (word && synonymOrder.contains(match.index)) continue;
    candidates.push_back(match);
  }

  struct Ranked {
    std::size_t index;
    bool learned;
    std::size_t order;
    double points;
    bool isSynonym;
  };
  struct History {
    double usage = 0;
    bool pinned = false;
    bool learned = false;
  };
  const auto historyOf = [&](std::size_t index) {
    const std::string& text = items_[index].text;
    History history;
    if (const auto usage = ranking.usage.find(text); usage != ranking.usage.end()) {
      history.usage = usageBonus(usage->second);
    }
    history.pinned = ranking.pinned.contains(text);
    history.learned = ranking.learned.contains(text);
    return history;
  };

  std::vector<Ranked> ranked;
  ranked.reserve(candidates.size());
  for (const ReadingMatch& candidate : candidates) {
    const History history = historyOf(candidate.index);
    const double points = (candidate.isName ? DefaultSettings::paletteNameMatchBonus : 0) +
                          history.usage +
                          (history.pinned ? DefaultSettings::palettePinnedBonus : 0);
    const auto synonym = synonymOrder.find(candidate.index);
    const bool isSynonym = synonym != synonymOrder.end();
    ranked.push_back({candidate.index, history.learned,
                      isSynonym ? synonym->second : synonymIndices.size(), points, isSynonym});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.learned != b.learned) return a.learned;
    if (a.order != b.order) return a.order < b.order;
    if (a.points != b.points) return a.points > b.points;
    return a.index < b.index;
  });
  std::vector<PaletteItem> result;
  for (const Ranked& r : ranked) {
    if (result.size() >= static_cast<std::size_t>(limit)) break;
    if (word && !r.isSynonym && !EmojiRelevance::matches(items_[r.index], reading, *word)) {
      continue;
    }
    result.push_back(items_[r.index]);
  }
  return result;
}

}  // namespace yorune

std::size_t std::hash<yorune::PaletteSearch::Query>::operator()(
    const yorune::PaletteSearch::Query& query) const noexcept {
  std::size_t seed = yorune::text::canonicalHash(query.typed);
  yorune::hashCombine(seed, yorune::text::canonicalHash(query.kana));
  return seed;
}
