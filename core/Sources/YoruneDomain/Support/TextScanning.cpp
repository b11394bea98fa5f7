#include <algorithm>
#include <bit>
#include <cstring>

#include "YoruneDomain/Support/Text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "YoruneDomain/Support/TextDetail.h"
#include "YoruneDomain/Support/UTF8.h"

// Scalars, validation, the block scanner and UTF-16: everything that reads bytes without
// segmenting.

namespace yorune::text {
namespace detail {
namespace {

using utf8::isContinuation;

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

}  // namespace

std::optional<std::size_t> simpleCharacterCount(std::string_view text) {
  constexpr std::size_t kBlock = 16;
  const std::size_t size = text.size();
  if (size == 0) return 0;
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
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

SimpleRun simpleRun(std::string_view text, std::size_t from) {
  constexpr std::size_t kBlock = 16;
  const std::size_t size = text.size();
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t characters = 0;
  std::size_t at = from;
  // Scalar by scalar; an LF after a CR is no character of its own.
  const auto stepScalars = [&](std::size_t stop) {
    while (at < size && at < stop) {
      const std::size_t length = simpleLength(text, at);
      if (length == 0) return false;
      if (!(data[at] == '\n' && at > from && data[at - 1] == '\r')) ++characters;
      at += length;
    }
    return true;
  };
  // The block scanner reads the two bytes before a block as context, so the first block starts
  // two bytes into the run: bytes before `from` may be ill-formed, and a stray lead byte there
  // would claim a continuation byte of the block.
  if (!stepScalars(from + 2)) return {at, characters};
  const std::size_t blocksStart = at;
  Lanes counted{};
  std::size_t blocks = 0;
  while (at + kBlock <= size) {
    Lanes bad{};
    Lanes block{};
    scanBlock(data + at, bad, block);
    if (anySign(bad)) {
#if defined(__SSE2__)
      // The scalar that breaks the run starts at most three bytes before the first lane that
      // says so; the whole scalars before that start are good.
      const auto mask = [](Lanes lanes) {
        return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)));
      };
      const unsigned first = static_cast<unsigned>(std::countr_zero(mask(bad)));
      std::size_t start = at + (first > 3 ? first - 3 : 0);
      while (start > at && isContinuation(data[start])) --start;
      if (start > at) {
        constexpr Lanes kIndex = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        const Lanes before = kIndex < static_cast<signed char>(start - at);
        characters += laneSum(counted + (block & before));
        at = start;
        stepScalars(size);
        return {at, characters};
      }
#endif
      break;
    }
    counted += block;
    at += kBlock;
    // Lanes hold at most 255 before they are summed.
    if (++blocks % 128 == 0) {
      characters += laneSum(counted);
      counted = Lanes{};
    }
  }
  characters += laneSum(counted);
  if (at > blocksStart) {
    // The last scalar of the blocks may run on past them, or be cut off by the end of the text,
    // which no block saw: step over it again from its start, where it counted once.
    std::size_t start = at - 1;
    while (start > from && isContinuation(data[start])) --start;
    if (data[start] == '\n' && start > from && data[start - 1] == '\r') --start;
    --characters;
    at = start;
  }
  stepScalars(size);
  return {at, characters};
}

}  // namespace detail

// MARK: Scalars

bool isValidUTF8(std::string_view text) {
  // Most stored texts are ASCII, which is UTF-8 as it stands: pass over it a block at a time.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = 0;
  using detail::Lanes;
  while (at + sizeof(Lanes) <= text.size() && !detail::anySign(detail::loadLanes(bytes + at))) {
    at += sizeof(Lanes);
  }
  return utf8::isValid(text.substr(at));
}

char32_t decodeScalar(std::string_view text, std::size_t& offset) {
  if (offset >= text.size()) return utf8::kReplacement;
  char32_t scalar = 0;
  const std::size_t length = utf8::decode(text, offset, scalar);
  if (length == 0) {
    ++offset;
    return utf8::kReplacement;
  }
  offset += length;
  return scalar;
}

void appendScalar(std::string& text, char32_t scalar) { utf8::append(text, scalar); }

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

std::string repairedUTF8(std::string_view text) {
  std::string repaired;
  repaired.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) appendScalar(repaired, decodeScalar(text, i));
  return repaired;
}

// MARK: Scanning from the end

ScalarBefore scalarBefore(std::string_view text, std::size_t end) {
  const std::size_t start = detail::scalarStartBefore(text, end);
  char32_t scalar = 0;
  // Bytes that do not end one scalar exactly at `end` are ill-formed, the last of them a scalar of
  // its own as `decodeScalar` reads it.
  if (utf8::decode(text, start, scalar) != end - start) return {utf8::kReplacement, end - 1, false};
  return {scalar, start, true};
}

std::size_t restartPoint(std::string_view text, std::size_t end) {
  std::size_t point = scalarBefore(text, end).start;
  while (point > 0) {
    const ScalarBefore previous = scalarBefore(text, point);
    // Both scalars well-formed and simple, and no CR LF: nothing joins them. An ill-formed byte
    // is no place to restart, since bytes added later may complete its scalar.
    if (previous.wellFormed && isSimpleScalar(previous.scalar) &&
        detail::simpleLength(text, point) != 0 &&
        !(previous.scalar == '\r' && text[point] == '\n')) {
      return point;
    }
    point = previous.start;
  }
  return 0;
}

// MARK: Fast path

bool isSimpleText(std::string_view text) { return detail::isAllSimple(text); }

// MARK: UTF-16

std::size_t utf16Count(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) count += decodeScalar(text, i) > 0xFFFF ? 2 : 1;
  return count;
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
      appendScalar(result, utf8::kReplacement);
    } else {
      appendScalar(result, unit);
    }
  }
  return result;
}

}  // namespace yorune::text
