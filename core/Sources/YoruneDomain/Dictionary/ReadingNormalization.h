#pragma once

// The one rule for what counts as a dictionary reading.

#include <optional>
#include <string>
#include <string_view>

namespace yorune::ReadingNormalization {

/// The reading `text` stands for: brought to NFC, whitespace trimmed at both ends and katakana
/// folded to hiragana. A text of hiragana and ー is the reading; a text of ASCII letters, digits
/// and "-" with at least one letter is lowercased and typed through the standard romaji table
/// (letters that do not resolve, and digits, stay). None for any other text (kanji, mixed kana
/// and letters, inner spaces, punctuation) and for an empty result.
std::optional<std::string> normalized(std::string_view text);

/// True when `text` is non-empty and every scalar is hiragana (U+3041 to U+3096), ー, a lowercase
/// ASCII letter, an ASCII digit or "-". A decomposed voiced mark (U+3099) or an uppercase letter
/// makes it false.
bool isNormalizedReading(std::string_view text);

}  // namespace yorune::ReadingNormalization
