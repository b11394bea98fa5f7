#pragma once

// Internal to the text layer: the pieces its scanning, segmentation and normalisation files
// share. Nothing outside Support/Text*.cpp includes this header, but the layer's own tests.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Support/UTF8.h"

namespace yorune::text::detail {

// MARK: The simple set

// Scalars whose grapheme-break class is Other, Control, CR or LF, whose canonical combining class
// is 0 and whose NFC quick check is Yes. Between two of them there is always a character
// boundary (CR LF aside), and a text made only of them is already in NFC, so counting, slicing
// and comparing it needs neither a break iterator nor a normaliser. The set: U+0000..U+02FF
// (ASCII, Latin-1, the spacing modifiers), U+2010..U+20BF (punctuation, currency signs),
// U+2100..U+2ABF (letterlike symbols, arrows, mathematical operators, box drawing, shapes,
// miscellaneous symbols), U+3000..U+9FFF (CJK punctuation, kana, ideographs) and U+FF00..U+FFFF
// (half-width and full-width forms), less the combining marks U+302A..U+302F, the kana voicing
// marks U+3099 and U+309A, the half-width voicing marks U+FF9E and U+FF9F, and the scalars with
// a singleton decomposition U+2126, U+212A, U+212B, U+2329 and U+232A. The block scanner in
// TextScanning.cpp tests the same set on UTF-8 bytes; the two must change together.

// Byte length of the scalar at `offset` when it is well-formed and simple; 0 otherwise. Simple
// scalars take one byte, two with a lead up to 0xCB (below U+0300), or three with a lead from
// 0xE2 to 0xEF, where no overlong form exists and no surrogate is simple.
[[gnu::always_inline]] inline std::size_t simpleLength(std::string_view text, std::size_t offset) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + offset;
  const std::size_t available = text.size() - offset;
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return 1;
  if (lead >= 0xE2 && lead <= 0xEF) {
    if (available < 3 || !utf8::isContinuation(bytes[1]) || !utf8::isContinuation(bytes[2])) {
      return 0;
    }
    const char32_t scalar =
        (char32_t(lead & 0x0F) << 12) | (char32_t(bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
    return isSimpleScalar(scalar) ? 3 : 0;
  }
  if (lead >= 0xC2 && lead <= 0xCB) {
    return available >= 2 && utf8::isContinuation(bytes[1]) ? 2 : 0;
  }
  return 0;
}

// Start of the scalar that ends at `end` (> 0): back over at most three continuation bytes.
inline std::size_t scalarStartBefore(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 &&
         utf8::isContinuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  return start;
}

// The number of characters of `text` when it is well-formed and simple; none otherwise.
std::optional<std::size_t> simpleCharacterCount(std::string_view text);

inline bool isAllSimple(std::string_view text) { return simpleCharacterCount(text).has_value(); }

// The longest run of well-formed simple scalars from the scalar start `from`: where it ends, and
// how many characters it holds (an LF right after a CR is none of its own).
struct SimpleRun {
  std::size_t end = 0;
  std::size_t characters = 0;
};
SimpleRun simpleRun(std::string_view text, std::size_t from);

// MARK: Boundaries

// Calls `boundary` with the boundaries found from the boundary `start` up to one that simple
// scalars settle again, and returns that one; none when `boundary` asked to stop.
std::optional<std::size_t> visitComplexBoundaries(std::string_view text, std::size_t start,
                                                  FunctionRef<bool(std::size_t)> boundary);

// Stand for no scalar and no boundary where one may be given or found.
inline constexpr char32_t kNoScalar = 0xFFFFFFFF;
inline constexpr std::size_t kNoBoundary = static_cast<std::size_t>(-1);

// Counts the boundaries from `start` up to the first one before a simple scalar, or the end of
// the text, when the rules for emoji sequences know every scalar on the way: that boundary, with
// `count` increased; `kNoBoundary`, with `count` unchanged, otherwise. `start` is a boundary unless
// `before`, the scalar before it, is given (not `kNoScalar`); then `start` counts too when it is
// one.
std::size_t countEmojiStretch(std::string_view text, std::size_t start, char32_t before,
                              std::size_t& count);

// Calls `boundary` with every character boundary of `text` after 0, in order, ending with
// text.size(); stops early when it returns false. Runs of simple scalars are split here; only
// the stretches around other scalars go to ICU, each from a known boundary to a known boundary.
// Segmenting from any boundary gives the same breaks as from the start: the rules look back past
// a boundary only through a regional indicator or emoji sequence, which no boundary splits.
template <class Visit>
void visitBoundaries(std::string_view text, Visit&& boundary) {
  const std::size_t size = text.size();
  std::size_t i = 0;  // always a boundary
  std::size_t length = size > 0 ? simpleLength(text, 0) : 0;
  while (i < size) {
    if (length != 0) {
      std::size_t next = i + length;
      std::size_t nextLength = 0;
      const auto lead = static_cast<unsigned char>(text[i]);
      bool settled = next == size;
      if (!settled && lead == '\r' && text[next] == '\n') {
        ++next;  // nothing joins a CR LF
        settled = true;
        if (next < size) nextLength = simpleLength(text, next);
      } else if (!settled) {
        // A control stands alone; otherwise the next scalar must be simple too.
        nextLength = simpleLength(text, next);
        settled = nextLength != 0 || lead < 0x20 || lead == 0x7F;
      }
      if (settled) {
        if (!boundary(next)) return;
        i = next;
        length = nextLength;
        continue;
      }
    }
    const std::optional<std::size_t> resumed = visitComplexBoundaries(text, i, boundary);
    if (!resumed) return;
    i = *resumed;
    length = i < size ? simpleLength(text, i) : 0;
  }
}

// True when `offset` is a character boundary of `text`.
bool isBoundary(std::string_view text, std::size_t offset);

// The boundaries after 0 that the break iterator alone finds in `text`: the reference that the
// faster paths are tested against.
std::vector<std::size_t> breakIteratorBoundaries(std::string_view text);

}  // namespace yorune::text::detail
