#pragma once

// Folding between hiragana and katakana, full- and half-width ASCII, and katakana to half-width
// katakana.

#include <string>
#include <string_view>

namespace yorune::KanaWidth {

/// Katakana ァ…ヶ (U+30A1 to U+30F6) become hiragana ぁ…ゖ, scalar by scalar; every other scalar,
/// the long-vowel mark ー included, is kept. The text is not normalised.
std::string hiragana(std::string_view from);

/// Hiragana ぁ…ゖ (U+3041 to U+3096) become katakana ァ…ヶ, scalar by scalar; every other scalar,
/// the long-vowel mark ー included, is kept. The text is not normalised.
std::string katakana(std::string_view from);

/// Printable ASCII becomes its full-width form (U+FF01 to U+FF5E) and the space the ideographic
/// space U+3000; tabs, controls and everything else are kept.
std::string fullwidthASCII(std::string_view from);

/// Full-width ASCII (U+FF01 to U+FF5E) becomes ASCII and the ideographic space a space;
/// everything else is kept.
std::string halfwidthASCII(std::string_view from);

/// Each katakana character with a half-width form, and the marks ー。「」、・, become half-width
/// (a voiced kana becomes its base and U+FF9E or U+FF9F). Characters are matched under canonical
/// equivalence; hiragana and katakana without a half-width form (ヮ, ヰ, ヵ, ヷ, ...) are kept.
std::string halfwidthKatakana(std::string_view from);

/// True when any scalar of the character is katakana ァ…ヶ (U+30A1 to U+30F6); the long-vowel
/// mark alone is not katakana.
bool isKatakana(std::string_view character);

namespace detail {

/// `halfwidthKatakana` one character at a time through the text layer, without its fast path:
/// the reference that the fast path must agree with on every text.
std::string halfwidthKatakanaByCharacter(std::string_view from);

}  // namespace detail

}  // namespace yorune::KanaWidth
