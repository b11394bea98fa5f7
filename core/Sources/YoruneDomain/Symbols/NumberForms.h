#pragma once

// A typed number in circled, parenthesized, kanji and roman-numeral forms: 5 offers ⑤ ❺ ⑸ ⒌ 五 Ⅴ ⅴ.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune::NumberForms {

/// The families of forms, in the order their texts are offered.
enum class Kind { circled, parenthesized, kanji, roman };

constexpr std::array<std::string_view, 4> caseNames(Kind) {
  return {"circled", "parenthesized", "kanji", "roman"};
}

/// The forms of a typed number for the kinds asked for, in kind order, each text once. Empty
/// when no kind is asked for or `text` is not a number `digits(of:)` accepts.
std::vector<std::string> candidates(std::string_view text, const std::set<Kind>& kinds);

/// The digit values of a text of ASCII or full-width digits: one digit, or 2 to 16 digits without
/// a leading 0; none otherwise.
std::optional<std::vector<int>> digits(std::string_view text);

/// The texts of one kind for accepted digits, leaving out the forms the number has none of.
std::vector<std::string> forms(std::span<const int> digits, Kind kind);

/// ⓪, ① to ⑳, ㉑ to ㉟, ㊱ to ㊿ for 0 to 50; none otherwise.
std::optional<std::string> whiteCircled(std::int64_t number);

/// ⓿, ❶ to ❿, ⓫ to ⓴ for 0 to 20; none otherwise.
std::optional<std::string> blackCircled(std::int64_t number);

/// Each digit as a plain numeral ("二〇二四"); none for a single digit.
std::optional<std::string> positional(std::span<const int> digits);

/// Kanji with units in groups of four digits (万, 億, 兆): 2024 is "二千二十四", or "弐千弐拾四"
/// with the formal numerals, "拾" and `writesLeadingOne`. A lone 0 is `numerals[0]`.
std::string withUnits(std::span<const int> digits, std::span<const std::string_view> numerals,
                      std::string_view tenUnit, bool writesLeadingOne);

/// Roman numerals of 1 to 3999 in the Number Forms block: a single character up to 12 ("Ⅻ"),
/// one character a letter above ("ⅩⅣ"); none outside that range.
std::optional<std::string> roman(std::int64_t number, bool uppercase);

/// "〇" to "九", by digit.
std::span<const std::string_view> plainNumerals();
/// "〇", "壱", "弐", "参", "四" to "九", by digit.
std::span<const std::string_view> formalNumerals();
/// "千", "百", "十" and none, by position inside a group of four.
std::span<const std::string_view> smallUnits();
/// None, "万", "億", "兆", by group from the right.
std::span<const std::string_view> largeUnits();

/// A roman symbol row: its value and its letters as offsets from Ⅰ.
struct RomanSymbol {
  std::int64_t value = 0;
  std::array<std::int8_t, 2> letters{-1, -1};
};
std::span<const RomanSymbol> romanSymbols();

}  // namespace yorune::NumberForms
