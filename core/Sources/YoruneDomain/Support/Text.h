#pragma once

// The one text layer. Texts are UTF-8; a character is an extended grapheme cluster. Every other
// file counts, slices, compares and case-maps text through these functions only.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Borrowing.h"

namespace yorune::text {

// MARK: Scalars

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool isValidUTF8(std::string_view text);

/// Decodes the scalar starting at byte `offset` and advances `offset` past it.
/// Ill-formed bytes decode as U+FFFD and advance by one byte, so a loop always ends.
char32_t decodeScalar(std::string_view text, std::size_t& offset);

/// Appends the UTF-8 form of `scalar` (U+FFFD for a surrogate or a value above U+10FFFF).
void appendScalar(std::string& text, char32_t scalar);

/// The UTF-8 form of one scalar.
std::string fromScalar(char32_t scalar);

/// The scalars of `text`, in order.
std::vector<char32_t> scalars(std::string_view text);

/// The number of scalars of `text`.
std::size_t scalarCount(std::string_view text);

/// The first scalar of `text`; none for an empty text.
std::optional<char32_t> firstScalar(std::string_view text);

/// `text` with each ill-formed byte replaced by U+FFFD, as `decodeScalar` reads it; a well-formed
/// text comes back unchanged.
std::string repairedUTF8(std::string_view text);

// MARK: Characters

// Characters of ill-formed UTF-8 are found as if each ill-formed byte were one U+FFFD.

/// Byte length of the character that starts at byte `offset` of `text` (0 at the end). It reads
/// that character and the scalar after it, or where a break iterator is needed (Hangul, Indic
/// scripts) some 64 bytes from `offset` (more for a longer character), never the rest of the text.
std::size_t characterLength(std::string_view text, std::size_t offset);

/// Iterates the characters of a text as views into it: `for (std::string_view c : Characters(s))`.
/// ASCII and kana take a path that never touches a break iterator; a walk is linear in the text.
/// It refers to the text, which must outlive it: none is made of a temporary.
class Characters {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(std::string_view text, std::size_t offset)
        : text_(text), offset_(offset), length_(characterLength(text, offset)) {}
    template <TemporaryOwner<std::string_view> Text>
    Iterator(Text&&, std::size_t) = delete;
    std::string_view operator*() const { return text_.substr(offset_, length_); }
    Iterator& operator++() {
      offset_ += length_;
      length_ = characterLength(text_, offset_);
      return *this;
    }
    Iterator operator++(int) {
      Iterator copy = *this;
      ++*this;
      return copy;
    }
    /// Byte offset of the current character.
    std::size_t offset() const { return offset_; }
    bool operator==(const Iterator& other) const { return offset_ == other.offset_; }

   private:
    std::string_view text_;
    std::size_t offset_ = 0;
    std::size_t length_ = 0;
  };

  explicit Characters(std::string_view text) : text_(text) {}
  template <TemporaryOwner<std::string_view> Text>
  explicit Characters(Text&&) = delete;
  Iterator begin() const { return Iterator(text_, 0); }
  Iterator end() const { return Iterator(text_, text_.size()); }

 private:
  std::string_view text_;
};

/// The characters of `text` as views into it.
std::vector<std::string_view> characters(std::string_view text);

/// The characters of `text` as owned texts.
std::vector<std::string> characterStrings(std::string_view text);

/// The number of characters of `text`.
std::size_t characterCount(std::string_view text);

/// The byte offsets of the character boundaries of `text`: 0, each boundary, and `text.size()`
/// (one offset for an empty text).
std::vector<std::size_t> characterBoundaries(std::string_view text);

/// Byte offset after the first `count` characters; the text's size when it has fewer.
std::size_t byteOffset(std::string_view text, std::size_t count);

/// The first `count` characters (the whole text when it has fewer).
std::string_view prefix(std::string_view text, std::size_t count);

/// The last `count` characters (the whole text when it has fewer).
std::string_view suffix(std::string_view text, std::size_t count);

/// The text without its first `count` characters (empty when it has fewer).
std::string_view dropFirst(std::string_view text, std::size_t count);

/// The text without its last `count` characters (empty when it has fewer).
std::string_view dropLast(std::string_view text, std::size_t count);

/// `length` characters from character `start`; both clamp to the text.
std::string_view slice(std::string_view text, std::size_t start, std::size_t length);

/// The first character (none for an empty text).
std::optional<std::string_view> firstCharacter(std::string_view text);

/// The last character (none for an empty text).
std::optional<std::string_view> lastCharacter(std::string_view text);

/// The pieces of `text` between the characters canonically equivalent to `separator` (itself
/// one character), in order.
struct SplitOptions {
  /// Drops empty pieces, as between two separators in a row.
  bool omittingEmptySubsequences = true;
};
std::vector<std::string_view> split(std::string_view text, std::string_view separator,
                                    SplitOptions options = {});

// MARK: Signed counts

// Positions and lengths kept as signed counts (`std::int64_t`) go in and come out as they are: a
// negative count reads as 0.

/// A signed count as a size; 0 for a negative one.
template <std::signed_integral Count>
constexpr std::size_t clampedCount(Count count) {
  return count < 0 ? 0 : static_cast<std::size_t>(count);
}

/// The number of characters of `text`, signed.
std::int64_t count(std::string_view text);

template <std::signed_integral Count>
std::size_t byteOffset(std::string_view text, Count count) {
  return byteOffset(text, clampedCount(count));
}
template <std::signed_integral Count>
std::string_view prefix(std::string_view text, Count count) {
  return prefix(text, clampedCount(count));
}
template <std::signed_integral Count>
std::string_view suffix(std::string_view text, Count count) {
  return suffix(text, clampedCount(count));
}
template <std::signed_integral Count>
std::string_view dropFirst(std::string_view text, Count count) {
  return dropFirst(text, clampedCount(count));
}
template <std::signed_integral Count>
std::string_view dropLast(std::string_view text, Count count) {
  return dropLast(text, clampedCount(count));
}
template <std::signed_integral Start, std::signed_integral Length>
std::string_view slice(std::string_view text, Start start, Length length) {
  return slice(text, clampedCount(start), clampedCount(length));
}

// MARK: Scanning from the end

// For code that works at the end of a growing text (a composition buffer): the last characters
// are found without segmenting the whole text, since a character boundary lies between two
// simple scalars and segmentation may restart there.

/// The scalar that ends at byte `end` (0 < `end` <= `text.size()`) and where it starts. The last
/// of bytes that do not end one scalar exactly at `end` is a scalar of its own: U+FFFD, one byte
/// long and not `wellFormed`, as `decodeScalar` reads it.
struct ScalarBefore {
  char32_t scalar = 0;
  std::size_t start = 0;
  bool wellFormed = false;
};
ScalarBefore scalarBefore(std::string_view text, std::size_t end);

/// A character boundary at or before the start of the scalar that ends at `end` (> 0) from
/// which segmentation of `text` may restart, whatever is appended after `end`: 0, or a point
/// between two well-formed simple scalars that are no CR LF.
std::size_t restartPoint(std::string_view text, std::size_t end);

/// True when a character may go on from `scalar` into a simple scalar after it: a prepended mark,
/// a zero-width joiner (a simple pictograph may follow it) and CR (LF may follow it). After any
/// other well-formed scalar, a simple scalar starts a character, and segmentation may restart
/// there.
bool joinsSimpleScalar(char32_t scalar);

/// Byte offset where the character that ends at byte `end` (> 0, a boundary) starts.
std::size_t lastCharacterStart(std::string_view text, std::size_t end);

/// Byte offset where the last `count` characters of `text` start; 0 when it has fewer.
std::size_t suffixStart(std::string_view text, std::size_t count);
template <std::signed_integral Count>
std::size_t suffixStart(std::string_view text, Count count) {
  return suffixStart(text, clampedCount(count));
}

/// Appends `added` to `text` and keeps `count`, the characters of `text`, up to date: only the
/// characters from the restart point on are counted again, since `added` may join the last
/// character. `count` equals `text::count(text)` afterwards whenever it did before.
void appendCounted(std::string& text, std::int64_t& count, std::string_view added);

// MARK: Fast path

/// True when `scalar` belongs to the set that texts take the fast path through: a scalar that is
/// a character on its own between any two such scalars (CR LF aside) and that NFC leaves alone.
/// It covers ASCII, Latin-1, common punctuation and symbols, kana, CJK ideographs and the
/// half-width and full-width forms, but none of their combining or voicing marks. Inline, since
/// the composition buffer and the edit distance test it per scalar on their hot paths.
constexpr bool isSimpleScalar(char32_t c) {
  // U+0000..U+02FF, U+2010..U+20BF, U+2100..U+2ABF, U+3000..U+9FFF and U+FF00..U+FFFF, less the
  // combining marks U+302A..U+302F, the voicing marks U+3099, U+309A, U+FF9E and U+FF9F, and the
  // scalars with a singleton decomposition U+2126, U+212A, U+212B, U+2329 and U+232A. The block
  // scanner in Text.cpp tests the same set on UTF-8 bytes; the two must change together.
  if (c < 0x300) return true;
  if (c < 0x2010) return false;
  if (c < 0x20C0) return true;
  if (c < 0x2100) return false;
  if (c < 0x2AC0) {
    return c != 0x2126 && c != 0x212A && c != 0x212B && c != 0x2329 && c != 0x232A;
  }
  if (c < 0x3000) return false;
  if (c < 0xA000) return (c < 0x302A || c > 0x302F) && c != 0x3099 && c != 0x309A;
  if (c < 0xFF00) return false;
  return c <= 0xFFFF && c != 0xFF9E && c != 0xFF9F;
}

/// True when `text` is well-formed UTF-8 made only of simple scalars: it is in NFC and each of
/// its scalars is one character, except that CR LF is one.
bool isSimpleText(std::string_view text);

// MARK: Canonical equivalence

/// The NFC form of `text`. Each ill-formed byte is replaced by U+FFFD first.
std::string nfc(std::string_view text);

/// True when `text` is already in NFC (a fast check for ASCII and kana); false for ill-formed
/// UTF-8, which `nfc` changes.
bool isNFC(std::string_view text);

/// True when `text` is well-formed UTF-8 of scalars each inert under NFC: unchanged by it and
/// combining with nothing before or after, so that the text is in NFC.
bool isAllInert(std::string_view text);

/// True when the texts are canonically equivalent.
bool canonicallyEqual(std::string_view a, std::string_view b);

/// Compares the NFC forms byte by byte: a total order consistent with canonical equivalence.
int canonicalCompare(std::string_view a, std::string_view b);

/// The one scalar NFC makes of `scalar` when it stands apart from its neighbours, none otherwise:
/// NFC normalizes the text before it and the text after it each on its own, and segmentation
/// finds the characters after it without reading back past it (it is no mark, joiner or regional
/// indicator). The NFC form of every character it is part of then holds that scalar.
std::optional<char32_t> apartScalar(char32_t scalar);

/// Hash of the NFC form: canonically equivalent texts hash alike.
std::size_t canonicalHash(std::string_view text);

/// Hash and equality for unordered maps and sets keyed by text under canonical equivalence.
struct CanonicalHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return canonicalHash(text); }
};
struct CanonicalEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return canonicallyEqual(a, b); }
};
/// Ordering for ordered maps and sets under canonical equivalence.
struct CanonicalLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return canonicalCompare(a, b) < 0;
  }
};

/// True when the characters of `text` begin with those of `prefix`, compared under canonical
/// equivalence: "か" is not a prefix of "が" in either spelling.
bool hasPrefix(std::string_view text, std::string_view prefix);

/// True when the characters of `text` end with those of `suffix` (as for `hasPrefix`).
bool hasSuffix(std::string_view text, std::string_view suffix);

/// True when the characters of `needle` occur as a run of characters of `text`; an empty needle
/// is contained in every text.
bool contains(std::string_view text, std::string_view needle);

// MARK: Case

/// Full lowercase mapping in the root locale. Each ill-formed byte becomes U+FFFD.
std::string lowercased(std::string_view text);

/// Full uppercase mapping in the root locale ("ß" becomes "SS"). Each ill-formed byte becomes
/// U+FFFD.
std::string uppercased(std::string_view text);

/// Appends the full lowercase mapping of one scalar, taken on its own with no context rule: "İ"
/// gives "i" and U+0307, and "Σ" always gives "σ" (never the final "ς" that `lowercased` gives at
/// the end of a word).
void appendLowercaseMapping(char32_t scalar, std::vector<char32_t>& scalars);

/// The scalars of `text`, each replaced by its full lowercase mapping as `appendLowercaseMapping`
/// gives it. Each ill-formed byte becomes U+FFFD.
std::vector<char32_t> lowercasedScalars(std::string_view text);

// MARK: Character tests (of one character; false for an empty text)

/// The first scalar is Alphabetic.
bool isLetter(std::string_view character);
/// The first scalar has a Numeric_Type.
bool isNumber(std::string_view character);
/// The first scalar is White_Space.
bool isWhitespace(std::string_view character);
/// The first scalar is LF, VT, FF, CR, NEL, LS or PS.
bool isNewline(std::string_view character);
/// One ASCII scalar, or CR LF.
bool isASCII(std::string_view character);
/// Uppercase: a single uppercase scalar, or a cased character that uppercasing leaves unchanged.
bool isUppercase(std::string_view character);
/// Lowercase: a single lowercase scalar, or a cased character that lowercasing leaves unchanged.
bool isLowercase(std::string_view character);
/// Cased: a single cased scalar, or a character that uppercasing or lowercasing changes.
bool isCased(std::string_view character);

// MARK: Scalar properties

bool isAlphabetic(char32_t scalar);
bool isWhiteSpace(char32_t scalar);
bool hasNumericType(char32_t scalar);
bool isIdeographic(char32_t scalar);
/// General category Cc.
bool isControl(char32_t scalar);
/// General category Zs (space separators: U+0020, U+00A0, U+3000, ...).
bool isSpaceSeparator(char32_t scalar);
bool isEmoji(char32_t scalar);
bool isEmojiPresentation(char32_t scalar);
bool isUppercaseScalar(char32_t scalar);
bool isLowercaseScalar(char32_t scalar);

// MARK: UTF-16

/// The number of UTF-16 code units of `text`.
std::size_t utf16Count(std::string_view text);

/// UTF-16 offset of the boundary after `characterCount` characters (clamped to the text).
std::size_t utf16Offset(std::string_view text, std::size_t characterCount);

/// The number of whole characters that end at or before UTF-16 offset `utf16Offset` (clamped).
std::size_t characterOffset(std::string_view text, std::size_t utf16Offset);

/// The UTF-16 form of `text`.
std::u16string toUTF16(std::string_view text);

/// The UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string fromUTF16(std::u16string_view text);

}  // namespace yorune::text
