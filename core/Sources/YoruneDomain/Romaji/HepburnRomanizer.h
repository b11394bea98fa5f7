#pragma once

// Readable Hepburn romaji of kana, for display and text filters.

#include <string>
#include <string_view>
#include <unordered_map>

#include "YoruneDomain/Support/Text.h"

namespace yorune::HepburnRomanizer {

/// Kana text to romaji, compared under canonical equivalence.
using Table =
    std::unordered_map<std::string, std::string, text::CanonicalHash, text::CanonicalEqual>;

/// The 85 single hiragana with their romaji (ゐ, ゑ, を are "i", "e", "o"; ん is "n").
const Table& monographs();

/// The 64 two-hiragana texts with their romaji (きゃ "kya", じゃ "ja", てぃ "ti", ...).
const Table& digraphs();

/// The text in Hepburn romaji, after folding katakana to hiragana. A digraph is preferred to a
/// single kana; っ doubles the next consonant ("t" before "ch") and is dropped before a vowel, "n"
/// or a character without romaji; ー repeats the vowel before it, or is "-" after anything else;
/// ん is always "n"; a character without romaji is copied unchanged.
std::string romaji(std::string_view from);

}  // namespace yorune::HepburnRomanizer
