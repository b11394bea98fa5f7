#pragma once

// The rules that accept or reject an emoji found by its reading for a converted word.

#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Palette/EmojiSynonyms.h"
#include "YoruneDomain/Palette/PaletteItem.h"

namespace yorune::EmojiRelevance {

/// Whether the item suits the word converted from `reading`: thirteen rules tried in order, the
/// first that decides giving the result. Equal names (as written, in hiragana, or the word's
/// hiragana text) accept; an enclosed ideograph refuses; then the word at a word boundary of the
/// name, a kana word of the name, the keywords and the readings may accept. A kanji word whose
/// reading the name reading does not contain (an empty reading included) skips the boundary and
/// the plain keyword rules. The reading is compared as given.
bool matches(const PaletteItem& item, std::string_view reading, const EmojiWord& word);

/// True when the text is not empty and every character is hiragana (U+3041 to U+309F) or "ー".
bool isHiragana(std::string_view text);

/// True when some character is a kanji (U+4E00 to U+9FFF, U+3400 to U+4DBF, "々" or "〆").
bool containsKanji(std::string_view text);

/// True when `word` occurs in `text`, character by character, with a boundary on both sides: the
/// end of the text, a character of no script class on either side of the edge, or two classes
/// that differ. False for an empty word.
bool occursAtWordBoundary(std::string_view word, std::string_view text);

/// The maximal runs of hiragana characters and of katakana characters (with "ー"), in order.
std::vector<std::string> kanaWords(std::string_view text);

}  // namespace yorune::EmojiRelevance
