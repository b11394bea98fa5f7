#pragma once

// How alike two kana sound, from their consonants and vowels.

#include <optional>
#include <string_view>

namespace yorune::KanaPhonetics {

/// How far apart two characters sound: 0 for equal characters; otherwise the consonant part
/// (0 for the same consonant; 0.5 for a voicing pair such as か/が or は/ぱ, a bare vowel against
/// a y- or w-glide such as あ/や, or a small kana against its y-form such as ぁ/ゃ; 1 otherwise)
/// plus 1 when the vowels differ, so one of 0, 0.5, 1, 1.5 and 2. っ, ん and ー are consonants of
/// their own without a vowel. None when either character has no standard romaji spelling
/// (katakana, kanji, symbols).
std::optional<double> distance(std::string_view a, std::string_view b);

}  // namespace yorune::KanaPhonetics
