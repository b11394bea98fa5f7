#include "YoruneDomain/Correction/KeyEditSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "YoruneDomain/Correction/KeyEditSearchReadings.h"
#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/NumberFormat.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// What a plausibility score that is infinite or not a number counts as: the score of a text the
// model cannot convert.
constexpr double kUnscoredPlausibility = DefaultSettings::unconvertiblePlausibility;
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

constexpr std::u32string_view kORow = U"おこそとのほもよろごぞどぼぽょ";
constexpr std::u32string_view kERow = U"えけせてねへめれげぜでべぺ";

char32_t foldedKana(char32_t scalar) {
  switch (scalar) {
    case U'ぢ':
      return U'じ';
    case U'づ':
      return U'ず';
    case U'を':
      return U'お';
    case U'は':
      return U'わ';
    case U'へ':
      return U'え';
    default:
      return scalar;
  }
}

// True for a scalar the pronunciation fold may change: one `foldedKana` changes, or う and い,
// which it changes after some kana.
bool mayFold(char32_t scalar) {
  return foldedKana(scalar) != scalar || scalar == U'う' || scalar == U'い';
}

// MARK: Character offsets

// A text in NFC with the byte offsets where its characters start, and its end. A short simple
// text (a reading, or a window of one) is borrowed and measured from its lead bytes without
// allocating; any other is normalized and segmented.
class MeasuredText {
 public:
  explicit MeasuredText(std::string_view text) {
    if (text.size() < kInline && text::isSimpleText(text)) {
      view_ = text;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // CR LF is the one pair of simple scalars that makes one character.
        const bool continues =
            (byte & 0xC0) == 0x80 || (byte == '\n' && i > 0 && text[i - 1] == '\r');
        if (!continues) inline_[count_++] = i;
      }
      inline_[count_] = text.size();
    } else {
      owned_ = text::nfc(text);
      view_ = owned_;
      heap_ = text::characterBoundaries(view_);
      count_ = heap_.size() - 1;
    }
  }
  MeasuredText(const MeasuredText&) = delete;
  MeasuredText& operator=(const MeasuredText&) = delete;

  std::int64_t count() const { return static_cast<std::int64_t>(count_); }
  std::string_view character(std::int64_t index) const { return slice(index, index + 1); }
  // Characters `from` up to, not including, `to`.
  std::string_view slice(std::int64_t from, std::int64_t to) const {
    const std::size_t first = at(static_cast<std::size_t>(from));
    return view_.substr(first, at(static_cast<std::size_t>(to)) - first);
  }

 private:
  static constexpr std::size_t kInline = 96;
  std::size_t at(std::size_t index) const { return heap_.empty() ? inline_[index] : heap_[index]; }

  std::string owned_;
  std::string_view view_;
  std::array<std::size_t, kInline + 1> inline_{};
  std::vector<std::size_t> heap_;
  std::size_t count_ = 0;
};

// Byte equality of two characters, which are a few bytes long: a loop beats a library call.
bool sameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// `count` bytes of `text` from `from`, which the caller knows to lie inside it: hot loops pass
// bounds they have already checked, and the checked form is a call of its own.
std::string_view slice(std::string_view text, std::size_t from, std::size_t count) {
  assert(from <= text.size() && count <= text.size() - from);
  return std::string_view(text.data() + from, count);
}

double localGainOver(const MeasuredText& c, const MeasuredText& o, std::int64_t window,
                     KeyEditSearch::Plausibility plausibility) {
  const std::int64_t cCount = c.count();
  const std::int64_t oCount = o.count();
  const std::int64_t shorter = std::min(cCount, oCount);
  std::int64_t prefix = 0;
  while (prefix < shorter && sameBytes(c.character(prefix), o.character(prefix))) ++prefix;
  std::int64_t suffix = 0;
  while (suffix < shorter &&
         sameBytes(c.character(cCount - 1 - suffix), o.character(oCount - 1 - suffix))) {
    ++suffix;
  }
  suffix = std::min(suffix, shorter - prefix);
  // A window wider than the longer text takes it whole, and a negative one none of the
  // unchanged characters, so clamping keeps the sums below in range for any caller's window.
  window = std::clamp<std::int64_t>(window, 0, std::max(cCount, oCount));
  const std::int64_t start = std::max<std::int64_t>(0, prefix - window);
  const auto windowOf = [&](const MeasuredText& text) {
    const std::int64_t count = text.count();
    const std::int64_t from = std::min(start, count);
    const std::int64_t end = std::max(from, std::min(count, count - suffix + window));
    return text.slice(from, end);
  };
  return finitePlausibility(plausibility(windowOf(c))) -
         finitePlausibility(plausibility(windowOf(o)));
}

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The bytes `a` and `b` start with alike, compared a word at a time: candidates share most of
// their bytes with the typed ones, so these loops are most of what comparing them costs.
std::size_t commonPrefix(std::string_view a, std::string_view b) {
  const std::size_t limit = std::min(a.size(), b.size());
  std::size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; at + 8 <= limit; at += 8) {
      std::uint64_t x = 0;
      std::uint64_t y = 0;
      std::memcpy(&x, a.data() + at, 8);
      std::memcpy(&y, b.data() + at, 8);
      if (x != y) return at + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
    }
  }
  while (at < limit && a[at] == b[at]) ++at;
  return at;
}

// The bytes `a` and `b` end with alike, at most `limit`.
std::size_t commonSuffix(std::string_view a, std::string_view b, std::size_t limit) {
  limit = std::min({limit, a.size(), b.size()});
  std::size_t length = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; length + 8 <= limit; length += 8) {
      std::uint64_t x = 0;
      std::uint64_t y = 0;
      std::memcpy(&x, a.data() + a.size() - length - 8, 8);
      std::memcpy(&y, b.data() + b.size() - length - 8, 8);
      if (x != y) return length + static_cast<std::size_t>(std::countl_zero(x ^ y)) / 8;
    }
  }
  while (length < limit && a[a.size() - 1 - length] == b[b.size() - 1 - length]) ++length;
  return length;
}

// True for text each of whose scalars is a character (simple text without a CR, which is what
// readings nearly always are): its characters are then found from its bytes, without segmenting.
bool isScalarText(std::string_view text) {
  return text.find('\r') == std::string_view::npos && text::isSimpleText(text);
}

// Where two texts part: the bytes both start with and the bytes both end with, each a whole
// number of scalars and neither reaching into the other's stretch in either text.
struct Change {
  std::size_t prefixBytes = 0;
  std::size_t suffixBytes = 0;
};

// The same, with the bytes themselves: all the bytes both start with, and the bytes both end with
// among those after that prefix in the shorter text. `change` needs one scan of each end, shared.
struct Parting {
  std::size_t prefix = 0;
  std::size_t suffix = 0;
  Change change;
};

// `knownPrefix` and `knownSuffix` are bytes the caller knows both start and end with alike; they
// are not compared again.
Parting partingBetween(std::string_view c, std::string_view o, std::size_t knownPrefix = 0,
                       std::size_t knownSuffix = 0) {
  const std::size_t shorterBytes = std::min(c.size(), o.size());
  assert(knownPrefix <= shorterBytes && c.substr(0, knownPrefix) == o.substr(0, knownPrefix));
  assert(knownSuffix <= shorterBytes &&
         c.substr(c.size() - knownSuffix) == o.substr(o.size() - knownSuffix));
  Parting parting;
  parting.prefix = knownPrefix + commonPrefix(slice(c, knownPrefix, c.size() - knownPrefix),
                                              slice(o, knownPrefix, o.size() - knownPrefix));
  Change& change = parting.change;
  change.prefixBytes = parting.prefix;
  while (change.prefixBytes > 0 &&
         ((change.prefixBytes < c.size() && isContinuationByte(c[change.prefixBytes])) ||
          (change.prefixBytes < o.size() && isContinuationByte(o[change.prefixBytes])))) {
    --change.prefixBytes;
  }
  // The same scalars end both, so the text with less after the prefix bounds them.
  const std::size_t limit = shorterBytes - change.prefixBytes;
  std::size_t& suffix = change.suffixBytes;
  const std::size_t known = std::min(knownSuffix, limit);
  suffix = known + commonSuffix(slice(c, 0, c.size() - known), slice(o, 0, o.size() - known),
                                limit - known);
  // A common suffix under a smaller limit is the same suffix cut to that limit.
  parting.suffix = std::min(suffix, shorterBytes - parting.prefix);
  while (suffix > 0 && isContinuationByte(c[c.size() - suffix])) --suffix;
  return parting;
}

Change changeBetween(std::string_view c, std::string_view o) { return partingBetween(c, o).change; }

// The typed reading, measured once for the gains of many candidates.
class TypedText {
 public:
  explicit TypedText(std::string_view text)
      : text_(text), measured_(text), isScalarText_(isScalarText(text)) {
    if (!isScalarText_) return;
    // Where its scalars start, and which scalar starts at each such byte, so that a window is
    // found without walking over the bytes around a change.
    scalarAt_.assign(text.size() + 1, 0);
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (isContinuationByte(text[at])) continue;
      scalarAt_[at] = static_cast<std::uint32_t>(starts_.size());
      starts_.push_back(static_cast<std::uint32_t>(at));
    }
    scalarAt_[text.size()] = static_cast<std::uint32_t>(starts_.size());
    starts_.push_back(static_cast<std::uint32_t>(text.size()));
  }

  double gainOf(std::string_view candidate, std::int64_t window,
                KeyEditSearch::Plausibility plausibility) const {
    if (!isScalarText_)
      return localGainOver(MeasuredText(candidate), measured_, window, plausibility);
    return gainOf(candidate, changeBetween(candidate, text_), window, plausibility);
  }
  // The same with `change`, which is `changeBetween(candidate, text)`. `changesScalarText` tells,
  // when true, that the caller knows the changed stretch to be text each of whose scalars is a
  // character.
  double gainOf(std::string_view candidate, const Change& change, std::int64_t window,
                KeyEditSearch::Plausibility plausibility, bool changesScalarText = false) const {
    const std::size_t changedEnd = candidate.size() - change.suffixBytes;
    if (!isScalarText_ ||
        (!changesScalarText &&
         !isScalarText(candidate.substr(change.prefixBytes, changedEnd - change.prefixBytes)))) {
      return localGainOver(MeasuredText(candidate), measured_, window, plausibility);
    }
    // Every scalar of both texts is then a character, so the window is the changed scalars and
    // `window` unchanged ones each side. The bytes before and after the change are the typed
    // reading's, whose scalar starts are known, and the window reaches as far into them in both.
    const auto reach = static_cast<std::size_t>(std::max<std::int64_t>(window, 0));
    const std::size_t lastScalar = starts_.size() - 1;
    const std::size_t before = scalarAt_[change.prefixBytes];
    const std::size_t from = starts_[before - std::min<std::size_t>(before, reach)];
    const std::size_t typedEnd = text_.size() - change.suffixBytes;
    const std::size_t after =
        starts_[std::min<std::size_t>(lastScalar, scalarAt_[typedEnd] + reach)] - typedEnd;
    const auto windowOf = [&](std::string_view text) {
      const std::size_t end = text.size() - change.suffixBytes + after;
      return slice(text, from, std::max(from, end) - from);
    };
    return finitePlausibility(plausibility(windowOf(candidate))) -
           finitePlausibility(plausibility(windowOf(text_)));
  }

 private:
  std::string_view text_;
  MeasuredText measured_;
  bool isScalarText_;
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> scalarAt_;
};

// MARK: Readings

bool isASCIILetterByte(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// The raw reading is a reading: not empty, and no character is a lone ASCII letter.
bool isReading(std::string_view raw) {
  if (raw.empty()) return false;
  bool needsCharacters = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Kana are bytes from 0x80 up: eight such bytes at a time hold no letter.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::uint64_t word = 0;
    while (i + sizeof word <= raw.size() &&
           (std::memcpy(&word, raw.data() + i, sizeof word), (word & kHighBits) == kHighBits)) {
      i += sizeof word;
    }
    if (i == raw.size()) break;
    if (!isASCIILetterByte(raw[i])) continue;
    // A letter followed by nothing or by a simple scalar (ASCII, kana) is a character of its
    // own; only a mark or the like could join it.
    std::size_t next = i + 1;
    if (next == raw.size() || text::isSimpleScalar(text::decodeScalar(raw, next))) return false;
    needsCharacters = true;
  }
  if (!needsCharacters) return true;
  for (const std::string_view character : text::Characters(raw)) {
    if (character.size() == 1 && isASCIILetterByte(character[0])) return false;
  }
  return true;
}

// The raw reading as a reading: none when empty or when a character is a lone ASCII letter.
std::optional<std::string> readingFromRaw(std::string raw) {
  if (!isReading(raw)) return std::nullopt;
  return raw;
}

// MARK: Syllabic n

bool isN(std::string_view character) { return character.size() == 1 && character[0] == 'n'; }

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

// True when every reading the keys and their edits type through `table` (with the standard
// symbol sequences) is text each of whose scalars is a character: printable ASCII keys, whose
// letters left over stay as they are, a table of simple kana and simple symbols.
bool typesScalarText(std::string_view keys, const RomajiTable& table) {
  const SymbolSequenceSet& symbols = *SymbolSequenceSet::standard();
  return table.hasSimpleKana() &&
         std::all_of(keys.begin(), keys.end(),
                     [](char key) { return key >= 0x20 && key < 0x7F; }) &&
         std::all_of(symbols.forms().begin(), symbols.forms().end(),
                     [](const SymbolSequenceSet::Form& form) { return isScalarText(form.symbol); });
}

// Byte offset where the last `count` scalars of `text` start; none when it has fewer.
std::optional<std::size_t> startOfLastScalars(std::string_view text, std::int64_t count) {
  std::size_t at = text.size();
  for (std::int64_t found = 0; found < count; ++found) {
    if (at == 0) return std::nullopt;
    --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  }
  return at;
}

// Keys a candidate is known to share with the typed keys: its first `prefix` and its last
// `suffix`.
struct SharedKeys {
  std::size_t prefix = 0;
  std::size_t suffix = 0;
};
// Bytes a candidate's reading is known to share with the reading given to
// `CandidateTyping::measureAgainst`, at its start and at its end; at least these, not necessarily
// all.
struct SharedReading {
  std::size_t prefix = 0;
  std::size_t suffix = 0;
};

// The keys `joined` with an "n" put before its key `added`, compared without being made.
struct VariantKeys {
  std::string_view joined;
  std::size_t added = 0;

  std::size_t size() const { return joined.size() + 1; }
  // True when the keys from `from` on are `other`.
  bool endsWith(std::size_t from, std::string_view other) const {
    if (from > size() || size() - from != other.size()) return false;
    if (from > added) return joined.substr(from - 1) == other;
    const std::size_t before = added - from;
    return joined.substr(from, before) == other.substr(0, before) && other[before] == 'n' &&
           joined.substr(added) == other.substr(before + 1);
  }
  // True when the keys start with `other`.
  bool startsWith(std::string_view other) const {
    if (other.size() > size()) return false;
    if (other.size() <= added) return joined.substr(0, other.size()) == other;
    return joined.substr(0, added) == other.substr(0, added) && other[added] == 'n' &&
           joined.substr(added, other.size() - added - 1) == other.substr(added + 1);
  }
};

// Types candidate key sequences. When every typed key is one ASCII byte, a candidate continues
// from the buffer state of the longest prefix it shares with the typed keys (or with one of their
// nasal variants, which most candidates repeat), so only the keys after the edit are typed again;
// a buffer is a function of the keys typed into it, so the reading is the same. Otherwise, and
// when asked to, each candidate is typed afresh.
//
// A candidate's typing also rejoins the typed keys' typing: once the rest of its keys are the
// rest of a base's keys, its pending letters equal the base's at the same key, and its kana ends
// with everything of the base's kana that a later key can still read or change (the stretch a
// symbol sequence may replace), the later keys do to both exactly the same. The reading is then
// the candidate's kana before that stretch and the base's final reading from it on. This holds
// when every scalar of the kana is a character of its own, so that positions counted in
// characters are the same from the end of both: printable ASCII keys, a table of simple kana and
// simple symbols.
class CandidateTyping {
 public:
  CandidateTyping(std::span<const std::string_view> keys,
                  const std::shared_ptr<const RomajiTable>& table, bool reusesPrefixes)
      : table_(table),
        scratch_(detail::readingOnlyComposition(table, SymbolSequenceSet::standard())) {
    const bool ascii = std::all_of(keys.begin(), keys.end(), [](std::string_view key) {
      return key.size() == 1 && static_cast<unsigned char>(key[0]) < 128;
    });
    if (!reusesPrefixes || !ascii) return;
    std::string joined;
    join(keys, joined);
    splices_ = typesScalarText(joined, *table_);
    // A symbol sequence is matched on the last characters of the kana, of which the key that
    // completes it typed at least one.
    readWindow_ = std::max<std::int64_t>(0, SymbolSequenceSet::standard()->longestFormLength() - 1);
    addBase(joined, SIZE_MAX);
    forEachNasalVariant(keys, [&](std::size_t at) {
      std::string variant = joined;
      variant.insert(at, "n");
      addBase(variant, at);
    });
  }

  // What `variantReading` found of a variant.
  enum class VariantTyping {
    // Its reading does not follow from the candidate's typing.
    unknown,
    // It does, and is no reading: empty, or holding an ASCII letter of its own.
    noReading,
    // It does, and is set.
    reading,
  };

  // Sets `reading` (and `known`) to the reading of the variant of the last candidate `rawReading`
  // typed, `joined`, with an "n" put before its key `added`, when it follows from that typing and
  // the typed keys' variant `base` (1 for the first); `unknown`, with nothing set, when it does
  // not. Call it before typing anything else. A reading that would be empty, end with an ASCII
  // letter, or have one at byte `letterAt` where the candidate's reading has it (SIZE_MAX for
  // none) is told as `noReading` without being made: a candidate's variants mostly keep what made
  // it no reading, letters still pending where its keys end or left over by its edit.
  //
  // A variant whose key comes after where the candidate's typing rejoined the typed keys' has
  // typed what the candidate typed up to there, and its keys go on as the variant base's do: it
  // rejoins that base where the candidate rejoined the first. One whose key comes before where
  // the candidate's typing began starts from the variant base's buffer instead of the first's;
  // where the two buffers have the same pending letters and end with the same kana, and the
  // candidate's keys read or changed none of the kana before that, the variant's buffer is the
  // candidate's with the variant base's kana before that end.
  VariantTyping variantReading(std::string_view joined, std::size_t added, std::size_t baseIndex,
                               std::size_t letterAt, std::string& reading,
                               SharedReading* known) const {
    if (known) *known = {};
    if (baseIndex >= bases_.size()) return VariantTyping::unknown;
    if (!last_.rejoined) {
      return last_.typedToEnd
                 ? unjoinedVariantReading(joined, added, bases_[baseIndex], reading, known)
                 : VariantTyping::unknown;
    }
    if (last_.tailBase != 0) return VariantTyping::unknown;
    const Base& base = bases_[baseIndex];
    const std::string_view keys = base.keys;
    const VariantKeys variant{joined, added};
    if (added >= last_.typed) {
      const std::size_t at = last_.at;
      // From where it rejoined, the candidate's keys are the typed keys' from `at`: the variant's
      // are the base's when its "n" stands as far into them as the base's does.
      const bool sameTail = at <= base.added && added - last_.typed == base.added - at;
      assert(!sameTail || variant.endsWith(last_.typed, keys.substr(at)));
      if (at > keys.size() || (!sameTail && !variant.endsWith(last_.typed, keys.substr(at)))) {
        return VariantTyping::unknown;
      }
      const std::string_view tail = scratch_.kana();
      const std::optional<Rejoining> rejoining =
          rejoiningAt(base, at, scratch_.pending(), {}, tail);
      if (!rejoining) return VariantTyping::unknown;
      // Both readings start with the same bytes of the buffer's kana.
      if (endsInLetter(base, *rejoining, {}, tail) ||
          (letterAt < last_.own && letterAt < rejoining->own)) {
        return VariantTyping::noReading;
      }
      assemble(base, *rejoining, {}, tail, reading);
      if (known && measures_) {
        const std::size_t readingTail = base.reading.size() - rejoining->kept;
        *known = {std::min({bases_[last_.prefixBase].sharedPrefixes[last_.prefixLength],
                            last_.touched, reading.size() - readingTail}),
                  std::min(readingTail, base.sharedSuffix)};
      }
      return VariantTyping::reading;
    }
    const std::size_t length = last_.prefixLength;
    if (added > length || last_.prefixBase != 0 || length + 1 > keys.size()) {
      return VariantTyping::unknown;
    }
    // The candidate's keys are the typed keys' up to `length` and from `at` on: with its "n"
    // where the base has it, before both, the variant's keys are the base's there too.
    const bool sameKeys = added == base.added && added <= last_.at;
    assert(!sameKeys || (variant.startsWith(keys.substr(0, length + 1)) &&
                         variant.endsWith(last_.typed + 1, keys.substr(last_.at + 1))));
    if (!sameKeys && (!variant.startsWith(keys.substr(0, length + 1)) ||
                      !variant.endsWith(last_.typed + 1, keys.substr(last_.at + 1)))) {
      return VariantTyping::unknown;
    }
    const Composition& ours = bases_[0].states[length];
    const Composition& theirs = base.states[length + 1];
    const std::size_t sameEnd = base.sameEnds[length + 1];
    if (ours.pending() != theirs.pending() || last_.touched < ours.kana().size() - sameEnd) {
      return VariantTyping::unknown;
    }
    const std::string_view head =
        std::string_view(theirs.kana()).substr(0, theirs.kana().size() - sameEnd);
    if (scratch_.kana().size() < ours.kana().size() - sameEnd) return VariantTyping::unknown;
    const std::string_view tail =
        std::string_view(scratch_.kana()).substr(ours.kana().size() - sameEnd);
    const std::optional<Rejoining> rejoining =
        rejoiningAt(base, last_.at + 1, scratch_.pending(), head, tail);
    if (!rejoining) return VariantTyping::unknown;
    if (endsInLetter(base, *rejoining, head, tail)) return VariantTyping::noReading;
    assemble(base, *rejoining, head, tail, reading);
    if (known && measures_) {
      const std::size_t readingTail = base.reading.size() - rejoining->kept;
      *known = {
          std::min({base.sharedPrefixes[length + 1], head.size(), reading.size() - readingTail}),
          std::min(readingTail, base.sharedSuffix)};
    }
    return VariantTyping::reading;
  }

  // True when every reading of the keys and their edits is text each of whose scalars is a
  // character.
  bool readsScalarText() const { return splices_; }

  // Lets `rawReading` tell what a reading shares with `original` (the typed keys' reading) from
  // what it knows of its typing, so that the caller need not compare the whole of both.
  void measureAgainst(std::string_view original) {
    if (bases_.empty() || !splices_ || bases_[0].reading != original) return;
    for (Base& base : bases_) {
      base.sharedPrefixes.resize(base.states.size());
      for (std::size_t index = 0; index < base.states.size(); ++index) {
        base.sharedPrefixes[index] = commonPrefix(base.states[index].kana(), original);
      }
      base.sharedSuffix = commonSuffix(base.reading, original, SIZE_MAX);
    }
    measures_ = true;
  }

  // Sets `reading` to the raw reading of the candidate keys, and `known` (when given) to what it
  // shares with the measured reading.
  void rawReading(const std::string& candidate, std::string& reading, SharedKeys shared = {},
                  SharedReading* known = nullptr) {
    if (known) *known = {};
    if (bases_.empty()) {
      reading = typedReading(candidate, table_);
      return;
    }
    assert(shared.prefix + shared.suffix <= std::min(candidate.size(), bases_[0].keys.size()) &&
           candidate.compare(0, shared.prefix, bases_[0].keys, 0, shared.prefix) == 0 &&
           candidate.compare(candidate.size() - shared.suffix, shared.suffix, bases_[0].keys,
                             bases_[0].keys.size() - shared.suffix, shared.suffix) == 0);
    std::size_t bestBase = 0;
    std::size_t bestLength = 0;
    for (std::size_t index = 0; index < bases_.size(); ++index) {
      const Base& base = bases_[index];
      // A base shares with the candidate what both share with the typed keys, and a variant base
      // that shares less with them than the candidate does starts no longer with its keys than
      // the typed keys do.
      if (index > 0 && shared.prefix > base.agreesBefore) continue;
      const std::size_t start = std::min(shared.prefix, base.agreesBefore);
      const std::size_t length = start + commonPrefix(std::string_view(base.keys).substr(start),
                                                      std::string_view(candidate).substr(start));
      if (length > bestLength) {
        bestLength = length;
        bestBase = index;
      }
    }
    // Assigning into one scratch buffer reuses its storage instead of allocating a copy.
    scratch_ = bases_[bestBase].states[bestLength];
    if (!splices_) {
      scratch_.insertRomaji(std::string_view(candidate).substr(bestLength));
      readingOf(scratch_, reading);
      return;
    }

    // The base whose keys end with most of the candidate's.
    std::size_t tailBase = 0;
    std::size_t tailLength = 0;
    for (std::size_t index = 0; index < bases_.size(); ++index) {
      const Base& base = bases_[index];
      if (index > 0 && shared.suffix > base.agreesAfter) continue;
      const std::size_t start = std::min(shared.suffix, base.agreesAfter);
      const std::size_t length =
          start + commonSuffix(std::string_view(base.keys).substr(0, base.keys.size() - start),
                               std::string_view(candidate).substr(0, candidate.size() - start),
                               SIZE_MAX);
      if (length > tailLength) {
        tailLength = length;
        tailBase = index;
      }
    }
    const Base& base = bases_[tailBase];
    // From key `typed` of the candidate on, its keys are those of the base from `typed - shift`.
    const std::size_t rejoinFrom = std::max(bestLength, candidate.size() - tailLength);
    const std::size_t shift = candidate.size() - base.keys.size();
    // The lowest byte of the kana the typed keys may have read or changed.
    std::size_t touched = SIZE_MAX;
    // With variant bases, what the typing touched lets variants of the candidate follow from it.
    const bool tracks = (known && measures_) || bases_.size() > 1;
    last_ = {};
    for (std::size_t typed = bestLength; typed < candidate.size(); ++typed) {
      if (typed >= rejoinFrom && rejoined(base, typed - shift, reading)) {
        last_ = {
            true,  bestBase,      bestLength, tailBase,
            typed, typed - shift, touched,    reading.size() - (base.reading.size() - lastKept_)};
        if (known && measures_) {
          const std::size_t tail = base.reading.size() - lastKept_;
          *known = {std::min({bases_[bestBase].sharedPrefixes[bestLength], touched,
                              reading.size() - tail}),
                    std::min(tail, base.sharedSuffix)};
        }
        return;
      }
      if (tracks) {
        // No lower than the last `readWindow_` scalars, of four bytes at most.
        const std::size_t before = scratch_.kana().size();
        const std::size_t reach = 4 * static_cast<std::size_t>(readWindow_);
        scratch_.insertRomaji(std::string_view(candidate).substr(typed, 1));
        if (scratch_.pending().empty()) {
          touched = std::min(touched, before - std::min(before, reach));
        }
      } else {
        scratch_.insertRomaji(std::string_view(candidate).substr(typed, 1));
      }
    }
    readingOf(scratch_, reading);
    last_.prefixBase = bestBase;
    last_.prefixLength = bestLength;
    last_.touched = touched;
    last_.typedToEnd = true;
    if (known && measures_) {
      *known = {
          std::min({bases_[bestBase].sharedPrefixes[bestLength], touched, scratch_.kana().size()}),
          0};
    }
  }

 private:
  // `floors[k]` for the keys from k on: what they may read or change of the kana that stood
  // before them, as the lowest byte offset (kUntouched for nothing, kWhole for all of it).
  static constexpr std::ptrdiff_t kUntouched = PTRDIFF_MAX;
  static constexpr std::ptrdiff_t kWhole = -1;

  struct Base {
    std::string keys;
    // states[k] is the buffer after the first k keys.
    std::vector<Composition> states;
    std::vector<std::ptrdiff_t> floors;
    std::string reading;
    // How many keys at the start and at the end are the typed keys' (the first base's).
    std::size_t agreesBefore = 0;
    std::size_t agreesAfter = 0;
    // With a measured reading: the bytes the kana of each state starts with alike, and the bytes
    // the reading ends with alike.
    std::vector<std::size_t> sharedPrefixes;
    std::size_t sharedSuffix = 0;
    // For a variant base: the bytes the kana of its state after k keys ends with alike with the
    // first base's after k - 1, a whole number of scalars (0 for k = 0).
    std::vector<std::size_t> sameEnds;
    // For a variant base: the key of its keys that is the "n" it adds; SIZE_MAX for the first.
    std::size_t added = SIZE_MAX;
  };

  // `variantReading` after a typing that ran to the candidate's last key without rejoining: a
  // variant whose "n" comes before where that typing began typed the same keys from there, from
  // the variant base's buffer instead of the first's, and where the two buffers agree as they
  // must for a variant that rejoins, it ends as the candidate's buffer with the variant base's
  // kana before their common end.
  VariantTyping unjoinedVariantReading(std::string_view joined, std::size_t added, const Base& base,
                                       std::string& reading, SharedReading* known) const {
    const std::size_t length = last_.prefixLength;
    if (added > length || last_.prefixBase != 0 || length + 1 > base.keys.size()) {
      return VariantTyping::unknown;
    }
    // Up to `length` the candidate's keys are the typed keys', and after it the variant's are the
    // candidate's.
    const VariantKeys variant{joined, added};
    assert(added != base.added || variant.startsWith(slice(base.keys, 0, length + 1)));
    if (added != base.added && !variant.startsWith(slice(base.keys, 0, length + 1))) {
      return VariantTyping::unknown;
    }
    const Composition& ours = bases_[0].states[length];
    const Composition& theirs = base.states[length + 1];
    const std::size_t sameEnd = base.sameEnds[length + 1];
    if (ours.pending() != theirs.pending() || last_.touched < ours.kana().size() - sameEnd ||
        scratch_.kana().size() < ours.kana().size() - sameEnd) {
      return VariantTyping::unknown;
    }
    const std::string_view head = slice(theirs.kana(), 0, theirs.kana().size() - sameEnd);
    const std::size_t from = ours.kana().size() - sameEnd;
    reading.assign(head);
    reading.append(scratch_.kana(), from);
    appendPending(scratch_.pending(), reading);
    if (reading.empty() || isASCIILetterByte(reading.back())) return VariantTyping::noReading;
    if (known && measures_) *known = {std::min(base.sharedPrefixes[length + 1], head.size()), 0};
    return VariantTyping::reading;
  }

  void addBase(std::string keys, std::size_t added) {
    Base base;
    base.keys = std::move(keys);
    base.added = added;
    const std::string_view first = bases_.empty() ? std::string_view(base.keys) : bases_[0].keys;
    base.agreesBefore = commonPrefix(base.keys, first);
    base.agreesAfter = commonSuffix(base.keys, first, SIZE_MAX);
    base.states.reserve(base.keys.size() + 1);
    // Only the readings matter here, and a buffer that keeps no keys is cheaper to copy.
    Composition state = detail::readingOnlyComposition(table_, SymbolSequenceSet::standard());
    base.states.push_back(state);
    for (std::size_t index = 0; index < base.keys.size(); ++index) {
      state.insertRomaji(std::string_view(base.keys).substr(index, 1));
      base.states.push_back(state);
    }
    base.reading = state.conversionReading();
    if (splices_) {
      base.floors.assign(base.keys.size() + 1, kUntouched);
      for (std::size_t index = base.keys.size(); index-- > 0;) {
        base.floors[index] =
            std::min(base.floors[index + 1], floor(base.states[index], base.states[index + 1]));
      }
      if (!bases_.empty()) {
        const std::vector<Composition>& first = bases_[0].states;
        base.sameEnds.assign(base.states.size(), 0);
        for (std::size_t index = 1; index < base.states.size() && index - 1 < first.size();
             ++index) {
          const std::string_view a = base.states[index].kana();
          const std::string_view b = first[index - 1].kana();
          std::size_t same = commonSuffix(a, b, SIZE_MAX);
          while (same > 0 && isContinuationByte(a[a.size() - same])) --same;
          base.sameEnds[index] = same;
        }
      }
    }
    bases_.push_back(std::move(base));
  }

  // What one key, taking the buffer from `before` to `after`, may read or change of the kana of
  // `before`. Resolving letters only appends, and appends at least one character when no letter
  // is left pending; only then is a symbol sequence looked for, on the last characters of the
  // kana, which start no earlier than the last `readWindow_` characters before the appended ones.
  // With fewer characters than that the match may depend on all of them, and on what stands
  // before them in another buffer.
  std::ptrdiff_t floor(const Composition& before, const Composition& after) const {
    if (!after.pending().empty()) return kUntouched;
    const std::optional<std::size_t> start = startOfLastScalars(before.kana(), readWindow_);
    return start ? static_cast<std::ptrdiff_t>(*start) : kWhole;
  }

  // `conversionReading` into a buffer that keeps its storage.
  static void readingOf(const Composition& composition, std::string& reading) {
    reading.assign(composition.kana());
    appendPending(composition.pending(), reading);
  }
  // A buffer's pending letters as its reading ends with them: a lone "n" as "ん".
  static void appendPending(std::string_view pending, std::string& reading) {
    if (pending == "n") {
      reading += "ん";
    } else {
      reading += pending;
    }
  }

  // Sets `reading` to the candidate's reading when its buffer, before its key `typed` (the base's
  // key `at`), has rejoined the base's typing; false, and `reading` untouched, when it has not.
  bool rejoined(const Base& base, std::size_t at, std::string& reading) const {
    return rejoined(base, at, scratch_.pending(), {}, scratch_.kana(), reading);
  }

  // The same for a buffer with `pending` letters whose kana is `head` then `tail`. A buffer whose
  // match with the base would reach into `head` is taken as not rejoined.
  bool rejoined(const Base& base, std::size_t at, std::string_view pending, std::string_view head,
                std::string_view tail, std::string& reading) const {
    const std::optional<Rejoining> rejoining = rejoiningAt(base, at, pending, head, tail);
    if (!rejoining) return false;
    assemble(base, *rejoining, head, tail, reading);
    lastKept_ = rejoining->kept;
    return true;
  }

  // How such a buffer rejoins: its reading is the first `own` bytes of `head` then `tail`, and
  // the base's reading from `kept` on. None when it has not rejoined.
  struct Rejoining {
    std::size_t own = 0;
    std::size_t kept = 0;
  };
  [[gnu::always_inline]] std::optional<Rejoining> rejoiningAt(const Base& base, std::size_t at,
                                                              std::string_view pending,
                                                              std::string_view head,
                                                              std::string_view tail) const {
    const Composition& state = base.states[at];
    if (pending.size() != state.pending().size() || pending != state.pending()) return {};
    const std::string_view theirs = state.kana();
    const std::ptrdiff_t floor = base.floors[at];
    // The base's kana from `kept` on is what the later keys may read or change; ours must end
    // with the same bytes.
    std::size_t kept = 0;
    if (floor == kWhole) {
      if (!head.empty() || tail != theirs) return {};
    } else {
      kept = std::min(theirs.size(), static_cast<std::size_t>(floor));
      const std::size_t shared = theirs.size() - kept;
      if (shared > tail.size()) return {};
      // The last bytes differ first, as a buffer that has not rejoined mostly ends otherwise.
      const char* const ours = tail.data() + tail.size() - shared;
      const char* const same = theirs.data() + kept;
      if (shared > 0 &&
          (ours[shared - 1] != same[shared - 1] || std::memcmp(ours, same, shared - 1) != 0)) {
        return {};
      }
    }
    return Rejoining{head.size() + tail.size() - (theirs.size() - kept), kept};
  }

  [[gnu::always_inline]] static void assemble(const Base& base, const Rejoining& rejoining,
                                              std::string_view head, std::string_view tail,
                                              std::string& reading) {
    reading.assign(head.substr(0, rejoining.own));
    if (rejoining.own > head.size()) reading.append(tail.substr(0, rejoining.own - head.size()));
    reading.append(base.reading, rejoining.kept);
  }

  // True when the reading of such a buffer is empty or ends with an ASCII letter.
  static bool endsInLetter(const Base& base, const Rejoining& rejoining, std::string_view head,
                           std::string_view tail) {
    if (rejoining.kept < base.reading.size()) return isASCIILetterByte(base.reading.back());
    if (rejoining.own > head.size())
      return isASCIILetterByte(tail[rejoining.own - head.size() - 1]);
    return rejoining.own == 0 || isASCIILetterByte(head[rejoining.own - 1]);
  }

  std::shared_ptr<const RomajiTable> table_;
  bool splices_ = false;
  std::int64_t readWindow_ = 0;
  std::vector<Base> bases_;
  Composition scratch_;
  bool measures_ = false;
  // What the last `rawReading` did: whether it rejoined a base (`tailBase`) at the candidate's key
  // `typed` (the base's `at`), having started from base `prefixBase` after `prefixLength` keys,
  // and the lowest byte of the kana its keys read or changed.
  struct LastTyping {
    bool rejoined = false;
    std::size_t prefixBase = 0;
    std::size_t prefixLength = 0;
    std::size_t tailBase = 0;
    std::size_t typed = 0;
    std::size_t at = 0;
    std::size_t touched = SIZE_MAX;
    // The bytes its reading starts with that are those of the buffer's kana as it rejoined.
    std::size_t own = 0;
    // Whether, not having rejoined, it typed every key after `prefixLength`, tracking `touched`.
    bool typedToEnd = false;
  };
  LastTyping last_;
  // `kept` of the last rejoining.
  mutable std::size_t lastKept_ = 0;
};

// A text in NFC, so that readings can be compared and hashed byte by byte.
std::string normalized(std::string text) {
  return text::isNFC(text) ? std::move(text) : text::nfc(text);
}

// True when the reading folds to `pronunciation`, the fold of `typed`: `KeyEditSearch::
// pronunciation` compared as it is made, stopping at the first difference. All three are in NFC
// and of one byte length. The fold of a scalar depends only on it and on the folded scalar before
// it, so where the reading and the typed reading agree at the start their folds agree too, and
// once the fold has matched up to where the two agree to the end, the rest matches as well: only
// the changed stretch is folded. `typedIsSimple` tells whether the typed reading is simple text;
// the reading then is when its changed stretch is.
// `change` is `changeBetween(reading, typed)`.
// `changesSimpleText` tells, when true, that the caller knows the changed stretch to be simple.
bool soundsLike(std::string_view reading, std::string_view pronunciation, bool typedIsSimple,
                const Change& change, bool changesSimpleText = false) {
  const std::size_t start = change.prefixBytes;
  const std::size_t stop = reading.size() - change.suffixBytes;
  if (!typedIsSimple ||
      (!changesSimpleText && !text::isSimpleText(reading.substr(start, stop - start)))) {
    return KeyEditSearch::pronunciation(reading) == pronunciation;
  }
  // In a simple text every scalar is a character (CR LF aside, which neither fold touches).
  // Most readings part from the typed one at a scalar no fold changes: unless the first changed
  // scalar is one the fold may change, it must stand in the pronunciation as it is.
  if (start < stop) {
    std::size_t offset = start;
    std::size_t other = start;
    const char32_t first = text::decodeScalar(reading, offset);
    if (!mayFold(first) && text::decodeScalar(pronunciation, other) != first) return false;
  }
  char32_t last = 0;
  if (start > 0) {
    std::size_t before = start - 1;
    while (before > 0 && isContinuationByte(pronunciation[before])) --before;
    last = text::decodeScalar(pronunciation, before);
  }
  std::size_t offset = start;
  std::size_t other = start;
  while (offset < stop) {
    char32_t scalar = foldedKana(text::decodeScalar(reading, offset));
    if (scalar == U'う' && last != 0 && kORow.find(last) != std::u32string_view::npos) {
      scalar = U'お';
    } else if (scalar == U'い' && last != 0 && kERow.find(last) != std::u32string_view::npos) {
      scalar = U'え';
    }
    if (text::decodeScalar(pronunciation, other) != scalar) return false;
    last = scalar;
  }
  return true;
}

bool soundsLike(std::string_view reading, std::string_view typed, std::string_view pronunciation,
                bool typedIsSimple) {
  return soundsLike(reading, pronunciation, typedIsSimple, changeBetween(reading, typed));
}

// The edits a search found, one per reading in the order found. Every candidate differs from the
// typed keys, and its reading from the typed reading, in a short stretch only, so each text is
// kept as the bytes it shares with its original at the start and at the end and the changed bytes
// between: thousands of candidates a key would otherwise each hold two texts of their own, most
// of them as long as the keys, when only the few ranked first are handed out.
class FoundEdits {
 public:
  FoundEdits(std::string_view keys, std::string_view reading, std::size_t expected)
      : keys_(keys), reading_(reading) {
    entries_.reserve(expected);
    changed_.reserve(expected * 8);
  }

  std::size_t size() const { return entries_.size(); }
  // The reading the edits' readings are kept against.
  std::string_view original() const { return reading_; }
  double cost(std::size_t index) const { return entries_[index].cost; }
  double gain(std::size_t index) const { return entries_[index].gain; }
  bool hasReading(std::size_t index, std::string_view reading) const {
    return equals(entries_[index].reading, reading_, reading);
  }
  std::string keys(std::size_t index) const { return text(entries_[index].keys, keys_); }
  std::string reading(std::size_t index) const { return text(entries_[index].reading, reading_); }

  void add(std::string_view keys, std::string_view reading, double cost, double gain) {
    const Text keysText = made(keys, keys_);
    entries_.push_back({keysText, made(reading, reading_), cost, gain});
  }

  // For a reading whose parting from the original reading is known: a reading is kept as the
  // bytes of that parting, which the reading decides, so equal readings are kept alike and are
  // told apart and hashed by their changed bytes alone.
  // The hash takes the changed bytes' length and at most 16 of them at each end, read as words
  // that may reach into the bytes the reading shares with the original, which its parting
  // decides as well: a nasal variant changes a long stretch, and readings alike at both ends of
  // it are told apart by `hasReading`.
  static std::size_t hashOf(std::string_view reading, const Parting& parting) {
    const std::size_t size = reading.size() - parting.prefix - parting.suffix;
    const std::size_t changedEnd = parting.prefix + size;
    std::uint64_t words[4] = {};
    if (reading.size() < 8) {
      std::memcpy(words, reading.data(), reading.size());
    } else {
      const auto wordAt = [&](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, reading.data() + at, 8);
        return word;
      };
      words[0] = wordAt(std::min(parting.prefix, reading.size() - 8));
      words[1] = wordAt(changedEnd < 8 ? 0 : changedEnd - 8);
      if (size > 16) {
        words[2] = wordAt(parting.prefix + 8);
        words[3] = wordAt(changedEnd - 16);
      }
    }
    std::uint64_t hash = (parting.prefix * 0x9E3779B97F4A7C15ULL) ^ (parting.suffix << 32) ^ size;
    for (const std::uint64_t word : words) {
      hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
      hash ^= hash >> 31;
    }
    return static_cast<std::size_t>(hash);
  }
  bool hasReading(std::size_t index, std::string_view reading, const Parting& parting) const {
    const Text& text = entries_[index].reading;
    const std::size_t changedSize = reading.size() - parting.prefix - parting.suffix;
    return text.prefix == parting.prefix && text.suffixStart == reading_.size() - parting.suffix &&
           text.changedSize == changedSize &&
           slice(reading, parting.prefix, changedSize) ==
               slice(changed_, text.changedStart, changedSize);
  }
  void add(std::string_view keys, std::string_view reading, const Parting& parting, double cost,
           double gain, SharedKeys shared = {}) {
    const Text keysText = made(keys, keys_, shared.prefix, shared.suffix);
    entries_.push_back(
        {keysText, made(reading, reading_, parting.prefix, parting.suffix), cost, gain});
  }
  // Keeps the reading of edit `index` and gives it other keys and cost.
  void replace(std::size_t index, std::string_view keys, double cost, SharedKeys shared = {}) {
    entries_[index].keys = made(keys, keys_, shared.prefix, shared.suffix);
    entries_[index].cost = cost;
  }

  // Byte order of the keys of edits `a` and `b` when the original keys are ASCII (and so every
  // edit's, as edits add only keys of the alphabet), without making them: both are the original
  // with one changed stretch, so they are walked from where the earlier change starts, which is
  // seldom far from where they differ.
  bool keysAreASCII() const {
    return std::all_of(keys_.begin(), keys_.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  }
  bool keysPrecede(std::size_t a, std::size_t b) const {
    const Text& x = entries_[a].keys;
    const Text& y = entries_[b].keys;
    const std::size_t xSize = x.prefix + x.changedSize + keys_.size() - x.suffixStart;
    const std::size_t ySize = y.prefix + y.changedSize + keys_.size() - y.suffixStart;
    for (std::size_t at = std::min(x.prefix, y.prefix); at < xSize && at < ySize; ++at) {
      const char p = byteAt(x, keys_, at);
      const char q = byteAt(y, keys_, at);
      if (p != q) return p < q;
    }
    return xSize < ySize;
  }

  KeyEditSearch::Edit edit(std::size_t index) const {
    return {keys(index), reading(index), cost(index)};
  }
  std::vector<KeyEditSearch::Edit> edits() const {
    std::vector<KeyEditSearch::Edit> result;
    result.reserve(size());
    for (std::size_t index = 0; index < size(); ++index) result.push_back(edit(index));
    return result;
  }

 private:
  // The first `prefix` bytes of the original, `changedSize` bytes of `changed_` from
  // `changedStart`, then the original from `suffixStart` on.
  struct Text {
    std::uint32_t prefix = 0;
    std::uint32_t suffixStart = 0;
    std::uint32_t changedStart = 0;
    std::uint32_t changedSize = 0;
  };
  struct Entry {
    Text keys;
    Text reading;
    double cost = 0.0;
    double gain = 0.0;
  };

  // `shared` are bytes the text is known to start and end with alike.
  Text made(std::string_view text, std::string_view original, SharedKeys shared = {}) {
    const std::size_t prefix =
        shared.prefix + commonPrefix(text.substr(shared.prefix), original.substr(shared.prefix));
    const std::size_t limit = std::min(text.size(), original.size()) - prefix;
    const std::size_t known = std::min(shared.suffix, limit);
    return made(text, original, prefix,
                known + commonSuffix(text.substr(0, text.size() - known),
                                     original.substr(0, original.size() - known), limit - known));
  }
  Text made(std::string_view text, std::string_view original, std::size_t prefix,
            std::size_t suffix) {
    const std::size_t changedSize = text.size() - prefix - suffix;
    Text made{static_cast<std::uint32_t>(prefix),
              static_cast<std::uint32_t>(original.size() - suffix),
              static_cast<std::uint32_t>(changed_.size()), static_cast<std::uint32_t>(changedSize)};
    changed_.append(text, prefix, changedSize);
    return made;
  }
  char byteAt(const Text& made, std::string_view original, std::size_t at) const {
    if (at < made.prefix) return original[at];
    at -= made.prefix;
    if (at < made.changedSize) return changed_[made.changedStart + at];
    return original[made.suffixStart + at - made.changedSize];
  }
  bool equals(const Text& made, std::string_view original, std::string_view text) const {
    const std::size_t suffix = original.size() - made.suffixStart;
    return text.size() == made.prefix + made.changedSize + suffix &&
           text.substr(0, made.prefix) == original.substr(0, made.prefix) &&
           text.substr(made.prefix, made.changedSize) ==
               std::string_view(changed_).substr(made.changedStart, made.changedSize) &&
           text.substr(text.size() - suffix) == original.substr(made.suffixStart);
  }
  std::string text(const Text& made, std::string_view original) const {
    std::string result;
    result.reserve(made.prefix + made.changedSize + original.size() - made.suffixStart);
    result.append(original, 0, made.prefix);
    result.append(changed_, made.changedStart, made.changedSize);
    result.append(original, made.suffixStart);
    return result;
  }

  std::string keys_;
  std::string reading_;
  std::vector<Entry> entries_;
  std::string changed_;
};

// With `plausibility`, each edit's local gain over the raw reading `raw` is measured as it is
// found (the reading is at hand then); without, gains are 0.
FoundEdits enumerateEdits(std::string_view keys, std::int64_t from,
                          const KeyEditSearch::Costs& costs,
                          const std::shared_ptr<const RomajiTable>& table, bool reusesPrefixes,
                          std::string_view raw = {},
                          const KeyEditSearch::Plausibility* plausibility = nullptr) {
  using KeyEditSearch::isNeighbor;
  using KeyEditSearch::isVowel;
  const std::vector<std::string_view> typedKeys = text::characters(keys);
  const std::vector<std::size_t> offsets = text::characterBoundaries(keys);
  const std::size_t count = typedKeys.size();
  // With one byte a key, a candidate's characters are its bytes, so it is built and scanned as a
  // text; otherwise as a list of characters, joined only to be typed.
  const bool ascii = std::all_of(keys.begin(), keys.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  CandidateTyping typing(typedKeys, table, reusesPrefixes);

  std::optional<std::string> typed = KeyEditSearch::reading(keys, table);
  if (typed) typed = normalized(std::move(*typed));
  const std::optional<std::string> typedPronunciation =
      typed ? std::optional<std::string>(KeyEditSearch::pronunciation(*typed)) : std::nullopt;
  // ASCII keys typed through the standard table give readings in NFC already: its kana and its
  // symbols are, and letters left over are ASCII. The typed reading is then the raw one.
  const bool readingsAreNormalized = ascii && table == RomajiTable::standard();
  // Up to 55 candidates a position: grow the index once, not stepwise.
  const std::size_t positions =
      count + 1 - std::min<std::size_t>(count, std::max<std::int64_t>(from, 0));
  const std::size_t expected = 56 * std::min<std::size_t>(positions, 256) + 8;
  FoundEdits results(keys,
                     readingsAreNormalized && raw.empty() && !keys.empty()
                         ? std::string_view(KeyEditSearch::rawReading(keys, table))
                         : raw,
                     expected);
  raw = results.original();
  // Every candidate reading is then compared with the raw reading once, at both ends, and what
  // follows works from where the two part: the bytes between, a few where most keys are typed.
  const bool partsFromRaw = readingsAreNormalized;
  const std::size_t firstLetter = static_cast<std::size_t>(
      std::find_if(raw.begin(), raw.end(), isASCIILetterByte) - raw.begin());
  const std::size_t lettersEnd = static_cast<std::size_t>(
      raw.rend() - std::find_if(raw.rbegin(), raw.rend(), isASCIILetterByte));
  // Where the reading holds an ASCII letter among its bytes after its first `prefix` and before
  // its last `suffix`; none when it holds none there.
  const auto letterBetween = [](std::string_view reading, std::size_t prefix,
                                std::size_t suffix) -> std::optional<std::size_t> {
    const std::size_t end = reading.size() - std::min(suffix, reading.size());
    std::size_t at = prefix;
    // Kana are bytes from 0x80 up: eight such bytes at a time hold no letter.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    for (std::uint64_t word = 0; at + sizeof word <= end; at += sizeof word) {
      std::memcpy(&word, reading.data() + at, sizeof word);
      if ((word & kHighBits) != kHighBits) break;
    }
    for (; at < end; ++at) {
      if (isASCIILetterByte(reading[at])) return at;
    }
    return std::nullopt;
  };
  // True when a reading that starts with the raw reading's first `prefix` bytes and ends with its
  // last `suffix` keeps one of its letters.
  const auto keepsTypedLetter = [&](std::size_t prefix, std::size_t suffix) {
    return firstLetter < prefix || lettersEnd > raw.size() - suffix;
  };
  // Where the reading holds an ASCII letter, from the bytes it changed and where it parts: none
  // when it holds none, and its size when one is outside the changed bytes.
  const auto letterIn = [&](std::string_view reading,
                            const Parting& parting) -> std::optional<std::size_t> {
    if (keepsTypedLetter(parting.prefix, parting.suffix)) return reading.size();
    return letterBetween(reading, parting.prefix, parting.suffix);
  };

  const std::optional<TypedText> gains =
      plausibility ? std::optional<TypedText>(std::in_place, raw) : std::nullopt;
  // Readings are in NFC here, so byte equality is canonical equivalence.
  KeyEditSearch::detail::ReadingIndex byReading(expected);
  const auto hasReading = [&](std::size_t index, std::string_view reading) {
    return results.hasReading(index, reading);
  };
  std::string rawReading;
  const bool typedIsSimple = typed && text::isSimpleText(*typed);
  std::string joined;
  // The keys `joined` is known to share with the typed ones at each end.
  SharedKeys joinedShares;
  std::string variantText;
  // Where the typed keys have a doubled "n" before a vowel that a variant may add an "n" to.
  std::vector<std::size_t> typedNasalSites;
  // A candidate's variants: where each adds its "n" (after `at`), and the variant base of the
  // typed keys' site it is (0 for one of the candidate's own); and the readings that follow from
  // the candidate's typing.
  struct VariantSite {
    std::size_t at = 0;
    std::size_t base = 0;
  };
  std::vector<VariantSite> variantSites;
  struct Derived {
    bool found = false;
    bool skipped = false;
    std::string keys;
    std::string reading;
    SharedReading known;
  };
  std::vector<Derived> derived;
  if (ascii) {
    for (std::size_t b = 0; b + 2 < keys.size(); ++b) {
      if (keys[b] == 'n' && keys[b + 1] == 'n' &&
          KeyEditSearch::vowels.find(keys[b + 2]) != std::string_view::npos &&
          (b == 0 || keys[b - 1] != 'n')) {
        typedNasalSites.push_back(b);
      }
    }
  }
  std::vector<std::string_view> candidate;
  std::vector<std::string_view> variant;

  if (partsFromRaw) typing.measureAgainst(raw);
  // Every reading the candidates type is then text each of whose scalars is a character.
  const bool scalarReadings = typing.readsScalarText();
  SharedReading known;
  // Where the reading last tried, when it is no reading for holding an ASCII letter of its own,
  // holds one (SIZE_MAX when unknown or when it is a reading).
  std::size_t letterAt = SIZE_MAX;
  // `soundsApart` tells, when true, that the reading is known not to sound like the typed one.
  const auto tryParted = [&](std::string_view keysTried, std::string_view reading, double cost,
                             SharedKeys shared, bool soundsApart) {
    letterAt = SIZE_MAX;
    // A letter at the end is a character of its own.
    if (reading.empty() || isASCIILetterByte(reading.back())) return;
    // Where every scalar is a character, a letter is one of its own. When the typed reading holds
    // none, any letter lies among the bytes the typing may have changed, and is the first letter
    // of the changed stretch: most readings that hold one are dropped before they are parted.
    const bool lettersSought = scalarReadings && firstLetter == raw.size();
    if (lettersSought) {
      if (const std::optional<std::size_t> letter =
              letterBetween(reading, known.prefix, known.suffix)) {
        letterAt = *letter;
        return;
      }
    } else if (scalarReadings && keepsTypedLetter(known.prefix, known.suffix)) {
      // It keeps a letter of the typed reading.
      letterAt = reading.size();
      return;
    }
    const Parting parting = partingBetween(reading, raw, known.prefix, known.suffix);
    if (!lettersSought) {
      if (const std::optional<std::size_t> letter = letterIn(reading, parting);
          letter && (scalarReadings || !isReading(reading))) {
        if (scalarReadings) letterAt = *letter;
        return;
      }
    }
    if (typed && parting.prefix == raw.size() && reading.size() == raw.size()) return;
    if (!soundsApart && typedPronunciation && cost > costs.samePronunciation &&
        reading.size() == typed->size() &&
        soundsLike(reading, *typedPronunciation, typedIsSimple, parting.change, scalarReadings)) {
      cost = costs.samePronunciation;
    }
    const std::size_t found = byReading.findOrAddHashed(
        FoundEdits::hashOf(reading, parting), results.size(),
        [&](std::size_t index) { return results.hasReading(index, reading, parting); });
    if (found == results.size()) {
      results.add(keysTried, reading, parting, cost,
                  gains ? gains->gainOf(reading, parting.change, kRankingWindow, *plausibility,
                                        scalarReadings)
                        : 0.0,
                  shared);
    } else if (results.cost(found) > cost) {
      results.replace(found, keysTried, cost, shared);
    }
  };
  const auto tryKeys = [&](const std::string& keysTried, double cost, SharedKeys shared = {}) {
    letterAt = SIZE_MAX;
    if (partsFromRaw) {
      typing.rawReading(keysTried, rawReading, shared, &known);
      return tryParted(keysTried, rawReading, cost, shared, false);
    }
    typing.rawReading(keysTried, rawReading, shared);
    if (!isReading(rawReading)) return;
    if (!readingsAreNormalized) rawReading = normalized(std::move(rawReading));
    const std::string_view reading = rawReading;
    if (typed && reading == *typed) return;
    // The fold maps each scalar it changes to one of the same UTF-8 length, so only readings of
    // the typed reading's byte length can sound alike.
    if (typedPronunciation && cost > costs.samePronunciation && reading.size() == typed->size() &&
        soundsLike(reading, *typed, *typedPronunciation, typedIsSimple)) {
      cost = costs.samePronunciation;
    }
    const std::size_t found = byReading.findOrAdd(reading, results.size(), hasReading);
    if (found == results.size()) {
      results.add(keysTried, reading, cost,
                  gains ? gains->gainOf(reading, kRankingWindow, *plausibility) : 0.0);
    } else if (results.cost(found) > cost) {
      results.replace(found, keysTried, cost);
    }
  };
  // Tries `joined` (and, for the list form, `candidate`) with each of its nasal variants.
  const auto tryCandidate = [&](double cost) {
    if (ascii) {
      // A variant's "n" goes after the first "n" of a doubled one before a vowel. Away from the
      // edit the candidate's keys are the typed ones, whose variants are known (variant base
      // `k + 1` for the typed keys' site `k`); only the bytes around the edit are looked at.
      variantSites.clear();
      const std::size_t editStart = joinedShares.prefix;
      const std::size_t editEnd = joined.size() - joinedShares.suffix;
      const std::size_t shift = joined.size() - keys.size();
      std::size_t site = 0;
      for (; site < typedNasalSites.size() && typedNasalSites[site] + 2 < editStart; ++site) {
        variantSites.push_back({typedNasalSites[site], site + 1});
      }
      const std::span<const char> bytes(joined.data(), joined.size());
      for (std::size_t b = editStart < 2 ? 0 : editStart - 2; b <= editEnd && b + 2 < bytes.size();
           ++b) {
        if (bytes[b] == 'n' && bytes[b + 1] == 'n' &&
            KeyEditSearch::vowels.find(bytes[b + 2]) != std::string_view::npos &&
            (b == 0 || bytes[b - 1] != 'n')) {
          variantSites.push_back({b, 0});
        }
      }
      for (; site < typedNasalSites.size(); ++site) {
        // Sites whose bytes all lie after the edit, where the keys are the typed ones moved by
        // `shift`.
        if (typedNasalSites[site] >= keys.size() - joinedShares.suffix + 1) {
          variantSites.push_back({typedNasalSites[site] + shift, site + 1});
        }
      }
      tryKeys(joined, cost, joinedShares);
      if (variantSites.empty()) return;
      const std::size_t candidateLetterAt = letterAt;
      const auto makeVariant = [&](std::size_t b, std::string& into) {
        into.assign(joined, 0, b + 1);
        into += 'n';
        into.append(joined, b + 1);
      };
      // The variants of the typed keys' sites follow from the candidate's typing, which the next
      // typing replaces: all of them first.
      if (partsFromRaw) {
        if (derived.size() < variantSites.size()) derived.resize(variantSites.size());
        for (std::size_t index = 0; index < variantSites.size(); ++index) {
          Derived& made = derived[index];
          made.found = false;
          made.skipped = false;
          if (variantSites[index].base == 0) continue;
          const auto found =
              typing.variantReading(joined, variantSites[index].at + 1, variantSites[index].base,
                                    candidateLetterAt, made.reading, &made.known);
          // A variant that is no reading needs no keys.
          made.skipped = found == CandidateTyping::VariantTyping::noReading;
          made.found = found == CandidateTyping::VariantTyping::reading;
          if (made.found) makeVariant(variantSites[index].at, made.keys);
        }
      }
      for (std::size_t index = 0; index < variantSites.size(); ++index) {
        if (partsFromRaw && derived[index].skipped) continue;
        const std::size_t b = variantSites[index].at;
        const SharedKeys shared{std::min(joinedShares.prefix, b + 1),
                                std::min(joinedShares.suffix, joined.size() - (b + 1))};
        if (partsFromRaw && derived[index].found) {
          known = derived[index].known;
          // The typed keys' site reads "ん" and a vowel where the variant reads "ん" and a kana of
          // the na row, away from the edit: no fold makes the one the other, so the variant never
          // sounds like the typed keys.
          tryParted(derived[index].keys, derived[index].reading, cost, shared, true);
        } else {
          makeVariant(b, variantText);
          tryKeys(variantText, cost, shared);
        }
      }
      return;
    }
    tryKeys(joined, cost, joinedShares);
    forEachNasalVariant(candidate, [&](std::size_t at) {
      variant.assign(candidate.begin(), candidate.end());
      variant.insert(variant.begin() + static_cast<std::ptrdiff_t>(at), "n");
      join(variant, variantText);
      tryKeys(variantText, cost);
    });
  };
  // Sets `joined` to the keys before character `i`, `middle`, and the keys from character `rest`
  // on; the list form too when the keys are not all ASCII.
  const auto build = [&](std::size_t i, std::initializer_list<std::string_view> middle,
                         std::size_t rest) {
    joined.assign(keys.substr(0, offsets[i]));
    for (const std::string_view key : middle) joined += key;
    joined += keys.substr(offsets[rest]);
    joinedShares = {offsets[i], keys.size() - offsets[rest]};
    if (ascii) return;
    candidate.assign(typedKeys.begin(), typedKeys.begin() + static_cast<std::ptrdiff_t>(i));
    candidate.insert(candidate.end(), middle.begin(), middle.end());
    candidate.insert(candidate.end(), typedKeys.begin() + static_cast<std::ptrdiff_t>(rest),
                     typedKeys.end());
  };

  const std::size_t start =
      static_cast<std::size_t>(std::clamp<std::int64_t>(from, 0, static_cast<std::int64_t>(count)));
  for (std::size_t i = start; i <= count; ++i) {
    const std::optional<std::string_view> previous =
        i > 0 ? std::optional<std::string_view>(typedKeys[i - 1]) : std::nullopt;
    const std::optional<std::string_view> current =
        i < count ? std::optional<std::string_view>(typedKeys[i]) : std::nullopt;
    const std::optional<std::string_view> next =
        i + 1 < count ? std::optional<std::string_view>(typedKeys[i + 1]) : std::nullopt;

    // A key left out: insert it.
    for (std::size_t letter = 0; letter < KeyEditSearch::alphabet.size(); ++letter) {
      const std::string_view key = KeyEditSearch::alphabet.substr(letter, 1);
      build(i, {key}, i);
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
    build(i, {}, i + 1);
    const bool easy = current == previous || isVowel(*current) ||
                      (previous && *previous != *current && isNeighbor(*current, *previous)) ||
                      (next && *next != *current && isNeighbor(*current, *next));
    tryCandidate(easy ? costs.easyInsertion : costs.insertion);

    // The wrong key: replace it.
    for (std::size_t letter = 0; letter < KeyEditSearch::alphabet.size(); ++letter) {
      const std::string_view key = KeyEditSearch::alphabet.substr(letter, 1);
      if (key == *current) continue;
      build(i, {key}, i + 1);
      const bool near = isNeighbor(key, *current) || (isVowel(key) && isVowel(*current));
      tryCandidate(near ? costs.neighborSubstitution : costs.substitution);
    }

    // Two keys swapped.
    if (next && *next != *current) {
      build(i, {*next, *current}, i + 2);
      tryCandidate(costs.transposition);
    }
  }
  return results;
}

// Text order of two key sequences; typed keys are ASCII, whose bytes decide.
bool keysPrecede(std::string_view a, std::string_view b) {
  const auto ascii = [](std::string_view keys) {
    return std::all_of(keys.begin(), keys.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  if (ascii(a) && ascii(b)) return a < b;
  return text::canonicalCompare(a, b) < 0;
}

std::vector<KeyEditSearch::Edit> rank(const FoundEdits& edits, std::int64_t limit) {
  struct Ranked {
    double local;
    std::size_t index;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(edits.size());
  for (std::size_t index = 0; index < edits.size(); ++index) {
    ranked.push_back({edits.gain(index) - edits.cost(index), index});
  }
  const std::size_t kept =
      std::min(edits.size(), static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
  // Keys are unique among the edits, so the order is total and a partial sort gives the same
  // first `kept` as a stable sort would.
  const bool ascii = edits.keysAreASCII();
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                    ranked.end(), [&](const Ranked& a, const Ranked& b) {
                      if (a.local != b.local) return a.local > b.local;
                      if (ascii) return edits.keysPrecede(a.index, b.index);
                      return keysPrecede(edits.keys(a.index), edits.keys(b.index));
                    });
  std::vector<KeyEditSearch::Edit> result;
  result.reserve(kept);
  for (std::size_t position = 0; position < kept; ++position) {
    result.push_back(edits.edit(ranked[position].index));
  }
  return result;
}

std::vector<KeyEditSearch::Edit> rankedEditsOf(std::string_view keys, std::int64_t from,
                                               std::int64_t limit,
                                               KeyEditSearch::Plausibility plausibility,
                                               bool reusesPrefixes) {
  const std::string raw = KeyEditSearch::rawReading(keys, RomajiTable::standard());
  if (raw.empty()) return {};
  return rank(enumerateEdits(keys, from, KeyEditSearch::Costs(), RomajiTable::standard(),
                             reusesPrefixes, raw, &plausibility),
              limit);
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
  std::string result;
  result.reserve(of.size());
  if (text::isSimpleText(of)) {
    // Every scalar is a character here (CR LF aside, which the fold leaves alone either way).
    char32_t last = 0;
    for (std::size_t offset = 0; offset < of.size();) {
      char32_t scalar = foldedKana(text::decodeScalar(of, offset));
      if (scalar == U'う' && kORow.find(last) != std::u32string_view::npos) {
        scalar = U'お';
      } else if (scalar == U'い' && kERow.find(last) != std::u32string_view::npos) {
        scalar = U'え';
      }
      text::appendScalar(result, scalar);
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
    if (offset != character.size()) {
      result += character;
      last = 0;
      continue;
    }
    scalar = foldedKana(scalar);
    if (scalar == U'う' && last != 0 && kORow.find(last) != std::u32string_view::npos) {
      scalar = U'お';
    } else if (scalar == U'い' && last != 0 && kERow.find(last) != std::u32string_view::npos) {
      scalar = U'え';
    }
    text::appendScalar(result, scalar);
    last = scalar;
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
  return enumerateEdits(of, from, costs, table, /*reusesPrefixes=*/true).edits();
}

double KeyEditSearch::localGain(std::string_view candidate, std::string_view typed,
                                std::int64_t window, Plausibility plausibility) {
  return TypedText(typed).gainOf(candidate, window, plausibility);
}

std::vector<double> KeyEditSearch::localGains(std::span<const std::string_view> candidates,
                                              std::string_view typed, std::int64_t window,
                                              Plausibility plausibility) {
  const TypedText measured(typed);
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
  const auto shared = text::count(*previous);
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

bool KeyEditSearch::detail::soundsLike(std::string_view reading, std::string_view typed,
                                       std::string_view typedPronunciation) {
  return yorune::soundsLike(reading, typed, typedPronunciation, text::isSimpleText(typed));
}

std::vector<KeyEditSearch::Edit> KeyEditSearch::detail::editsTypingAfresh(
    std::string_view of, std::int64_t from, const Costs& costs,
    const std::shared_ptr<const RomajiTable>& table) {
  return enumerateEdits(of, from, costs, table, /*reusesPrefixes=*/false).edits();
}

std::vector<ReadingCorrection> KeyEditSearch::detail::correctionsTypingAfresh(
    std::string_view of, std::int64_t from, std::int64_t limit, double costScale,
    Plausibility plausibility, LanguageModel languageModel) {
  return scoredCorrections(of,
                           rankedEditsOf(of, from, limit, plausibility, /*reusesPrefixes=*/false),
                           costScale, languageModel);
}

}  // namespace yorune
