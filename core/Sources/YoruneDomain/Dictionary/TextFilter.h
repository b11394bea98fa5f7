#pragma once

// The filters a template placeholder names after "|": case, kana, width, romaji, identifier
// styles, escaping, Base64, the character count and rewrites of digit runs.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/FunctionRef.h"

namespace yorune {

/// A text filter; its stored name is the case name, parsed exactly and with case.
enum class TextFilter {
  upper,
  lower,
  capitalize,
  katakana,
  hiragana,
  halfwidth,
  fullwidth,
  ascii,
  romaji,
  snake,
  camel,
  pascal,
  kebab,
  url,
  length,
  kansuji,
  kanjidigits,
  daiji,
  comma,
  circled,
  html,
  base64,
};

constexpr std::array<std::string_view, 22> caseNames(TextFilter) {
  return {"upper",     "lower",   "capitalize", "katakana", "hiragana",    "halfwidth",
          "fullwidth", "ascii",   "romaji",     "snake",    "camel",       "pascal",
          "kebab",     "url",     "length",     "kansuji",  "kanjidigits", "daiji",
          "comma",     "circled", "html",       "base64"};
}

/// The filtered text; never fails: where a conversion does not apply, the text or that part of it
/// stays as it is. Call it as `yorune::apply`: with a `std::string` argument, argument-dependent
/// lookup also finds `std::apply`.
std::string apply(TextFilter filter, std::string_view text);

/// The pieces the filters are made of.
namespace TextFilters {

/// The words of an identifier or phrase: split at whitespace and ASCII punctuation (dropped) and
/// before an uppercase letter that follows a lowercase letter or a number, or that starts a
/// capitalised word after an uppercase run ("XMLParser" is "XML", "Parser"). Non-ASCII characters
/// belong to words; an uncased character never splits.
std::vector<std::string> words(std::string_view text);

/// Every UTF-8 byte except ASCII letters, digits and "-._~" as "%" and two upper-case hex digits.
std::string percentEncoded(std::string_view text);

/// "&", "<", ">", the double quote and the apostrophe as HTML character references.
std::string htmlEscaped(std::string_view text);

/// Base64 of the UTF-8 bytes, standard alphabet, padded with "=", no line breaks.
std::string base64(std::string_view text);

/// Every run of ASCII or full-width digits replaced by what `transform` makes of its digit
/// values; a run after "." or "．", a run of more than 16 digits, or a run the transform gives
/// nothing for stays unchanged.
std::string replacingNumbers(
    std::string_view text, FunctionRef<std::optional<std::string>(std::span<const int>)> transform);

/// The digits without leading zeros; a lone 0 for an all-zero run.
std::span<const int> significant(std::span<const int> digits);

/// Four or more digits as ASCII with "," between groups of three from the right ("1,234,567");
/// none for fewer than four.
std::optional<std::string> grouped(std::span<const int> digits);

}  // namespace TextFilters

}  // namespace yorune
