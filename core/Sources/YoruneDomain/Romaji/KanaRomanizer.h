#pragma once

// The keys a user would type to get a kana text with the standard romaji table.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yorune::KanaRomanizer {

/// The preferred keys of one character: "xtu" for っ and "nn" for ん; otherwise the standard
/// table's spelling of the character (shortest, then one not beginning with c, q, x, l, f or j,
/// then the smallest). None for a character the table cannot type as kana (katakana, kanji,
/// symbols such as ←).
std::optional<std::string> spelling(std::string_view of);

/// Keys that type `kana` with the standard table, spelled greedily (longest kana first), with っ
/// written as a doubled consonant where one follows and as "xtu" otherwise. None when a character
/// has no spelling or the keys do not type back to `kana`; the empty text gives the empty keys.
std::optional<std::string> keys(std::string_view kana);

/// Every one-character kana the standard table spells, in ascending code-point order, followed by
/// "っ" and "ん" (which therefore occur twice).
const std::vector<std::string>& singleKana();

}  // namespace yorune::KanaRomanizer
