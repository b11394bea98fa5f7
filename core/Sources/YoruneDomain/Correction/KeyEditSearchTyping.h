#pragma once

// Internal to the key-typo search: the typing of a candidate's keys into its reading, continuing
// from the typed keys' buffers, and of its nasal variants, which follow from that typing. Nothing
// outside Correction/KeyEditSearch*.cpp includes this header.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "YoruneDomain/Correction/KeyEditSearchParting.h"
#include "YoruneDomain/Correction/KeyEditSearchTerms.h"
#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::KeyEditSearch::detail {

// MARK: Readings

inline bool isASCIILetterByte(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// Where the reading holds an ASCII letter among its bytes after its first `prefix` and before
// its last `suffix`; none when it holds none there.
inline std::optional<std::size_t> letterBetween(std::string_view reading, std::size_t prefix,
                                                std::size_t suffix) {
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
}

// The bytes of the character that the ASCII letter at byte `at` of `text` starts; 0 when the
// letter may belong to a character that starts before it (after a prepended mark, say).
std::size_t letterCharacterLength(std::string_view text, std::size_t at);

// The raw reading is a reading: not empty, and no character is a lone ASCII letter.
inline bool isReading(std::string_view raw) {
  if (raw.empty()) return false;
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
    // A letter after nothing or after ASCII, followed by nothing or by a simple scalar (ASCII,
    // kana), is a character of its own; only a mark or the like could join it.
    std::size_t next = i + 1;
    if ((i == 0 || static_cast<unsigned char>(raw[i - 1]) < 0x80) &&
        (next == raw.size() || text::isSimpleScalar(text::decodeScalar(raw, next)))) {
      return false;
    }
    const std::size_t length = letterCharacterLength(raw, i);
    if (length == 1) return false;
    if (length != 0) {
      i += length - 1;
      continue;
    }
    // The letter may belong to a character that starts before it: its characters are found from
    // the last place before it where they restart.
    std::size_t start = text::restartPoint(raw, i + 1);
    std::size_t end = start + text::characterLength(raw, start);
    while (end <= i) {
      start = end;
      end += text::characterLength(raw, end);
    }
    if (start == i && end == i + 1) return false;
    i = end - 1;
  }
  return true;
}

// The last stretch `normalized` normalized, and its NFC form: readings mostly hold the same
// stretch (a typed key with a mark).
struct NormalizedStretch {
  std::string text;
  std::string nfc;
};

// A text in NFC, so that readings can be compared and hashed byte by byte; `last`, when given,
// keeps the stretch it normalized last.
std::string normalized(std::string text, NormalizedStretch* last = nullptr);

// MARK: Syllabic n

inline bool isN(std::string_view character) { return character.size() == 1 && character[0] == 'n'; }

// Calls `visit(index)` for every position where a nasal variant inserts its extra "n".
template <class Visit>
inline void forEachNasalVariant(std::span<const std::string_view> keys, Visit&& visit) {
  if (keys.size() < 3) return;
  for (std::size_t b = 0; b + 2 < keys.size(); ++b) {
    if (isN(keys[b]) && isN(keys[b + 1]) && KeyEditSearch::isVowel(keys[b + 2]) &&
        (b == 0 || !isN(keys[b - 1]))) {
      visit(b + 1);
    }
  }
}

inline void join(std::span<const std::string_view> keys, std::string& into) {
  into.clear();
  for (const std::string_view key : keys) into += key;
}

// MARK: Candidate readings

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

// Types candidate key sequences. When every typed key stands alone (one ASCII byte, an accented
// letter, a long vowel mark: see `standsAlone`), a candidate continues from the buffer state of
// the longest prefix it shares with the typed keys (or with one of their nasal variants, which
// most candidates repeat), so only the keys after the edit are typed again; a buffer is a function
// of the keys typed into it, and the candidate's characters are its keys, so the reading is the
// same. Positions are byte offsets; with keys longer than a byte, only offsets where a key starts
// in both are continued from. Otherwise, and when asked to, each candidate is typed afresh.
//
// A candidate's typing also rejoins the typed keys' typing: once the rest of its keys are the
// rest of a base's keys, its pending letters equal the base's at the same key, and its kana ends
// with everything of the base's kana that a later key can still read or change (the stretch a
// symbol sequence may replace), the later keys do to both exactly the same. The reading is then
// the candidate's kana before that stretch and the base's final reading from it on. This holds
// when everything the keys type stands alone as well, so that positions counted in characters are
// the same from the end of both: printable keys, a table of simple kana and simple symbols. Where
// every scalar of the kana is a character of its own (no key with a mark), the stretch is counted
// in scalars, otherwise in characters; either way the variants of a candidate follow from its
// typing.
//
// Keys that do not all stand alone (a lone mark, a key that joins the next, CR LF, a pictograph)
// are typed the same way, from and back into the typed keys' typing, but only where characters
// restart (`restartsAt`) in both the candidate's keys and the base's, and where the kana of both
// buffers restarts at the bytes they end with alike: the characters after such a place are the
// same in both whatever stands before it, so the keys after it do the same to both. A scalar that
// no symbol sequence can hold (a pictograph, a format character: see `sealsKana`) hides the kana
// before it from every later key, so a candidate rejoins at the key that types one, without typing
// it, once its pending letters are the base's there. Their variants are typed as candidates of
// their own.
class CandidateTyping {
 public:
  CandidateTyping(std::span<const std::string_view> keys,
                  const std::shared_ptr<const RomajiTable>& table, bool reusesPrefixes);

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
  // candidate's with the variant base's kana before that end. `sharedWithCandidate`, when
  // given, is set to bytes the reading is known to start with alike with the candidate's.
  VariantTyping variantReading(std::string_view joined, std::size_t added, std::size_t baseIndex,
                               std::size_t letterAt, std::string& reading, SharedReading* known,
                               std::size_t* sharedWithCandidate = nullptr) const {
    if (known) *known = {};
    if (baseIndex >= bases_.size() || !splices_ || mixed_) return VariantTyping::unknown;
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
      if (at > keys.size() || (!oneByteKeys_ && !base.starts[at]) ||
          (!sameTail && !variant.endsWith(last_.typed, keys.substr(at)))) {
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
      // Both start with the bytes of the buffer's kana that each keeps.
      if (sharedWithCandidate) *sharedWithCandidate = std::min(last_.own, rejoining->own);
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
    if ((!sameKeys && (!variant.startsWith(keys.substr(0, length + 1)) ||
                       !variant.endsWith(last_.typed + 1, keys.substr(last_.at + 1)))) ||
        (!oneByteKeys_ && !base.starts[last_.at + 1])) {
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

  // For keys that do not all stand alone: sets `reading` to the raw reading of the variant of the
  // last candidate `rawReading` typed, `joined`, with an "n" put before its byte `added`, and
  // tells `reading`, when the variant rejoins the typed keys' variant `base` where the candidate's
  // typing rejoined. Its keys up to there are the candidate's, its "n" coming later, and so are
  // its characters and its buffer; from there on they are the base's. Call it before typing
  // anything else. `letterEnd`, when not 0, is where the first bytes of the candidate's raw
  // reading `candidate` end that tell that its NFC form holds an ASCII letter that is a character
  // of its own (`loneLetterBytesEnd`, for one that is its own NFC form): a variant whose raw
  // reading starts with the same bytes up to there holds it too in its NFC form, and is told
  // `noReading` without being made. `known` is set to what the reading shares with the measured
  // raw reading, of which the candidate's starts with `prefix` bytes, and `sharedWithCandidate`,
  // when given, to bytes it starts with alike with the candidate's.
  VariantTyping mixedVariantReading(std::string_view joined, std::size_t added,
                                    std::size_t baseIndex, std::string_view candidate,
                                    std::size_t letterEnd, std::size_t prefix, std::string& reading,
                                    SharedReading& known,
                                    std::size_t* sharedWithCandidate = nullptr) const;
  // For keys that do not all stand alone: sets `reading` to the raw reading of the variant of the
  // last candidate `rawReading` typed, `joined`, with an "n" put before its byte `added`, and
  // tells `reading`, when that "n" comes before where the candidate's typing began and the variant
  // follows from it and the typed keys' variant `base`. Up to one byte past there the variant's
  // keys are the base's, and its characters restart after them as the candidate's did; its buffer
  // then starts as the base's, which ends with the same kana as the first base's from where
  // characters restart in both. Where the candidate's keys read nothing before that, its buffer
  // goes on as the candidate's did, with the base's kana before that end, up to where the
  // candidate rejoined; from there its keys are the base's. Call it before typing anything else.
  // `known` is set to what the reading shares with the measured raw reading.
  VariantTyping mixedPrefixVariantReading(std::string_view joined, std::size_t added,
                                          std::size_t baseIndex, std::string& reading,
                                          SharedReading& known) const;

  // True when every reading of the keys and their edits is text each of whose scalars is a
  // character.
  bool readsScalarText() const { return scalarText_; }
  // True when candidates continue from the typed keys' typing and rejoin it, and their variants
  // may follow from it (`variantReading`).
  bool rejoinsTypedKeys() const { return splices_; }

  // Lets `rawReading` tell what a reading shares with `original` (the typed keys' reading) from
  // what it knows of its typing, so that the caller need not compare the whole of both.
  void measureAgainst(std::string_view original);
  // The same for keys whose readings need not be scalar text, which the caller normalizes: what a
  // raw reading shares with the typed keys' raw reading `original` is told of its bytes all the
  // same.
  void measureRawAgainst(std::string_view original);

  // Sets `reading` to the raw reading of the candidate keys, and `known` (when given) to what it
  // shares with the measured reading.
  void rawReading(const std::string& candidate, std::string& reading, SharedKeys shared = {},
                  SharedReading* known = nullptr) {
    if (known) *known = {};
    if (bases_.empty()) {
      reading = typedReading(candidate, table_);
      return;
    }
    // Each its own code, the longer keys' out of line, so that the usual keys of one byte each
    // pay nothing for them.
    if (oneByteKeys_) {
      typeCandidate<true>(candidate, reading, shared, known);
    } else if (!mixed_) {
      typeLongerKeys(candidate, reading, shared, known);
    } else {
      typeMixedKeys(candidate, reading, shared, known);
    }
  }

  // True when some key does not stand alone, so that candidates continue and rejoin only where
  // characters restart, and their variants do not follow from their typing.
  bool typesMixedKeys() const { return mixed_; }

 private:
  [[gnu::noinline]] void typeLongerKeys(const std::string& candidate, std::string& reading,
                                        SharedKeys shared, SharedReading* known);
  // `rawReading` for keys that do not all stand alone.
  [[gnu::noinline]] void typeMixedKeys(const std::string& candidate, std::string& reading,
                                       SharedKeys shared, SharedReading* known);

  // The base whose keys start, or end, with most of the candidate's, and how many bytes.
  struct BaseMatch {
    std::size_t base = 0;
    std::size_t length = 0;
  };
  [[gnu::always_inline]] BaseMatch longestHead(std::string_view candidate,
                                               SharedKeys shared) const {
    BaseMatch best;
    for (std::size_t index = 0; index < bases_.size(); ++index) {
      const Base& base = bases_[index];
      // A base shares with the candidate what both share with the typed keys, and a variant base
      // that shares less with them than the candidate does starts no longer with its keys than
      // the typed keys do.
      if (index > 0 && shared.prefix > base.agreesBefore) continue;
      const std::size_t start = std::min(shared.prefix, base.agreesBefore);
      const std::size_t length =
          start + commonPrefix(std::string_view(base.keys).substr(start), candidate.substr(start));
      if (length > best.length) best = {index, length};
    }
    return best;
  }
  [[gnu::always_inline]] BaseMatch longestTail(std::string_view candidate,
                                               SharedKeys shared) const {
    BaseMatch best;
    for (std::size_t index = 0; index < bases_.size(); ++index) {
      const Base& base = bases_[index];
      if (index > 0 && shared.suffix > base.agreesAfter) continue;
      const std::size_t start = std::min(shared.suffix, base.agreesAfter);
      const std::size_t length =
          start + commonSuffix(std::string_view(base.keys).substr(0, base.keys.size() - start),
                               candidate.substr(0, candidate.size() - start), SIZE_MAX);
      if (length > best.length) best = {index, length};
    }
    return best;
  }

  // `rawReading` from the typed keys' buffers, whose keys are one byte each when `oneByteKeys`.
  template <bool oneByteKeys>
  void typeCandidate(const std::string& candidate, std::string& reading, SharedKeys shared,
                     SharedReading* known) {
    assert(shared.prefix + shared.suffix <= std::min(candidate.size(), bases_[0].keys.size()) &&
           candidate.compare(0, shared.prefix, bases_[0].keys, 0, shared.prefix) == 0 &&
           candidate.compare(candidate.size() - shared.suffix, shared.suffix, bases_[0].keys,
                             bases_[0].keys.size() - shared.suffix, shared.suffix) == 0);
    const BaseMatch head = longestHead(candidate, shared);
    const std::size_t bestBase = head.base;
    std::size_t bestLength = head.length;
    if constexpr (!oneByteKeys) {
      bestLength = continuableLength(bases_[bestBase], bestLength, candidate);
    }
    // Assigning into one scratch buffer reuses its storage instead of allocating a copy.
    assign(scratch_, bases_[bestBase].states[bestLength]);
    if (!splices_) {
      scratch_.insertRomaji(std::string_view(candidate).substr(bestLength));
      readingOf(scratch_, reading);
      return;
    }

    const BaseMatch tail = longestTail(candidate, shared);
    const std::size_t tailBase = tail.base;
    const std::size_t tailLength = tail.length;
    const Base& base = bases_[tailBase];
    // From key `typed` of the candidate on, its keys are those of the base from `typed - shift`.
    const std::size_t rejoinFrom = std::max(bestLength, candidate.size() - tailLength);
    const std::size_t shift = candidate.size() - base.keys.size();
    // The lowest byte of the kana the typed keys may have read or changed.
    std::size_t touched = SIZE_MAX;
    // With variant bases, what the typing touched lets variants of the candidate follow from it.
    const bool tracks = splices_ && ((known && measures_) || bases_.size() > 1);
    last_ = {};
    for (std::size_t typed = bestLength, step = 1; typed < candidate.size(); typed += step) {
      // A candidate's keys are its characters (see `standsAlone`).
      if constexpr (!oneByteKeys) {
        // An ASCII byte before another that makes no CR LF is a key of its own; past the edit the
        // keys are the base's.
        const auto byte = static_cast<unsigned char>(candidate[typed]);
        if (byte < 0x80 && byte != '\r' &&
            (typed + 1 == candidate.size() ||
             static_cast<unsigned char>(candidate[typed + 1]) < 0x80)) {
          step = 1;
        } else if (typed >= candidate.size() - tailLength && base.starts[typed - shift]) {
          step = base.lengths[typed - shift];
        } else {
          step = text::characterLength(candidate, typed);
        }
      }
      if (typed >= rejoinFrom && (oneByteKeys || base.starts[typed - shift]) &&
          rejoined(base, typed - shift, reading)) {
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
        // No lower than the last `readWindow_` characters, of `characterBytes_` bytes at most.
        const std::size_t before = scratch_.kana().size();
        const std::size_t reach = characterBytes_ * static_cast<std::size_t>(readWindow_);
        scratch_.insertRomaji(std::string_view(candidate).substr(typed, step));
        if (scratch_.pending().empty()) {
          touched = std::min(touched, before - std::min(before, reach));
        }
      } else {
        scratch_.insertRomaji(std::string_view(candidate).substr(typed, step));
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

  // `floors[k]` for the keys from k on: what they may read or change of the kana that stood
  // before them, as the lowest byte offset (kUntouched for nothing, kWhole for all of it).
  static constexpr std::ptrdiff_t kUntouched = PTRDIFF_MAX;
  static constexpr std::ptrdiff_t kWhole = -1;

  struct Base {
    std::string keys;
    // states[k] is the buffer after the keys in the first k bytes.
    std::vector<Composition> states;
    // Unless every key is one byte: whether a key starts at byte k (or k is the end). Bytes, not
    // bits: the typing asks at every key.
    std::vector<unsigned char> starts;
    // Unless every key is one byte: the bytes of the key that starts at byte k. For keys that do
    // not all stand alone: whether a printable ASCII byte there would start a character of its
    // own.
    std::vector<std::size_t> lengths;
    std::vector<unsigned char> asciiBreaks;
    std::vector<std::ptrdiff_t> floors;
    // For keys that do not all stand alone, at each key start whose later keys may read back less
    // than the whole kana: whether the kana they may read starts with a simple scalar where
    // characters restart. A buffer that rejoins there ends with those bytes.
    std::vector<unsigned char> keptRestarts;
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

  void addBase(std::string keys, std::size_t added);

  // A copy of a buffer's state into one that keeps its storage, out of line: the copy is the same
  // code for every candidate, and inlined it makes their typing no faster.
  [[gnu::noinline]] static void assign(Composition& into, const Composition& state) {
    into = state;
  }

  // The longest of the first `length` bytes of the candidate, which are the base's, after which
  // both have typed the same keys: where a key of the base starts and one of the candidate does.
  // The candidate's keys, standing alone, each start with a simple scalar.
  static std::size_t continuableLength(const Base& base, std::size_t length,
                                       std::string_view candidate) {
    for (;; --length) {
      if (!base.starts[length]) continue;
      if (length == 0 || length == candidate.size() ||
          static_cast<unsigned char>(candidate[length]) < 0x80) {
        return length;
      }
      std::size_t offset = length;
      if (text::isSimpleScalar(text::decodeScalar(candidate, offset))) return length;
    }
  }

  // What one key, taking the buffer from `before` to `after`, may read or change of the kana of
  // `before`. Resolving letters only appends, and appends at least one character when no letter
  // is left pending; only then is a symbol sequence looked for, on the last characters of the
  // kana, which start no earlier than the last `readWindow_` characters before the appended ones.
  // With fewer characters than that the match may depend on all of them, and on what stands
  // before them in another buffer.
  std::ptrdiff_t floor(const Composition& before, const Composition& after) const;
  // Sets `base.floors` from what each key may read, `keyFloor(before, after)`.
  template <class KeyFloor>
  void fillFloors(Base& base, KeyFloor&& keyFloor) const {
    base.floors.assign(base.keys.size() + 1, kUntouched);
    for (std::size_t end = base.keys.size(); end > 0;) {
      // The key that ends at `end`, and what it and the later keys may read.
      std::size_t start = end - 1;
      if (!oneByteKeys_) {
        while (!base.starts[start]) --start;
      }
      const std::ptrdiff_t reach =
          std::min(base.floors[end], keyFloor(base.states[start], base.states[end]));
      for (std::size_t index = start; index < end; ++index) base.floors[index] = reach;
      end = start;
    }
  }
  // `fillFloors` with `sealedFloor`.
  void sealFloors(Base& base) const;
  // For keys that do not all stand alone, `floor` of a key that appended to the kana, raised past
  // what a scalar that seals the kana (`sealsKana`) hides: a form matches the last characters, so
  // no match reaches the character that holds such a scalar, nor anything before it. A key that
  // appends one reads nothing before it, in any buffer whose pending letters are the same.
  [[gnu::noinline]] std::ptrdiff_t sealedFloor(std::string_view before, const Composition& after,
                                               std::ptrdiff_t floor) const;
  // True for a scalar no character holding which is a character of a form, and after which the
  // characters are found without reading back past it: its NFC form stands apart, as a scalar of
  // no form. Two buffers that end with the same bytes from such a scalar on then read alike for
  // every later key, whatever each holds before it.
  [[gnu::noinline]] bool sealsKana(char32_t scalar) const;
  // Whether the scalar at byte `at` of `text` seals the kana, moving `at` past it.
  bool sealsKanaAt(std::string_view text, std::size_t& at) const;
  // True when a scalar of `text` seals the kana.
  bool holdsSeal(std::string_view text) const;
  // Sets `seals_` and `formScalars_` from the symbol sequences the buffers match.
  [[gnu::noinline]] void noteForms();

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
    // Pending letters are a few bytes: compared in a loop, which stays inline in the typing.
    const std::string_view theirPending = state.pending();
    if (pending.size() != theirPending.size()) return {};
    for (std::size_t at = 0; at < pending.size(); ++at) {
      if (pending[at] != theirPending[at]) return {};
    }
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

  // For keys that do not all stand alone, whether the scratch buffer, rejoining the base at its
  // key `at`, has the same characters as the base's from `kept` on: the later keys read the kana
  // from there by characters, whatever each buffer holds before. So it has where characters
  // restart in both at or before `kept`, among the bytes the two end with alike, or where a
  // scalar that seals the kana starts at `kept`.
  [[gnu::always_inline]] bool kanaRestartsAlike(const Base& base, std::size_t at,
                                                const Rejoining& rejoining) const {
    return kanaRestartsAlike(scratch_.kana(), base, at, rejoining);
  }
  // The same for a buffer whose kana is `ours`.
  [[gnu::always_inline]] bool kanaRestartsAlike(std::string_view ours, const Base& base,
                                                std::size_t at, const Rejoining& rejoining) const {
    const std::string_view theirs = base.states[at].kana();
    if (base.floors[at] == kWhole || rejoining.kept >= theirs.size()) return true;
    // Ours ends with the bytes of theirs from `kept` on, so the same simple scalar starts `own`.
    if (at < base.keptRestarts.size() && base.keptRestarts[at] != 0 &&
        restartsBeforeSimpleScalar(ours, rejoining.own)) {
      return true;
    }
    return kanaRestartsAlikeFurther(ours, base, at, rejoining);
  }
  [[gnu::noinline]] bool kanaRestartsAlikeFurther(std::string_view ours, const Base& base,
                                                  std::size_t at, const Rejoining& rejoining) const;
  // Where the last `readWindow_` characters of `kana` start, 0 when it has fewer: the lowest byte
  // a key that appends to it may read or change (`floor`).
  std::size_t characterFloor(std::string_view kana) const;
  // For such keys, whether the reading the scratch buffer makes, rejoining `base` so, whose first
  // `shared` bytes are known to be those of `candidate`, starts with its bytes up to `end` too.
  bool startsAsCandidate(const Base& base, const Rejoining& rejoining, std::size_t shared,
                         std::string_view candidate, std::size_t end) const;

  // True when the reading of such a buffer is empty or ends with an ASCII letter.
  static bool endsInLetter(const Base& base, const Rejoining& rejoining, std::string_view head,
                           std::string_view tail) {
    if (rejoining.kept < base.reading.size()) return isASCIILetterByte(base.reading.back());
    if (rejoining.own > head.size())
      return isASCIILetterByte(tail[rejoining.own - head.size() - 1]);
    return rejoining.own == 0 || isASCIILetterByte(head[rejoining.own - 1]);
  }

  std::shared_ptr<const RomajiTable> table_;
  // Every key is one byte, so that a byte offset is a key's position.
  bool oneByteKeys_ = true;
  // Some key does not stand alone: candidates continue and rejoin only where characters restart.
  bool mixed_ = false;
  bool splices_ = false;
  // Besides, every reading is text each of whose scalars is a character.
  bool scalarText_ = false;
  std::int64_t readWindow_ = 0;
  // The most bytes a character of the kana holds: four for a scalar, or a longer key's text.
  std::size_t characterBytes_ = 4;
  std::vector<Base> bases_;
  // Where the first variant base puts its "n" (SIZE_MAX for none).
  std::size_t firstAdded_ = SIZE_MAX;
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
  // For keys that do not all stand alone: the forms are scalar text, whose scalars `formScalars_`
  // holds, so that a scalar may seal the kana; and what `sealsKana` found of each scalar it was
  // asked about.
  bool seals_ = false;
  // Besides, a scalar of some base's kana seals it. Such a scalar stays in every later buffer:
  // symbols replace only characters of forms.
  bool sealed_ = false;
  std::vector<char32_t> formScalars_;
  mutable std::vector<std::pair<char32_t, bool>> sealing_;
};

}  // namespace yorune::KeyEditSearch::detail
