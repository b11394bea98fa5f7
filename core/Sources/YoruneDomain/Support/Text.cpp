#include "YoruneDomain/Support/Text.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include "YoruneDomain/Support/FunctionRef.h"

namespace yorune::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one scalar strictly; returns the number of bytes, or 0 for ill-formed input.
std::size_t decodeStrict(std::string_view text, std::size_t offset, char32_t& scalar) {
  const std::size_t size = text.size();
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(offset);
  if (lead < 0x80) {
    scalar = lead;
    return 1;
  }
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) {
    if (offset + 1 >= size || !isContinuation(byte(offset + 1))) return 0;
    scalar = (char32_t(lead & 0x1F) << 6) | (byte(offset + 1) & 0x3F);
    return 2;
  }
  if (lead < 0xF0) {
    if (offset + 2 >= size) return 0;
    const unsigned char b1 = byte(offset + 1), b2 = byte(offset + 2);
    if (!isContinuation(b1) || !isContinuation(b2)) return 0;
    if (lead == 0xE0 && b1 < 0xA0) return 0;   // overlong
    if (lead == 0xED && b1 >= 0xA0) return 0;  // surrogate
    scalar = (char32_t(lead & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
    return 3;
  }
  if (lead < 0xF5) {
    if (offset + 3 >= size) return 0;
    const unsigned char b1 = byte(offset + 1), b2 = byte(offset + 2), b3 = byte(offset + 3);
    if (!isContinuation(b1) || !isContinuation(b2) || !isContinuation(b3)) return 0;
    if (lead == 0xF0 && b1 < 0x90) return 0;   // overlong
    if (lead == 0xF4 && b1 >= 0x90) return 0;  // above U+10FFFF
    scalar = (char32_t(lead & 0x07) << 18) | (char32_t(b1 & 0x3F) << 12) |
             (char32_t(b2 & 0x3F) << 6) | (b3 & 0x3F);
    return 4;
  }
  return 0;
}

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
// a singleton decomposition U+2126, U+212A, U+212B, U+2329 and U+232A. The block scanner below
// tests the same set on UTF-8 bytes; the two must change together.
[[gnu::always_inline]] constexpr bool isSimple(char32_t c) { return isSimpleScalar(c); }

// Byte length of the scalar at `offset` when it is well-formed and simple; 0 otherwise. Simple
// scalars take one byte, two with a lead up to 0xCB (below U+0300), or three with a lead from
// 0xE2 to 0xEF, where no overlong form exists and no surrogate is simple.
[[gnu::always_inline]] inline std::size_t simpleLength(std::string_view text, std::size_t offset) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + offset;
  const std::size_t available = text.size() - offset;
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return 1;
  if (lead >= 0xE2 && lead <= 0xEF) {
    if (available < 3 || !isContinuation(bytes[1]) || !isContinuation(bytes[2])) return 0;
    const char32_t scalar =
        (char32_t(lead & 0x0F) << 12) | (char32_t(bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
    return isSimple(scalar) ? 3 : 0;
  }
  if (lead >= 0xC2 && lead <= 0xCB) return available >= 2 && isContinuation(bytes[1]) ? 2 : 0;
  return 0;
}

// Start of the scalar that ends at `end` (> 0): back over at most three continuation bytes.
std::size_t scalarStartBefore(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && isContinuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  return start;
}

// MARK: Block scanner

// Sixteen bytes at a time: checks that a text is well-formed and simple and counts its
// characters in the same pass, with no branch per scalar. Built on the compiler's vector
// extension, which both supported compilers lower to SSE2 or NEON. Lanes are signed, since
// signed comparisons are the native ones: bytes 0x80..0xFF read as -128..-1, in the same order.
using Lanes = signed char __attribute__((vector_size(16)));

constexpr signed char byteValue(unsigned value) {
  return static_cast<signed char>(value > 0x7F ? static_cast<int>(value) - 0x100
                                               : static_cast<int>(value));
}

Lanes loadLanes(const unsigned char* bytes) {
  Lanes lanes;
  std::memcpy(&lanes, bytes, sizeof lanes);
  return lanes;
}

// True when some lane has its top bit set, as every lane of a comparison result does.
bool anySign(Lanes lanes) {
#if defined(__SSE2__)
  return _mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)) != 0;
#else
  std::uint64_t words[2];
  std::memcpy(words, &lanes, sizeof words);
  return ((words[0] | words[1]) & 0x8080808080808080u) != 0;
#endif
}

std::size_t laneSum(Lanes lanes) {
  std::uint64_t words[2];
  std::memcpy(words, &lanes, sizeof words);
  const auto sum = [](std::uint64_t word) {
    word = (word & 0x00FF00FF00FF00FFu) + ((word >> 8) & 0x00FF00FF00FF00FFu);
    return static_cast<std::size_t>((word * 0x0001000100010001u) >> 48);
  };
  return sum(words[0]) + sum(words[1]);
}

// Classifies the sixteen bytes at `bytes`, whose two predecessors must be readable too. Sets a
// lane of `bad` for a byte that breaks UTF-8 or the simple set, and adds one to a lane of
// `counted` for each byte that starts a character.
[[gnu::always_inline]] inline void scanBlock(const unsigned char* bytes, Lanes& bad,
                                             Lanes& counted) {
  constexpr auto v = byteValue;
  const Lanes b = loadLanes(bytes);
  const Lanes p1 = loadLanes(bytes - 1);
  const Lanes p2 = loadLanes(bytes - 2);
  // A continuation byte starts no character, nor does the LF of a CR LF.
  const Lanes crlf = (b == '\n') & (p1 == '\r');
  if (!anySign(b | p2)) {  // ASCII, with no scalar running into the block
    counted -= ~crlf;      // a set lane is -1, so subtracting it adds one
    return;
  }
  const Lanes continuation = b < v(0xC0);
  // One or two bytes after a lead byte from 0xC0 or 0xE0 a continuation byte must stand, and
  // nowhere else. Lead bytes outside the simple set's are refused below, so a lead from 0xC0 is
  // one of two bytes and one from 0xE0 one of three.
  const Lanes expected = ((p1 & v(0xC0)) == v(0xC0)) | ((p2 & v(0xE0)) == v(0xE0));
  Lanes wrong = expected ^ continuation;
  // The third byte of a three-byte scalar decides whether it is in the simple set. Where the
  // bytes are well-formed, `p1` and `b` are continuation bytes there, which compare in order.
  const Lanes markE3 = ((p1 == v(0x80)) & (b >= v(0xAA)) & (b <= v(0xAF))) |
                       ((p1 == v(0x82)) & ((b == v(0x99)) | (b == v(0x9A))));
  wrong |= (p2 == v(0xE3)) & markE3;
  // Japanese text is ASCII, kana and CJK (leads 0xE3..0xE9); the rest is checked only where a
  // lead byte in the block, or one of the two bytes before it, calls for it.
  const Lanes common = (b >= 0) | continuation | ((b >= v(0xE3)) & (b <= v(0xE9)));
  const auto rareLead = [](unsigned char byte) { return byte == 0xE2 || byte == 0xEF; };
  if (rareLead(bytes[-2]) || rareLead(bytes[-1]) || anySign(~common)) {
    const Lanes afterE2 = p2 == v(0xE2);
    const Lanes afterEF = p2 == v(0xEF);
    // Lead bytes of simple scalars: two-byte ones below U+0300, three-byte ones in
    // U+2000..U+9FFF and U+F000..U+FFFF.
    const Lanes lead2 = (b >= v(0xC2)) & (b <= v(0xCB));
    const Lanes lead3 = (b == v(0xE2)) | (b == v(0xEF));
    const Lanes singleton = ((p1 == v(0x84)) & ((b == v(0xA6)) | (b == v(0xAA)) | (b == v(0xAB)))) |
                            ((p1 == v(0x8C)) & ((b == v(0xA9)) | (b == v(0xAA))));
    const Lanes simpleE2 = ((p1 == v(0x80)) & (b >= v(0x90))) | (p1 == v(0x81)) | (p1 == v(0x82)) |
                           ((p1 >= v(0x84)) & (p1 <= v(0xAA)) & ~singleton);
    const Lanes outsideEF = (p1 < v(0xBC)) | ((p1 == v(0xBE)) & ((b == v(0x9E)) | (b == v(0x9F))));
    wrong |= ~(common | lead2 | lead3) | (afterE2 & ~simpleE2) | (afterEF & outsideEF);
  }
  bad |= wrong;
  counted -= ~(continuation | crlf);
}

// The number of characters of `text` when it is well-formed and simple.
std::optional<std::size_t> simpleCharacterCount(std::string_view text) {
  constexpr std::size_t kBlock = 16;
  const std::size_t size = text.size();
  if (size == 0) return 0;
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  // Short printable ASCII, such as the romaji keys a buffer looks up on every key, is one
  // character a byte; the block scan costs more than the answer for it.
  if (size < 16 &&
      std::all_of(data, data + size, [](unsigned char c) { return c >= 0x20 && c < 0x7F; })) {
    return size;
  }
  Lanes bad{};
  Lanes counted{};
  std::size_t total = 0;
  // Zero bytes before the text and after its end read as ASCII; each counts one character, and
  // one right after the end shows a truncated last scalar.
  unsigned char edge[2 + kBlock] = {};
  std::memcpy(edge + 2, data, std::min(size, kBlock));
  scanBlock(edge + 2, bad, counted);
  std::size_t padding = size < kBlock ? kBlock - size : 0;
  if (size >= kBlock) {
    // Lanes hold at most 255 before they are summed. Every 256 bytes, a text found not simple
    // stops early: checking more often costs more than it saves.
    std::size_t i = kBlock;
    std::size_t pairs = 0;
    for (; i + 2 * kBlock <= size; i += 2 * kBlock) {
      scanBlock(data + i, bad, counted);
      scanBlock(data + i + kBlock, bad, counted);
      if (++pairs % 8 == 0) {
        if (anySign(bad)) return std::nullopt;
        total += laneSum(counted);
        counted = Lanes{};
      }
    }
    if (i + kBlock <= size) {
      scanBlock(data + i, bad, counted);
      i += kBlock;
    }
    std::memset(edge, 0, sizeof edge);
    edge[0] = data[i - 2];
    edge[1] = data[i - 1];
    std::memcpy(edge + 2, data + i, size - i);
    scanBlock(edge + 2, bad, counted);
    padding += kBlock - (size - i);
  }
  if (anySign(bad)) return std::nullopt;
  return total + laneSum(counted) - padding;
}

bool isAllSimple(std::string_view text) { return simpleCharacterCount(text).has_value(); }

bool isAllASCII(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Each ill-formed byte becomes one U+FFFD, as `decodeScalar` reads it.
std::string repairedUTF8(std::string_view text) {
  std::string repaired;
  repaired.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) appendScalar(repaired, decodeScalar(text, i));
  return repaired;
}

// MARK: Break iterator

// A grapheme break iterator with the buffers it reads from. Building an iterator costs far more
// than segmenting a short text, so each thread keeps one and reuses it together with its buffers.
// Text reaches ICU as UTF-16: ICU's UTF-8 provider copies a large buffer on every use, which
// costs more than converting a stretch of a few characters.
class GraphemeSegmenter {
 public:
  GraphemeSegmenter() {
    UErrorCode status = U_ZERO_ERROR;
    iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) iterator_.reset();
  }
  explicit GraphemeSegmenter(const GraphemeSegmenter& other)
      : iterator_(other.iterator_ ? other.iterator_->clone() : nullptr) {}
  GraphemeSegmenter& operator=(const GraphemeSegmenter&) = delete;
  ~GraphemeSegmenter() { utext_close(&text_); }

  // Calls `boundary` with every character boundary of `window` after 0; stops when it returns
  // false. Ill-formed bytes reach ICU as one U+FFFD each, so they segment as `decodeScalar`
  // reads them.
  void segment(std::string_view window, FunctionRef<bool(std::size_t)> boundary) {
    units_.clear();
    byteOffsets_.clear();
    std::size_t i = 0;
    while (i < window.size()) {
      const std::size_t start = i;
      const char32_t scalar = decodeScalar(window, i);
      if (scalar > 0xFFFF) {
        units_.push_back(static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10)));
        units_.push_back(static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF)));
        byteOffsets_.push_back(start);
      } else {
        units_.push_back(static_cast<char16_t>(scalar));
      }
      byteOffsets_.push_back(start);
    }
    byteOffsets_.push_back(window.size());
    UErrorCode status = U_ZERO_ERROR;
    utext_openUChars(&text_, units_.data(), static_cast<int64_t>(units_.size()), &status);
    // The iterator keeps reading `units_` until the next call gives it new text.
    if (iterator_) iterator_->setText(&text_, status);
    if (!iterator_ || U_FAILURE(status)) {
      // Without ICU, fall back to one character a scalar rather than fail.
      for (std::size_t unit = 1; unit < byteOffsets_.size(); ++unit) {
        if (byteOffsets_[unit] != byteOffsets_[unit - 1] && !boundary(byteOffsets_[unit])) break;
      }
      return;
    }
    for (int32_t next = iterator_->next(); next != icu::BreakIterator::DONE;
         next = iterator_->next()) {
      if (!boundary(byteOffsets_[static_cast<std::size_t>(next)])) break;
    }
  }

 private:
  std::unique_ptr<icu::BreakIterator> iterator_;
  UText text_ = UTEXT_INITIALIZER;
  std::u16string units_;
  std::vector<std::size_t> byteOffsets_;  // the byte offset of each unit, then the window's size
};

// Segments `window` with this thread's segmenter, or with a copy of it when a caller up the
// stack is using it.
void segmentGraphemes(std::string_view window, FunctionRef<bool(std::size_t)> boundary) {
  thread_local GraphemeSegmenter shared;
  thread_local bool inUse = false;
  if (inUse) {
    GraphemeSegmenter(shared).segment(window, boundary);
    return;
  }
  inUse = true;
  struct Release {
    ~Release() { inUse = false; }
  } release;
  shared.segment(window, boundary);
}

// MARK: Boundaries

// From the boundary `start`, the stretch a break iterator must segment: it ends at the first
// boundary that two simple scalars settle, or at the text's end. Scanning stops after `limit`
// bytes; that end is then no known boundary (`known` false).
struct Stretch {
  std::size_t end = 0;
  bool known = true;
};

Stretch complexStretch(std::string_view text, std::size_t start, std::size_t limit) {
  const std::size_t size = text.size();
  std::size_t i = start;
  bool previousSimple = false;
  while (i < size) {
    if (i - start >= limit) return {i, false};
    const std::size_t length = simpleLength(text, i);
    if (length == 0) {
      previousSimple = false;
      decodeScalar(text, i);
      continue;
    }
    if (previousSimple && !(text[i] == '\n' && text[i - 1] == '\r')) return {i, true};
    previousSimple = true;
    i += length;
  }
  return {size, true};
}

// Calls `boundary` with the boundaries that ICU finds from the boundary `start` up to one that
// simple scalars settle again, and returns that one; none when `boundary` asked to stop.
[[gnu::noinline]] std::optional<std::size_t> visitComplexBoundaries(
    std::string_view text, std::size_t start, FunctionRef<bool(std::size_t)> boundary) {
  for (std::size_t limit = 64;; limit *= 2) {
    const Stretch stretch = complexStretch(text, start, limit);
    std::size_t last = start;
    bool stopped = false;
    segmentGraphemes(text.substr(start, stretch.end - start), [&](std::size_t b) {
      const std::size_t at = start + b;
      // Where scanning stopped, the last break ICU reports may be an artefact of the cut.
      if (!stretch.known && at == stretch.end) return false;
      last = at;
      stopped = !boundary(at);
      return !stopped;
    });
    if (stopped) return std::nullopt;
    if (last != start) return last;
    // One character is longer than the scanned part: scan further.
  }
}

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

// Byte offset where the last `count` characters of `text` start.
std::size_t startOfLast(std::string_view text, std::size_t count) {
  // From the end, scalar by scalar, while simple scalars settle the boundaries.
  const auto simpleScalarBefore = [&](std::size_t end) -> std::optional<std::size_t> {
    const std::size_t start = scalarStartBefore(text, end);
    if (simpleLength(text, start) != end - start) return std::nullopt;
    return start;
  };
  std::size_t at = text.size();  // always a boundary
  std::optional<std::size_t> last = at > 0 ? simpleScalarBefore(at) : std::nullopt;
  while (count > 0 && last) {
    std::size_t start = *last;
    std::optional<std::size_t> before;
    if (text[start] == '\n' && start > 0 && text[start - 1] == '\r') {
      --start;  // a CR LF, and a boundary always comes before a CR
      if (start > 0) before = simpleScalarBefore(start);
    } else if (start > 0) {
      before = simpleScalarBefore(start);
      if (!before) break;  // the scalar before may join this one
    }
    at = start;
    last = before;
    --count;
  }
  if (count == 0 || at == 0) return at;
  const std::vector<std::size_t> boundaries = characterBoundaries(text.substr(0, at));
  const std::size_t characters = boundaries.size() - 1;
  return count >= characters ? 0 : boundaries[characters - count];
}

// MARK: Normalisation

const icu::Normalizer2& nfcNormalizer() {
  static const icu::Normalizer2* normalizer = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFCInstance(status);
  }();
  return *normalizer;
}

// True when `offset` is a character boundary of `text`.
bool isBoundary(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset >= text.size()) return true;
  bool found = false;
  visitBoundaries(text, [&](std::size_t b) {
    if (b >= offset) {
      found = b == offset;
      return false;
    }
    return true;
  });
  return found;
}

std::string caseMapped(std::string_view text, bool upper) {
  if (isAllASCII(text)) {
    std::string result(text);
    for (char& c : result) {
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
  }
  std::string repaired;
  if (!isValidUTF8(text)) {
    repaired = repairedUTF8(text);
    text = repaired;
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (upper) {
    unicode.toUpper(icu::Locale::getRoot());
  } else {
    unicode.toLower(icu::Locale::getRoot());
  }
  std::string result;
  unicode.toUTF8String(result);
  return result;
}

}  // namespace

// MARK: Scalars

bool isValidUTF8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t scalar = 0;
    const std::size_t length = decodeStrict(text, i, scalar);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

char32_t decodeScalar(std::string_view text, std::size_t& offset) {
  if (offset >= text.size()) return kReplacement;
  char32_t scalar = 0;
  const std::size_t length = decodeStrict(text, offset, scalar);
  if (length == 0) {
    ++offset;
    return kReplacement;
  }
  offset += length;
  return scalar;
}

void appendScalar(std::string& text, char32_t scalar) {
  if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) scalar = kReplacement;
  if (scalar < 0x80) {
    text.push_back(static_cast<char>(scalar));
  } else if (scalar < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
    text.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else if (scalar < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
    text.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
    text.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  }
}

std::string fromScalar(char32_t scalar) {
  std::string text;
  appendScalar(text, scalar);
  return text;
}

std::vector<char32_t> scalars(std::string_view text) {
  std::vector<char32_t> result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) result.push_back(decodeScalar(text, i));
  return result;
}

std::size_t scalarCount(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    decodeScalar(text, i);
    ++count;
  }
  return count;
}

std::optional<char32_t> firstScalar(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  return decodeScalar(text, i);
}

// MARK: Characters

std::size_t characterLength(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return 0;
  const std::string_view rest = text.substr(offset);
  std::size_t length = rest.size();
  visitBoundaries(rest, [&](std::size_t boundary) {
    length = boundary;
    return false;
  });
  return length;
}

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> result;
  result.reserve(text.size());
  std::size_t start = 0;
  visitBoundaries(text, [&](std::size_t boundary) {
    result.push_back(text.substr(start, boundary - start));
    start = boundary;
    return true;
  });
  return result;
}

std::vector<std::string> characterStrings(std::string_view text) {
  std::vector<std::string> result;
  result.reserve(text.size());
  std::size_t start = 0;
  visitBoundaries(text, [&](std::size_t boundary) {
    result.emplace_back(text.substr(start, boundary - start));
    start = boundary;
    return true;
  });
  return result;
}

std::size_t characterCount(std::string_view text) {
  if (const auto simple = simpleCharacterCount(text)) return *simple;
  std::size_t count = 0;
  visitBoundaries(text, [&](std::size_t) {
    ++count;
    return true;
  });
  return count;
}

std::vector<std::size_t> characterBoundaries(std::string_view text) {
  std::vector<std::size_t> result{0};
  visitBoundaries(text, [&](std::size_t boundary) {
    result.push_back(boundary);
    return true;
  });
  return result;
}

std::size_t byteOffset(std::string_view text, std::size_t count) {
  if (count == 0) return 0;
  std::size_t offset = text.size();
  std::size_t seen = 0;
  visitBoundaries(text, [&](std::size_t boundary) {
    if (++seen == count) {
      offset = boundary;
      return false;
    }
    return true;
  });
  return offset;
}

std::string_view prefix(std::string_view text, std::size_t count) {
  return text.substr(0, byteOffset(text, count));
}

std::string_view suffix(std::string_view text, std::size_t count) {
  return text.substr(startOfLast(text, count));
}

std::string_view dropFirst(std::string_view text, std::size_t count) {
  return text.substr(byteOffset(text, count));
}

std::string_view dropLast(std::string_view text, std::size_t count) {
  return text.substr(0, startOfLast(text, count));
}

std::string_view slice(std::string_view text, std::size_t start, std::size_t length) {
  const std::string_view rest = dropFirst(text, start);
  return prefix(rest, length);
}

std::optional<std::string_view> firstCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return text.substr(0, characterLength(text, 0));
}

std::optional<std::string_view> lastCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return suffix(text, 1);
}

// MARK: Fast path

bool isSimpleText(std::string_view text) { return isAllSimple(text); }

// MARK: Canonical equivalence

std::string nfc(std::string_view text) {
  if (isAllSimple(text)) return std::string(text);
  std::string repaired;
  if (!isValidUTF8(text)) {
    repaired = repairedUTF8(text);
    text = repaired;
  }
  UErrorCode status = U_ZERO_ERROR;
  std::string result;
  icu::StringByteSink<std::string> sink(&result, static_cast<int32_t>(text.size()));
  nfcNormalizer().normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())),
                                sink, nullptr, status);
  if (U_FAILURE(status)) return std::string(text);
  return result;
}

bool isNFC(std::string_view text) {
  // Short ASCII texts (member keys, identifiers) are compared as map keys all the time; a plain
  // byte loop answers them sooner than the block scan.
  if (text.size() <= 32 && isAllASCII(text)) return true;
  if (isAllSimple(text)) return true;
  if (!isValidUTF8(text)) return false;
  UErrorCode status = U_ZERO_ERROR;
  const bool normalized = nfcNormalizer().isNormalizedUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status);
  return U_SUCCESS(status) && normalized;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (isNFC(a) && isNFC(b)) return false;
  return nfc(a) == nfc(b);
}

int canonicalCompare(std::string_view a, std::string_view b) {
  // Two ASCII texts (the usual member keys) are ordered by their bytes, found in one pass.
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < common && a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80) ++i;
  if (isAllASCII(a.substr(i)) && isAllASCII(b.substr(i))) {
    if (i < common)
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
  if (isNFC(a) && isNFC(b)) return a.compare(b);
  return nfc(a).compare(nfc(b));
}

std::size_t canonicalHash(std::string_view text) {
  if (isNFC(text)) return std::hash<std::string_view>{}(text);
  return std::hash<std::string>{}(nfc(text));
}

// Under canonical equivalence, the characters of `text` start with those of `prefix` exactly
// when the NFC form of `prefix` starts the NFC form of `text` and ends on one of its boundaries:
// NFC never composes or reorders across a character boundary.
bool hasPrefix(std::string_view text, std::string_view prefix) {
  if (prefix.empty()) return true;
  const std::size_t size = prefix.size();
  // When the part of `text` that `prefix` would cover is simple, and so is the scalar after it,
  // each of its scalars is one character in NFC and the bytes decide.
  if (size <= text.size() && isAllSimple(prefix) && isAllSimple(text.substr(0, size)) &&
      (size == text.size() || simpleLength(text, size) != 0)) {
    if (text.compare(0, size, prefix) != 0) return false;
    // A CR at the end of the prefix does not split a CR LF of the text.
    return !(prefix.back() == '\r' && size < text.size() && text[size] == '\n');
  }
  const std::string normalizedText = nfc(text);
  const std::string normalizedPrefix = nfc(prefix);
  if (normalizedText.compare(0, normalizedPrefix.size(), normalizedPrefix) != 0) return false;
  return isBoundary(normalizedText, normalizedPrefix.size());
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
  if (suffix.empty()) return true;
  const std::size_t size = suffix.size();
  // As for `hasPrefix`, with the scalar before the part `suffix` would cover.
  if (size <= text.size()) {
    const std::size_t start = text.size() - size;
    const std::size_t before = start > 0 ? scalarStartBefore(text, start) : 0;
    if (isAllSimple(suffix) && isAllSimple(text.substr(start)) &&
        (start == 0 || simpleLength(text, before) == start - before)) {
      if (text.compare(start, size, suffix) != 0) return false;
      return !(suffix.front() == '\n' && start > 0 && text[start - 1] == '\r');
    }
  }
  const std::string normalizedText = nfc(text);
  const std::string normalizedSuffix = nfc(suffix);
  if (normalizedSuffix.size() > normalizedText.size()) return false;
  const std::size_t start = normalizedText.size() - normalizedSuffix.size();
  if (normalizedText.compare(start, normalizedSuffix.size(), normalizedSuffix) != 0) return false;
  return isBoundary(normalizedText, start);
}

bool contains(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  if (isAllSimple(text) && isAllSimple(needle)) {
    // Every scalar starts a character here, except the LF of a CR LF.
    const auto splitsCRLF = [&](std::size_t offset) {
      return offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n';
    };
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + 1)) {
      if (!splitsCRLF(at) && !splitsCRLF(at + needle.size())) return true;
    }
    return false;
  }
  const std::string normalizedText = nfc(text);
  const std::string normalizedNeedle = nfc(needle);
  std::size_t at = normalizedText.find(normalizedNeedle);
  if (at == std::string::npos) return false;
  const std::vector<std::size_t> boundaries = characterBoundaries(normalizedText);
  const auto onBoundary = [&](std::size_t offset) {
    return std::binary_search(boundaries.begin(), boundaries.end(), offset);
  };
  for (; at != std::string::npos; at = normalizedText.find(normalizedNeedle, at + 1)) {
    if (onBoundary(at) && onBoundary(at + normalizedNeedle.size())) return true;
  }
  return false;
}

// MARK: Case

std::string lowercased(std::string_view text) { return caseMapped(text, false); }

std::string uppercased(std::string_view text) { return caseMapped(text, true); }

void appendLowercaseMapping(char32_t scalar, std::vector<char32_t>& scalars) {
  if (scalar < 0x80) {
    scalars.push_back(scalar >= 'A' && scalar <= 'Z' ? scalar + ('a' - 'A') : scalar);
    return;
  }
  if (!u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_CHANGES_WHEN_LOWERCASED)) {
    scalars.push_back(scalar);
    return;
  }
  // Mapping the scalar alone leaves the context-dependent rules (final sigma, the Lithuanian and
  // Turkic dots) nothing to look at, so only the unconditional full mapping applies.
  UChar source[2];
  int32_t sourceLength = 0;
  U16_APPEND_UNSAFE(source, sourceLength, static_cast<UChar32>(scalar));
  UChar mapped[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strToLower(mapped, 8, source, sourceLength, "", &status);
  if (U_FAILURE(status) || length > 8) {
    scalars.push_back(scalar);
    return;
  }
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT_UNSAFE(mapped, i, c);
    scalars.push_back(static_cast<char32_t>(c));
  }
}

std::vector<char32_t> lowercasedScalars(std::string_view text) {
  std::vector<char32_t> result;
  result.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    appendLowercaseMapping(decodeScalar(text, offset), result);
  }
  return result;
}

// MARK: Character tests

namespace {
bool isSingleScalar(std::string_view character) {
  if (character.empty()) return false;
  std::size_t i = 0;
  decodeScalar(character, i);
  return i == character.size();
}
}  // namespace

bool isLetter(std::string_view character) {
  const auto scalar = firstScalar(character);
  return scalar && isAlphabetic(*scalar);
}

bool isNumber(std::string_view character) {
  const auto scalar = firstScalar(character);
  return scalar && hasNumericType(*scalar);
}

bool isWhitespace(std::string_view character) {
  const auto scalar = firstScalar(character);
  return scalar && isWhiteSpace(*scalar);
}

bool isNewline(std::string_view character) {
  const auto scalar = firstScalar(character);
  if (!scalar) return false;
  switch (*scalar) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

bool isASCII(std::string_view character) {
  if (character == "\r\n") return true;
  return character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80;
}

// The three case tests compare as texts do, under canonical equivalence.
bool isUppercase(std::string_view character) {
  if (character.empty()) return false;
  if (isSingleScalar(character) && isUppercaseScalar(*firstScalar(character))) return true;
  return canonicallyEqual(uppercased(character), character) && isCased(character);
}

bool isLowercase(std::string_view character) {
  if (character.empty()) return false;
  if (isSingleScalar(character) && isLowercaseScalar(*firstScalar(character))) return true;
  return canonicallyEqual(lowercased(character), character) && isCased(character);
}

bool isCased(std::string_view character) {
  if (character.empty()) return false;
  if (isSingleScalar(character) && u_hasBinaryProperty(*firstScalar(character), UCHAR_CASED)) {
    return true;
  }
  return !canonicallyEqual(uppercased(character), character) ||
         !canonicallyEqual(lowercased(character), character);
}

// MARK: Scalar properties

bool isAlphabetic(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC); }
bool isWhiteSpace(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_WHITE_SPACE); }
bool hasNumericType(char32_t scalar) {
  return u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}
bool isIdeographic(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_IDEOGRAPHIC); }
bool isControl(char32_t scalar) { return u_charType(scalar) == U_CONTROL_CHAR; }
bool isEmoji(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_EMOJI); }
bool isEmojiPresentation(char32_t scalar) {
  return u_hasBinaryProperty(scalar, UCHAR_EMOJI_PRESENTATION);
}
bool isUppercaseScalar(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_UPPERCASE); }
bool isLowercaseScalar(char32_t scalar) { return u_hasBinaryProperty(scalar, UCHAR_LOWERCASE); }

// MARK: UTF-16

std::size_t utf16Count(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) count += decodeScalar(text, i) > 0xFFFF ? 2 : 1;
  return count;
}

std::size_t utf16Offset(std::string_view text, std::size_t characterCount) {
  return utf16Count(text.substr(0, byteOffset(text, characterCount)));
}

std::size_t characterOffset(std::string_view text, std::size_t utf16Offset) {
  std::size_t characters = 0;
  std::size_t start = 0;
  std::size_t units = 0;
  visitBoundaries(text, [&](std::size_t boundary) {
    units += utf16Count(text.substr(start, boundary - start));
    start = boundary;
    if (units > utf16Offset) return false;
    ++characters;
    return true;
  });
  return characters;
}

std::u16string toUTF16(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t scalar = decodeScalar(text, i);
    if (scalar > 0xFFFF) {
      result.push_back(static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(scalar));
    }
  }
  return result;
}

std::string fromUTF16(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      appendScalar(result, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      appendScalar(result, kReplacement);
    } else {
      appendScalar(result, unit);
    }
  }
  return result;
}

}  // namespace yorune::text
