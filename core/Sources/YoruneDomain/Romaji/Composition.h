#pragma once

// The pre-edit buffer: typed keys become kana one key at a time, with the keys as typed, the
// key/kana alignment points, the doubled-"n" ambiguities and the words fixed into it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Symbols/SymbolRule.h"

namespace yorune {

class Composition;

namespace detail {

/// An empty buffer with key tracking off, as after a deletion: typing into it gives the kana and
/// pending letters a tracking buffer gives, with no keys, boundaries or tails kept, so that a copy
/// costs little more than its kana. For callers that want readings only (the typo search types
/// thousands of candidates a key).
Composition readingOnlyComposition(std::shared_ptr<const RomajiTable> table,
                                   std::shared_ptr<const SymbolSequenceSet> symbolSequences);

}  // namespace detail

/// A composition buffer. A plain value: copies are independent, and a copy shares the immutable
/// romaji table and symbol-sequence set instead of copying them. Every position and length counts
/// characters (grapheme clusters) of the text it refers to; positions handed in that lie outside
/// the buffer are clamped to it.
class Composition {
 public:
  /// The first `rawCount` characters of `rawKeys` produced exactly the first `kanaCount`
  /// characters of `kana`.
  struct Boundary {
    std::int64_t rawCount = 0;
    std::int64_t kanaCount = 0;

    bool operator==(const Boundary&) const = default;
  };

  /// A kana after a "ん" typed as "nn" that reads two ways (‘kanna’: かんあ or かんな).
  struct NasalAmbiguity {
    /// Kana position of the ambiguous kana, right after the "ん".
    std::int64_t kanaIndex = 0;
    /// The kana read after "ん" ("あ").
    std::string vowelForm;
    /// The kana read with the second "n" starting a na-row syllable ("な").
    std::string naRowForm;
    /// Which form stands in the kana now; false when recorded.
    bool usesNaRow = false;
    /// The following text with which this ambiguity was last judged.
    std::optional<std::string> evaluatedFollowingText;

    /// `naRowForm` when `usesNaRow`, else `vowelForm`.
    const std::string& currentForm() const { return usesNaRow ? naRowForm : vowelForm; }
    /// Characters of `in` after the current form (negative when `in` is shorter).
    std::int64_t followingCount(std::string_view in) const;
    /// `in` without its first `kanaIndex` + current-form-length characters (empty when shorter).
    std::string followingText(std::string_view in) const;

    /// All five fields; texts under canonical equivalence.
    bool operator==(const NasalAmbiguity& other) const;
  };

  /// A suffix of the typed keys that starts at an alignment point: the unit of typo correction.
  struct Tail {
    /// The typed keys from `rawStart` to the end, as typed.
    std::string keys;
    std::int64_t rawStart = 0;
    std::int64_t kanaStart = 0;
    /// The kana from `kanaStart` on holds an ASCII letter (a letter that did not resolve).
    bool containsInvalidRomaji = false;
    /// The kana character at `kanaStart` is an ASCII letter (false at the end of the kana).
    bool startsWithUnconvertible = false;
    /// `kanaStart` is where the last frozen word ends (0 when there is none).
    bool startsFreeRegion = false;

    /// All six fields; keys under canonical equivalence.
    bool operator==(const Tail& other) const;
  };

  /// The filters of `tails`.
  struct TailOptions {
    /// At most this many keys in a tail; none for no limit.
    std::optional<std::int64_t> maximumKeyCount = std::nullopt;
    /// Only tails whose kana holds a letter that did not resolve.
    bool requiresInvalidRomaji = false;
    /// Only tails whose keys are all "a" to "z".
    bool requiresLowercaseLetters = false;
  };

  /// The arguments of `freeze`: `as` typed with `keys` replaces everything from key position
  /// `rawStart` and kana position `kanaStart` on, then `replaying` is typed again.
  struct Freeze {
    std::int64_t rawStart = 0;
    std::int64_t kanaStart = 0;
    std::string_view keys = {};
    /// The word fixed into the kana.
    std::string_view as = {};
    std::string_view replaying = {};
  };

  /// A half-open range of reading positions, `lowerBound` up to but not including `upperBound`.
  struct ReadingRange {
    std::int64_t lowerBound = 0;
    std::int64_t upperBound = 0;

    bool operator==(const ReadingRange&) const = default;
  };

  /// An empty buffer with key tracking on and the one boundary (0, 0). A null table or set stands
  /// for the standard one.
  Composition(std::shared_ptr<const RomajiTable> table,
              std::shared_ptr<const SymbolSequenceSet> symbolSequences);

  /// The resolved part: kana, letters that did not resolve, literal text and symbols.
  const std::string& kana() const { return kana_; }
  /// Typed letters not yet resolved, lowercased.
  const std::string& pending() const { return pending_; }
  /// Every romaji key and raw literal key as typed; none once the key/kana alignment is lost.
  const std::optional<std::string>& rawKeys() const { return rawKeys_; }
  /// A typed letter was left in the kana because no romaji rule could use it.
  bool containsInvalidRomaji() const { return containsInvalidRomaji_; }
  /// Key/kana alignment points, oldest first.
  const std::vector<Boundary>& boundaries() const { return boundaries_; }
  const std::vector<NasalAmbiguity>& nasalAmbiguities() const { return nasalAmbiguities_; }
  /// Largest key edit distance between the keys and a corrected word frozen in their place.
  std::optional<std::int64_t> correctedWordKeyEdits() const { return correctedWordKeyEdits_; }

  /// The table and symbol sequences the buffer was created with.
  const std::shared_ptr<const RomajiTable>& table() const { return table_; }
  const std::shared_ptr<const SymbolSequenceSet>& symbolSequences() const {
    return symbolSequences_;
  }

  /// Types one romaji key (a character; a longer text is typed character by character, an empty
  /// one changes nothing).
  void insertRomaji(std::string_view key);
  /// Appends kana typed on a kana keyboard; a lone "゛" or "゜" combines with the last kana where
  /// it can. Turns key tracking off.
  void insertKana(std::string_view text);
  /// Appends `text` unconverted; with `rawKey` the alignment is kept, without it key tracking
  /// goes off.
  void insertLiteral(std::string_view text, std::optional<std::string_view> rawKey);
  /// Replaces a buffer that is exactly "ー" typed as "-" by `with`; false (and no change)
  /// otherwise.
  bool replaceLeadingLongVowel(std::string_view with);
  /// Deletes one pending letter or, with none pending, one kana character. Turns key tracking off
  /// until the buffer is empty.
  void deleteBackward();

  /// Switches the reading of the ambiguity at list index `at`. Changes nothing for an index out
  /// of range, for the reading already in use, or when the recorded form no longer stands at its
  /// position in the kana.
  void setNasalReading(std::int64_t at, bool usesNaRow);
  /// Records the following text the ambiguity at `at` was judged with; nothing for an index out
  /// of range.
  void markNasalEvaluated(std::int64_t at, std::string_view followingText);

  /// `kana` and `pending`, a pending lone "n" read as "ん": what goes to the conversion engine.
  std::string conversionReading() const;
  /// `kana` and `pending` as they stand.
  std::string displayReading() const;
  bool isEmpty() const { return kana_.empty() && pending_.empty(); }

  /// A single scalar that is an ASCII letter or digit, or a full-width digit or Latin letter.
  static bool isAlphanumeric(std::string_view character);

  /// The suffixes of the typed keys that start at alignment points, longest first; empty while
  /// key tracking is off.
  std::vector<Tail> tails(const TailOptions& options) const;
  /// Every tail, unfiltered.
  std::vector<Tail> tails() const;

  /// Fixes `as` into the buffer in place of the keys from `rawStart` and the kana from
  /// `kanaStart`, then types `replaying` again. Turns key tracking back on.
  void freeze(const Freeze& arguments);
  /// A copy cut back at `to` (which need not be one of its boundaries).
  Composition truncated(Boundary to) const;
  /// Removes the first `count` characters of the conversion reading after they were committed.
  void dropReadingPrefix(std::int64_t count);
  /// The alignment point right after the last English text; the first boundary when there is
  /// none.
  std::optional<Boundary> boundaryAfterEnglish() const;
  /// The typed keys from key position `from` on, spelled so that every ambiguity read in its
  /// na-row form would produce it; none while key tracking is off.
  std::optional<std::string> spelledKeys(std::int64_t from) const;
  /// The romaji reading of the keys behind `ofReading` when the range touches a frozen word.
  std::optional<std::string> romajiReading(ReadingRange ofReading) const;
  /// The conversion reading with each frozen word replaced by the kana of its keys; none when
  /// nothing was replaced.
  std::optional<std::string> conversionReadingWithFrozenWordsAsKana() const;

  /// `kana`, `pending`, `rawKeys`, `containsInvalidRomaji`, `boundaries` and
  /// `nasalAmbiguities`; nothing else.
  bool operator==(const Composition& other) const;

 private:
  friend Composition detail::readingOnlyComposition(
      std::shared_ptr<const RomajiTable> table,
      std::shared_ptr<const SymbolSequenceSet> symbolSequences);

  struct Reopenable {
    std::string kana;
    std::string keys;
  };

  struct FrozenWord {
    std::int64_t kanaStart = 0;
    std::int64_t rawStart = 0;
    std::string word;
    std::optional<std::string> romajiReading;
    /// Characters of `word`.
    std::int64_t wordLength = 0;
  };

  void insertRomajiText(std::string_view key);
  void insertRomajiCharacter(std::string_view key);
  // True when a simple text appended to the kana starts a character of its own: the kana is
  // empty, or its last scalar joins no simple scalar after it (`text::joinsSimpleScalar`), as a
  // simple scalar other than CR does, and so does a mark or a pictograph.
  bool kanaTakesSimpleText() const;
  // A letter that, after the one pending letter, is no key but resolves that letter to "っ" or
  // "ん" and waits; false with nothing changed otherwise. The kana takes simple text.
  bool typeDoubledLetter(std::string* raw, char key, char letter);
  // A key that, with nothing pending, is no key and begins none: its letter stays in the kana as
  // it is. False with nothing changed for "n". The kana takes simple text.
  bool typeUnresolvedLetter(std::string* raw, char key, char letter);
  // Appends an ASCII key after an ASCII key other than CR, or after none, to `raw` (null while
  // key tracking is off).
  void appendRawLetter(std::string* raw, char key);
  // The key's letter, lowercased, after the key itself was recorded.
  void insertLetter(std::string_view letter);
  std::size_t resolvePending();
  void flushPending();
  void recordBoundary(Boundary at) {
    if (boundaries_.empty() || !(boundaries_.back() == at)) boundaries_.push_back(at);
  }
  void noteNasalAmbiguity(std::int64_t at);
  void mergeSymbolSequence();
  void reopenTrailingLetters();
  std::optional<std::int64_t> rawIndex(std::int64_t atReading) const;
  static std::optional<std::string> romajiReading(std::string_view of,
                                                  const std::shared_ptr<const RomajiTable>& table);

  // Edits of `kana_` and `rawKeys_` that keep their character counts.
  // A `simpleLength` of 0 or more is the characters of `text`, known to be simple text.
  void appendKana(std::string_view text, std::int64_t simpleLength = -1);
  void dropLastKana(std::int64_t count);
  void setKana(std::string text);
  void appendRawKey(std::string_view key);
  void setRawKeys(std::optional<std::string> keys);
  void keepWithin(std::int64_t kanaLength, bool trimsBoundaries);
  /// Asserts, in a debug build, that the kept lengths are the characters of their texts; nothing,
  /// not even a call, in a release build.
  void checkKeptLengths() const {
#ifndef NDEBUG
    assertKeptLengths();
#endif
  }
  void assertKeptLengths() const;
  void reset();

  std::string kana_;
  std::string pending_;
  std::optional<std::string> rawKeys_ = std::string();
  bool containsInvalidRomaji_ = false;
  std::vector<Boundary> boundaries_{Boundary{}};
  std::int64_t frozenKanaEnd_ = 0;
  std::int64_t englishKanaEnd_ = 0;
  std::vector<FrozenWord> frozenWords_;
  std::vector<NasalAmbiguity> nasalAmbiguities_;
  std::optional<std::int64_t> correctedWordKeyEdits_;
  std::optional<std::int64_t> nasalWatchIndex_;
  std::optional<Reopenable> resolvedByLastKey_;
  std::shared_ptr<const RomajiTable> table_;
  std::shared_ptr<const SymbolSequenceSet> symbolSequences_;
  // Characters of `kana_` and of `rawKeys_`, kept as they change so that no key counts a text.
  std::int64_t kanaLength_ = 0;
  std::int64_t rawKeysLength_ = 0;
  // The last scalar of `kana_` when it is a simple one, else 0: whether a simple text appended
  // starts a character of its own, and whether a symbol sequence may end here.
  char32_t kanaEnd_ = 0;
};

/// The kana that the keys type, character by character, into a fresh composition with `table`
/// and the standard symbol sequences, with any still-pending romaji appended (a pending lone "n"
/// as "ん"): "kan" gives "かん", "kak" gives "かk". Letters that resolve to nothing stay as
/// letters. A null table stands for the standard one.
std::string typedReading(std::string_view keys, const std::shared_ptr<const RomajiTable>& table);

/// "Composition(length: N)", N the characters of `displayReading`.
std::string description(const Composition& composition);
std::ostream& operator<<(std::ostream& out, const Composition& composition);
/// "NasalAmbiguity(kanaIndex: N, usesNaRow: B)".
std::string description(const Composition::NasalAmbiguity& ambiguity);
std::ostream& operator<<(std::ostream& out, const Composition::NasalAmbiguity& ambiguity);
/// "Tail(keysLength: N, rawStart: R, kanaStart: K)".
std::string description(const Composition::Tail& tail);
std::ostream& operator<<(std::ostream& out, const Composition::Tail& tail);
/// "Boundary(rawCount: R, kanaCount: K)".
std::ostream& operator<<(std::ostream& out, const Composition::Boundary& boundary);

}  // namespace yorune
