#pragma once

// Internal to the key-typo search: where a candidate's keys and reading part from the typed ones.
// Candidates share most of their bytes with the typed keys and reading, so the search compares
// them at both ends a word at a time and works from where they part. Nothing outside
// Correction/KeyEditSearch*.cpp includes this header.

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "YoruneDomain/Support/Text.h"

namespace yorune::KeyEditSearch::detail {

// `count` bytes of `text` from `from`, which the caller knows to lie inside it: hot loops pass
// bounds they have already checked, and the checked form is a call of its own.
inline std::string_view slice(std::string_view text, std::size_t from, std::size_t count) {
  assert(from <= text.size() && count <= text.size() - from);
  return std::string_view(text.data() + from, count);
}

inline bool isContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The bytes `a` and `b` start with alike, compared a word at a time: candidates share most of
// their bytes with the typed ones, so these loops are most of what comparing them costs.
[[gnu::always_inline]] inline std::size_t commonPrefix(std::string_view a, std::string_view b) {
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
inline std::size_t commonSuffix(std::string_view a, std::string_view b, std::size_t limit) {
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
inline bool isScalarText(std::string_view text) {
  return text.find('\r') == std::string_view::npos && text::isSimpleText(text);
}

// The scalar of the three bytes of `text` from `at` when they are one (kana, most symbols), or 0.
[[gnu::always_inline]] inline char32_t threeByteScalar(std::string_view text, std::size_t at) {
  if (at + 3 > text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  if ((lead & 0xF0) != 0xE0 || !isContinuationByte(text[at + 1]) ||
      !isContinuationByte(text[at + 2])) {
    return 0;
  }
  const char32_t scalar = (static_cast<char32_t>(lead & 0x0F) << 12) |
                          (static_cast<char32_t>(text[at + 1] & 0x3F) << 6) |
                          static_cast<char32_t>(text[at + 2] & 0x3F);
  // An overlong form is ill-formed.
  return scalar >= 0x800 ? scalar : 0;
}

// `text::isSimpleScalar` for such a scalar, the kana without a call.
[[gnu::always_inline]] inline bool isSimpleThreeByteScalar(char32_t scalar) {
  if (scalar >= 0x3040 && scalar <= 0x30FF) return scalar != 0x3099 && scalar != 0x309A;
  return text::isSimpleScalar(scalar);
}

// The bytes of the well-formed simple scalar that starts at byte `at` of `text`; 0 where none does.
[[gnu::always_inline]] inline std::size_t simpleScalarLengthAt(std::string_view text,
                                                               std::size_t at) {
  if (static_cast<unsigned char>(text[at]) < 0x80) return 1;
  if (const char32_t scalar = threeByteScalar(text, at)) {
    return isSimpleThreeByteScalar(scalar) ? 3 : 0;
  }
  if (isContinuationByte(text[at])) return 0;
  std::size_t end = at;
  const char32_t scalar = text::decodeScalar(text, end);
  // U+FFFD stands for an ill-formed byte too, which is no scalar.
  return text::isSimpleScalar(scalar) && (scalar != 0xFFFD || end - at == 3) ? end - at : 0;
}

// True when a well-formed simple scalar starts at byte `at` of `text`.
[[gnu::always_inline]] inline bool simpleScalarAt(std::string_view text, std::size_t at) {
  return simpleScalarLengthAt(text, at) != 0;
}

// Where the simple scalar after the scalar after the ASCII letter at byte `letterAt` of `text`
// ends, of those that start before `limit`; 0 where the scalar there is no simple one, or none
// starts there. Up to there, a text that holds the same bytes holds the letter as a character of
// its own exactly where `text` does: the scalar after the letter alone tells whether its character
// goes on, and NFC cuts before the simple scalar.
inline std::size_t loneLetterBytesEnd(std::string_view text, std::size_t letterAt,
                                      std::size_t limit) {
  for (std::size_t cut = letterAt + 2; cut < std::min(limit, text.size()); ++cut) {
    if (isContinuationByte(text[cut])) continue;
    const std::size_t length = simpleScalarLengthAt(text, cut);
    return length == 0 ? 0 : cut + length;
  }
  return 0;
}

// `text::isSimpleText` of a stretch, most of it ASCII and kana, without a call: it stops at the
// first scalar that is not simple, a pictograph far from its end say.
inline bool isSimpleStretch(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
    } else if (const char32_t scalar = threeByteScalar(text, at)) {
      if (!isSimpleThreeByteScalar(scalar)) return false;
      at += 3;
    } else {
      // A simple scalar of other than one or three bytes takes two, up to U+02FF: leads 0xC2 to
      // 0xCB. Four bytes are past U+FFFF, which is never simple.
      const auto lead = static_cast<unsigned char>(text[at]);
      if (lead < 0xC2 || lead > 0xCB || at + 1 == text.size() ||
          !isContinuationByte(text[at + 1])) {
        return false;
      }
      at += 2;
    }
  }
  return true;
}

// `isScalarText` of such a stretch.
inline bool isSimpleScalarStretch(std::string_view text) {
  return text.find('\r') == std::string_view::npos && isSimpleStretch(text);
}

// `restartsAt` where the scalar before `at` may be no simple one, out of line.
[[gnu::noinline]] inline bool restartsAfterOddScalar(std::string_view text, std::size_t at) {
  const text::ScalarBefore previous = text::scalarBefore(text, at);
  return previous.wellFormed &&
         (text::isSimpleScalar(previous.scalar) || !text::joinsSimpleScalar(previous.scalar));
}

// `restartsAt` below, where a simple scalar is known to start at byte `at`.
[[gnu::always_inline]] inline bool restartsBeforeSimpleScalar(std::string_view text,
                                                              std::size_t at) {
  if (at == 0) return true;
  const auto before = static_cast<unsigned char>(text[at - 1]);
  if (before < 0x80) return !(before == '\r' && text[at] == '\n');
  if (at >= 3) {
    if (const char32_t scalar = threeByteScalar(text, at - 3);
        scalar && isSimpleThreeByteScalar(scalar)) {
      return true;
    }
  }
  return restartsAfterOddScalar(text, at);
}

// True when segmentation into characters may restart at byte `at` of `text`, whatever stands
// before it: at the start, or at a well-formed simple scalar after a well-formed scalar that joins
// no simple scalar after it (`text::joinsSimpleScalar`: no CR LF, say). The characters from there
// on are then those of the text from there on alone.
[[gnu::always_inline]] inline bool restartsAt(std::string_view text, std::size_t at) {
  if (at == 0) return true;
  if (at >= text.size()) return false;
  const auto before = static_cast<unsigned char>(text[at - 1]);
  const auto here = static_cast<unsigned char>(text[at]);
  if (before < 0x80 && here < 0x80) return !(before == '\r' && here == '\n');
  if (!simpleScalarAt(text, at)) return false;
  return restartsBeforeSimpleScalar(text, at);
}

// Keys a candidate is known to share with the typed keys: its first `prefix` and its last
// `suffix`.
struct SharedKeys {
  std::size_t prefix = 0;
  std::size_t suffix = 0;
};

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
[[gnu::always_inline]] inline Parting partingBetween(std::string_view c, std::string_view o,
                                                     std::size_t knownPrefix = 0,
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

inline Change changeBetween(std::string_view c, std::string_view o) {
  return partingBetween(c, o).change;
}

// Where the characters of two texts that part at `change` may differ: before byte `from` both
// hold the same characters, and from byte `to` on `c` holds those `o` holds from
// `to + o.size() - c.size()` on, each the nearest such place to the change where characters
// restart in both (or an end).
struct CharacterChange {
  std::size_t from = 0;
  std::size_t to = 0;
};

inline CharacterChange characterChangeBetween(std::string_view c, std::string_view o,
                                              const Change& change) {
  CharacterChange result{change.prefixBytes, c.size() - change.suffixBytes};
  while (result.from > 0 && (!restartsAt(c, result.from) || !restartsAt(o, result.from))) {
    --result.from;
  }
  const std::size_t shift = o.size() - c.size();
  while (result.to < c.size() && (!restartsAt(c, result.to) || !restartsAt(o, result.to + shift))) {
    ++result.to;
  }
  return result;
}

}  // namespace yorune::KeyEditSearch::detail
