#pragma once

// Strict UTF-8 decoding and encoding, inline and free of ICU, for code that needs well-formed
// scalars but none of the text layer (the platform layer checks identifiers and paths with it).

#include <cstddef>
#include <string>
#include <string_view>

namespace yorune::utf8 {

/// The scalar that stands for ill-formed bytes.
inline constexpr char32_t kReplacement = 0xFFFD;

/// True for a byte of the form 10xxxxxx.
constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// Decodes the scalar at byte `offset` (< `text.size()`) into `scalar` and returns its length in
/// bytes; 0, with `scalar` untouched, for an overlong form, a surrogate, a value above U+10FFFF,
/// a stray or missing continuation byte, or a scalar cut off by the end of `text`.
constexpr std::size_t decode(std::string_view text, std::size_t offset, char32_t& scalar) {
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

/// True when every byte of `text` belongs to a well-formed scalar.
constexpr bool isValid(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t scalar = 0;
    const std::size_t length = decode(text, i, scalar);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

/// Appends the UTF-8 form of `scalar`; a surrogate or a value above U+10FFFF becomes U+FFFD.
inline void append(std::string& text, char32_t scalar) {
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

}  // namespace yorune::utf8
