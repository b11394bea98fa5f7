#pragma once

// Text helpers that the composition buffer's files share: reading keys as well-formed UTF-8, and
// the byte tests that let a key's work skip the text layer where the bytes already decide.
// Inline, since every key goes through them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Borrowing.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::compositionText {

// Keys and texts come in as UTF-8; ill-formed bytes are read as U+FFFD one by one, as the text
// layer reads them, so that bytes handed in over several calls never join into a character that
// the kept lengths, boundaries and tails know nothing of. A well-formed text is viewed where it
// lies, so none is made of a temporary.
class WellFormed {
 public:
  explicit WellFormed(std::string_view text) : view_(text) {
    if (!text::isValidUTF8(text)) {
      repaired_ = text::repairedUTF8(text);
      view_ = repaired_;
    }
  }
  template <TemporaryOwner<std::string_view> Text>
  explicit WellFormed(Text&&) = delete;
  WellFormed(const WellFormed&) = delete;
  WellFormed& operator=(const WellFormed&) = delete;
  std::string_view view() const { return view_; }

 private:
  std::string repaired_;
  std::string_view view_;
};

inline bool isASCIILowercaseLetter(std::string_view character) {
  return character.size() == 1 && ascii::isLowercaseLetter(character.front());
}

inline bool isASCIIByte(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// One bit per letter "a" to "z", so that a letter's class is one shift.
constexpr std::uint32_t letterBits(std::string_view letters) {
  std::uint32_t bits = 0;
  for (const char c : letters) bits |= std::uint32_t{1} << (c - 'a');
  return bits;
}

constexpr bool isLetterIn(std::uint32_t bits, char letter) {
  return ascii::isLowercaseLetter(letter) && ((bits >> (letter - 'a')) & 1) != 0;
}

inline constexpr std::uint32_t kConsonantLetters = letterBits("bcdfghjklmpqrstvwxyz");
inline constexpr std::uint32_t kVowelOrYLetters = letterBits("aiueoy");

// A lowercase consonant letter other than "n": doubled, it gives "っ".
constexpr bool isConsonant(char letter) { return isLetterIn(kConsonantLetters, letter); }

// A letter after which an "n" starts a syllable instead of standing for "ん".
constexpr bool isVowelOrY(char letter) { return isLetterIn(kVowelOrYLetters, letter); }

// The same tests of a character.
inline bool isConsonant(std::string_view character) {
  return character.size() == 1 && isConsonant(character.front());
}

inline bool isVowelOrY(std::string_view character) {
  return character.size() == 1 && isVowelOrY(character.front());
}

// `text` is the one character `c`; a byte test where a text comparison would call the library.
inline bool isCharacter(std::string_view text, char c) {
  return text.size() == 1 && text.front() == c;
}

// The last scalar of `text` when it is a simple one, read from its last bytes; 0 when the text
// is empty or its last scalar is not simple or not well-formed (the text layer then decides).
inline char32_t lastSimpleScalar(std::string_view text) {
  if (text.empty()) return 0;
  const auto last = static_cast<unsigned char>(text.back());
  if (last < 0x80) return last;
  // Simple scalars lie below U+10000: two or three bytes.
  const std::size_t size = text.size();
  if (size >= 2 && (static_cast<unsigned char>(text[size - 2]) & 0xE0) == 0xC0 &&
      (last & 0xC0) == 0x80) {
    const char32_t scalar =
        (static_cast<char32_t>(text[size - 2] & 0x1F) << 6) | static_cast<char32_t>(last & 0x3F);
    return scalar >= 0x80 && text::isSimpleScalar(scalar) ? scalar : 0;
  }
  if (size >= 3 && (static_cast<unsigned char>(text[size - 3]) & 0xF0) == 0xE0 &&
      (static_cast<unsigned char>(text[size - 2]) & 0xC0) == 0x80 && (last & 0xC0) == 0x80) {
    const char32_t scalar = (static_cast<char32_t>(text[size - 3] & 0x0F) << 12) |
                            (static_cast<char32_t>(text[size - 2] & 0x3F) << 6) |
                            static_cast<char32_t>(last & 0x3F);
    return scalar >= 0x800 && (scalar < 0xD800 || scalar > 0xDFFF) && text::isSimpleScalar(scalar)
               ? scalar
               : 0;
  }
  return 0;
}

// Byte length of the character at `offset`: an ASCII byte before nothing or before another
// ASCII byte is one (CR LF aside); anything else the text layer measures.
inline std::size_t characterLengthAt(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return 0;
  const char c = text[offset];
  if (isASCIIByte(c)) {
    if (offset + 1 == text.size()) return 1;
    const char next = text[offset + 1];
    if (isASCIIByte(next) && !(c == '\r' && next == '\n')) return 1;
  }
  return text::characterLength(text, offset);
}

// The first character of `text` when it is one simple scalar followed by nothing or by another
// simple scalar (no CR LF), as bytes; none otherwise, and the text layer decides.
inline std::optional<std::string_view> firstSimpleCharacter(std::string_view text) {
  const auto scalarLength = [&](std::size_t at) -> std::size_t {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                                                       : 0;
    if (length == 0 || at + length > text.size()) return 0;
    return lastSimpleScalar(text.substr(at, length)) != 0 || text[at] == 0 ? length : 0;
  };
  if (text.empty()) return std::nullopt;
  const std::size_t first = scalarLength(0);
  if (first == 0) return std::nullopt;
  if (first < text.size()) {
    if (scalarLength(first) == 0 || (text[0] == '\r' && text[first] == '\n')) return std::nullopt;
  }
  return text.substr(0, first);
}

// Characters of `text`; bytes for ASCII without a CR (the pending letters, nearly always).
inline std::int64_t countOf(std::string_view text) {
  for (const char c : text) {
    if (!isASCIIByte(c) || c == '\r') return text::count(text);
  }
  return static_cast<std::int64_t>(text.size());
}

}  // namespace yorune::compositionText
