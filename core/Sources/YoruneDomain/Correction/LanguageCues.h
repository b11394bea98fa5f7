#pragma once

// The cues about a word's language that both the English-or-Japanese judgement and the typing of
// English words in romaji read: which characters are Japanese, and which Japanese words follow an
// English word.

#include <array>
#include <string_view>

namespace yorune::LanguageCues {

/// The Japanese words and word beginnings that may follow an English word, in the order they are
/// tried.
inline constexpr std::array<std::string_view, 25> wordsAfterEnglish = {
    "を",   "が",   "は",   "に",   "で",   "の",   "と",   "も",   "へ",
    "や",   "から", "まで", "より", "って", "する", "した", "して", "しま",
    "され", "させ", "です", "でし", "だ",   "じゃ", "なら"};

/// True when any scalar of the character is hiragana or katakana (U+3041 to U+30FF), a kanji
/// (U+4E00 to U+9FFF, U+3400 to U+4DBF) or half-width katakana (U+FF66 to U+FF9D).
bool isJapanese(std::string_view character);

/// The word is exactly one of the words that follow English, under canonical equivalence.
bool isWordAfterEnglish(std::string_view word);

}  // namespace yorune::LanguageCues
