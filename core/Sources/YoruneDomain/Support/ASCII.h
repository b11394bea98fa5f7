#pragma once

// Tests and case mapping for ASCII bytes, for the places where a rule is about ASCII alone (key
// names, romaji keys, reading alphabets). Texts in general go through the text layer.

#include <algorithm>
#include <string>
#include <string_view>

namespace yorune::ascii {

// Each test takes a byte or a scalar.
constexpr bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
constexpr bool isLowercaseLetter(char32_t c) { return c >= U'a' && c <= U'z'; }
constexpr bool isUppercaseLetter(char32_t c) { return c >= U'A' && c <= U'Z'; }
constexpr bool isLetter(char32_t c) { return isLowercaseLetter(c) || isUppercaseLetter(c); }
constexpr bool isAlphanumeric(char32_t c) { return isLetter(c) || isDigit(c); }
constexpr bool isDigit(char c) { return isDigit(static_cast<char32_t>(c)); }
constexpr bool isLowercaseLetter(char c) { return isLowercaseLetter(static_cast<char32_t>(c)); }
constexpr bool isUppercaseLetter(char c) { return isUppercaseLetter(static_cast<char32_t>(c)); }
constexpr bool isLetter(char c) { return isLetter(static_cast<char32_t>(c)); }
constexpr bool isAlphanumeric(char c) { return isAlphanumeric(static_cast<char32_t>(c)); }
/// U+0021 to U+007E.
constexpr bool isPrintableNonSpace(char c) { return c >= 0x21 && c <= 0x7E; }

/// `c` with "A" to "Z" lowercased; every other byte unchanged.
constexpr char lowercased(char c) {
  return isUppercaseLetter(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
/// `c` with "a" to "z" uppercased; every other byte unchanged.
constexpr char uppercased(char c) {
  return isLowercaseLetter(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

/// True when every byte of `text` is below 0x80 (true for an empty text).
constexpr bool isASCII(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// `text` with "A" to "Z" lowercased; every other byte unchanged.
inline std::string lowercased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = lowercased(c);
  return result;
}

/// `text` with "a" to "z" uppercased; every other byte unchanged.
inline std::string uppercased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = uppercased(c);
  return result;
}

/// True when `text` equals `lowercaseWord` once "A" to "Z" in `text` are lowercased.
constexpr bool equalsLowercased(std::string_view text, std::string_view lowercaseWord) {
  return text.size() == lowercaseWord.size() &&
         std::equal(text.begin(), text.end(), lowercaseWord.begin(),
                    [](char a, char b) { return lowercased(a) == b; });
}

}  // namespace yorune::ascii
