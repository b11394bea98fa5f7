#pragma once

// A scalar reader of small texts, where simdjson's own stages cost mostly their fixed setup. It
// reads only what it is sure simdjson reads, and tells a sink of each value: one sink writes
// simdjson's tape (JSONTapeWriter.cpp), another makes the document's values straight away
// (JSONTapeReader.cpp). The strings' records it writes are simdjson's own.

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

#include "YoruneDomain/Support/UTF8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yorune::detail {

// The largest text the small reader reads, and the most tape words such a text takes: a value takes
// at most two words a byte of its text, and the root two more.
inline constexpr std::size_t kSmallTapeText = 256;
inline constexpr std::size_t kSmallTapeWords = 2 * kSmallTapeText + 2;

/// The least room the small reader needs for the strings of a text of `size` bytes.
constexpr std::size_t smallTapeStringBytes(std::size_t size) { return (5 * size + 5) / 3 + 32; }

}  // namespace yorune::detail

namespace yorune::detail::smalltext {

// Nesting deeper than this is left to simdjson, which reads it the same way, only slower.
inline constexpr std::size_t kOpenDepth = 64;

#if !defined(__SSE2__)
inline constexpr std::uint64_t kOnes = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

// Of eight bytes, the high bit of the first that ends a string's plain run (a quote, a
// backslash, a control character or a byte beyond ASCII) is exact; bits above it may not be.
constexpr std::uint64_t stopBits(std::uint64_t bytes) {
  const std::uint64_t quotes = bytes ^ (kOnes * '"');
  const std::uint64_t backslashes = bytes ^ (kOnes * '\\');
  return (((quotes - kOnes) & ~quotes) | ((backslashes - kOnes) & ~backslashes) |
          ((bytes - kOnes * 0x20) & ~bytes) | bytes) &
         kHighBits;
}
#endif

constexpr bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
constexpr bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The value of a hexadecimal digit; for any other byte a bit beyond the 16 of four digits,
// wherever the digit stands.
constexpr unsigned hexValue(char c) {
  if (isDigit(c)) return static_cast<unsigned>(c - '0');
  const auto lower = static_cast<unsigned char>(c | 0x20);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10u : 0x10000u;
}

// Bytes of the text, and the strings written so far. The text is read from a copy followed by
// NUL bytes, so that no read needs a bound: a NUL stands nowhere in JSON text outside a string
// and never unescaped inside one, so reaching one ends the reading.
struct Cursor {
  const char* p;
  std::uint8_t* next;
};

[[gnu::always_inline]] inline void skipSpace(const char*& p) {
  while (static_cast<unsigned char>(*p) <= ' ' && isSpace(*p)) ++p;
}

// One well-formed UTF-8 sequence of two to four bytes: no overlong form, no surrogate, nothing
// beyond U+10FFFF.
[[gnu::always_inline]] inline bool multibyte(const char*& p, std::uint8_t*& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(p);
  // Three bytes led by E1-EC or EE-EF (most of Japanese text): any two continuation bytes. Two
  // such in a row are taken at once.
  if constexpr (std::endian::native == std::endian::little) {
    // Of the leads E0-EF, by their low four bits, those that take any continuation bytes.
    constexpr unsigned kFreeLeads = 0xDFFE;
    const auto freeLead = [](std::uint64_t lead) {
      return ((kFreeLeads >> (lead & 0xF)) & 1) != 0;
    };
    std::uint64_t eight;
    std::memcpy(&eight, bytes, sizeof eight);
    if ((eight & 0xC0C0F0) == 0x8080E0 && freeLead(eight)) {
      std::memcpy(out, &eight, sizeof eight);
      const bool two = (eight & 0xC0C0F0000000) == 0x8080E0000000 && freeLead(eight >> 24);
      out += two ? 6 : 3;
      p += two ? 6 : 3;
      return true;
    }
  }
  // Any other sequence, as strictly as the text layer decodes: the NUL bytes after the copied
  // text end a sequence cut off there.
  char32_t scalar;
  const std::size_t length = utf8::decode(std::string_view(p, 4), 0, scalar);
  if (length == 0) return false;
  std::memcpy(out, bytes, length);
  out += length;
  p += length;
  return true;
}

// An escape other than of a surrogate or NUL, which are left to simdjson.
[[gnu::always_inline]] inline bool escape(const char*& p, std::uint8_t*& out) {
  char c = p[1];
  switch (c) {
    case '"':
    case '\\':
    case '/':
      break;
    case 'b':
      c = '\b';
      break;
    case 'f':
      c = '\f';
      break;
    case 'n':
      c = '\n';
      break;
    case 'r':
      c = '\r';
      break;
    case 't':
      c = '\t';
      break;
    case 'u': {
      // A NUL ends the digits: it is no digit.
      unsigned point = 0;
      for (std::size_t i = 2; i < 6; ++i) {
        const unsigned digit = hexValue(p[i]);
        if (digit > 0xF) return false;
        point = (point << 4) | digit;
      }
      if (point == 0 || (point >= 0xD800 && point <= 0xDFFF)) return false;
      if (point < 0x80) {
        *out++ = static_cast<std::uint8_t>(point);
      } else if (point < 0x800) {
        *out++ = static_cast<std::uint8_t>(0xC0 | (point >> 6));
        *out++ = static_cast<std::uint8_t>(0x80 | (point & 0x3F));
      } else {
        *out++ = static_cast<std::uint8_t>(0xE0 | (point >> 12));
        *out++ = static_cast<std::uint8_t>(0x80 | ((point >> 6) & 0x3F));
        *out++ = static_cast<std::uint8_t>(0x80 | (point & 0x3F));
      }
      p += 6;
      return true;
    }
    default:
      return false;
  }
  *out++ = static_cast<std::uint8_t>(c);
  p += 2;
  return true;
}

// A string's record: its size in 4 bytes, its bytes, and a NUL; `text` views its bytes. `p` is
// at its opening quote.
[[gnu::always_inline]] inline bool string(Cursor& cursor, std::string_view& text) {
  const char* p = cursor.p + 1;
  std::uint8_t* const start = cursor.next;
  std::uint8_t* out = start + sizeof(std::uint32_t);
  for (;;) {
#if defined(__SSE2__)
    // Sixteen bytes at a time while they are plain; the room for the strings allows for the
    // bytes written past the run's end, which the next ones overwrite.
    for (;;) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
      const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
                                         // Signed, bytes beyond ASCII are below 0x20 too.
                                         _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
      if (mask != 0) {
        const auto plain = static_cast<std::size_t>(std::countr_zero(mask));
        p += plain;
        out += plain;
        break;
      }
      p += 16;
      out += 16;
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
      // Eight bytes at a time while they are plain, as above.
      for (;;) {
        std::uint64_t bytes;
        std::memcpy(&bytes, p, sizeof bytes);
        std::memcpy(out, &bytes, sizeof bytes);
        const std::uint64_t stops = stopBits(bytes);
        if (stops != 0) {
          const auto plain = static_cast<std::size_t>(std::countr_zero(stops) / 8);
          p += plain;
          out += plain;
          break;
        }
        p += 8;
        out += 8;
      }
    }
#endif
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"') break;
    if (c >= 0x80) {
      do {
        if (!multibyte(p, out)) return false;
      } while (static_cast<unsigned char>(*p) >= 0x80);
    } else if (c == '\\') {
      if (!escape(p, out)) return false;
    } else if (c < 0x20) {
      return false;
    } else {
      *out++ = c;
      ++p;
    }
  }
  const auto size = static_cast<std::uint32_t>(out - start - sizeof(std::uint32_t));
  std::memcpy(start, &size, sizeof size);
  *out = 0;
  text = {reinterpret_cast<const char*>(start + sizeof size), size};
  cursor.next = out + 1;
  cursor.p = p + 1;
  return true;
}

// The powers of ten a double holds exactly.
inline constexpr std::array<double, 23> kExactPowers = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Integers of up to 18 digits, other than "-0", and doubles of up to 19 digits whose exponent
// has at most 3 digits and whose value is normal or zero. simdjson rounds doubles correctly, as
// std::from_chars does, and as one operation on exact operands does.
template <class Sink>
[[gnu::always_inline]] inline bool number(Cursor& cursor, Sink& sink) {
  const char* p = cursor.p;
  const char* const start = p;
  const bool negative = *p == '-';
  p += negative;
  const char* const digits = p;
  std::uint64_t significand = 0;
  if (*p == '0') {
    ++p;
  } else {
    while (isDigit(*p)) significand = 10 * significand + static_cast<unsigned>(*p++ - '0');
  }
  std::size_t digitCount = static_cast<std::size_t>(p - digits);
  if (digitCount == 0) return false;
  if (*p != '.' && (*p | 0x20) != 'e') {
    if (digitCount > 18 || (negative && significand == 0)) return false;
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(significand) : static_cast<std::int64_t>(significand);
    sink.integer(value);
    cursor.p = p;
    return true;
  }
  int exponent = 0;
  if (*p == '.') {
    ++p;
    const char* const fraction = p;
    while (isDigit(*p)) significand = 10 * significand + static_cast<unsigned>(*p++ - '0');
    if (p == fraction) return false;
    digitCount += static_cast<std::size_t>(p - fraction);
    exponent = -static_cast<int>(p - fraction);
  }
  if ((*p | 0x20) == 'e') {
    ++p;
    const bool below = *p == '-';
    if (below || *p == '+') ++p;
    const char* const exponentDigits = p;
    int written = 0;
    // A fourth digit is enough to leave the number to simdjson.
    while (isDigit(*p) && p - exponentDigits < 4) written = 10 * written + (*p++ - '0');
    if (p == exponentDigits || p - exponentDigits > 3) return false;
    exponent += below ? -written : written;
  }
  if (digitCount > 19) return false;
  double value;
  if (digitCount <= 15 && exponent >= -22 && exponent <= 22) {
    value = static_cast<double>(significand);
    value = exponent < 0 ? value / kExactPowers[static_cast<std::size_t>(-exponent)]
                         : value * kExactPowers[static_cast<std::size_t>(exponent)];
    if (negative) value = -value;
  } else {
    const auto [last, error] = std::from_chars(start, p, value);
    if (error != std::errc() || last != p) return false;
  }
  if (value != 0 && !(std::fabs(value) >= std::numeric_limits<double>::min() &&
                      std::fabs(value) <= std::numeric_limits<double>::max()))
    return false;
  sink.real(value);
  cursor.p = p;
  return true;
}

[[gnu::always_inline]] inline bool literal(Cursor& cursor, std::string_view spelling) {
  if (std::memcmp(cursor.p, spelling.data(), spelling.size()) != 0) return false;
  cursor.p += spelling.size();
  return true;
}

// The grammar's states are the labels: a value, what follows a value, and a member's key. The
// sink is told of each value as it is read: a scalar, a member's key before its value, and a
// container at its start (which answers a mark the writer keeps for it) and at its end, with
// its element count and depth. `end` is where the copy's NUL bytes begin. False when the text
// is left to simdjson.
template <class Sink>
bool document(Cursor cursor, const char* end, Sink& sink) {
  struct Open {
    typename Sink::Mark mark;
    std::uint32_t count;
    bool object;
  };
  std::array<Open, kOpenDepth> open;
  std::size_t depth = 0;
  std::string_view text;
  // Space is looked for only where the expected byte is not found: most texts have little.
value:
  switch (*cursor.p) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
      skipSpace(cursor.p);
      goto value;
    case '"':
      if (!string(cursor, text)) return false;
      sink.string(text);
      break;
    case '[':
    case '{': {
      if (depth == kOpenDepth) return false;
      const bool object = *cursor.p == '{';
      ++cursor.p;
      open[depth++] = {sink.open(), 0, object};
      skipSpace(cursor.p);
      if (*cursor.p == (object ? '}' : ']')) {
        ++cursor.p;
        --depth;
        sink.close(open[depth].mark, object, 0, depth);
        break;
      }
      if (object) goto key;
      goto value;
    }
    case 't':
      if (!literal(cursor, "true")) return false;
      sink.boolean(true);
      break;
    case 'f':
      if (!literal(cursor, "false")) return false;
      sink.boolean(false);
      break;
    case 'n':
      if (!literal(cursor, "null")) return false;
      sink.null();
      break;
    default:
      if (!number(cursor, sink)) return false;
      break;
  }
next:
  if (depth == 0) {
    skipSpace(cursor.p);
    return cursor.p == end;
  }
  ++open[depth - 1].count;
separator:
  if (*cursor.p == ',') {
    ++cursor.p;
    if (open[depth - 1].object) goto key;
    goto value;
  }
  if (*cursor.p == (open[depth - 1].object ? '}' : ']')) {
    ++cursor.p;
    --depth;
    sink.close(open[depth].mark, open[depth].object, open[depth].count, depth);
    goto next;
  }
  if (!isSpace(*cursor.p)) return false;
  skipSpace(cursor.p);
  goto separator;
key:
  if (*cursor.p != '"') {
    skipSpace(cursor.p);
    if (*cursor.p != '"') return false;
  }
  if (!string(cursor, text)) return false;
  sink.key(text);
  if (*cursor.p != ':') {
    skipSpace(cursor.p);
    if (*cursor.p != ':') return false;
  }
  ++cursor.p;
  goto value;
}

// Reads `text` (at most kSmallTapeText bytes) into `sink`, writing its strings' records into
// `strings` (room for smallTapeStringBytes(text.size()) bytes); false when it leaves the text
// to simdjson, after telling the sink of some of its values perhaps.
template <class Sink>
bool readSmallText(std::string_view text, std::uint8_t* strings, Sink& sink) {
  if (text.size() > kSmallTapeText) return false;
  // Room for the sixteen bytes read at a time past the last byte of a string.
  std::array<char, kSmallTapeText + 32> copy;
  std::memcpy(copy.data(), text.data(), text.size());
  std::memset(copy.data() + text.size(), 0, 32);
  return document({copy.data(), strings}, copy.data() + text.size(), sink);
}

}  // namespace yorune::detail::smalltext
