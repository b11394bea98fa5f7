/*
 * Tests text for Japanese scalars by code point range, and tests a word against a fixed list by
 * comparing the whole word with each entry.
 */
#include "YoruneDomain/Correction/LanguageCues.h"

#include <algorithm>

#include "YoruneDomain/Support/Text.h"

namespace yorune {

bool LanguageCues::isJapanese(std::string_view character) {
  // `decodeScalar` advances `offset`, so the loop needs no step of its own.
  for (std::size_t offset = 0; offset < character.size();) {
    const char32_t scalar = text::decodeScalar(character, offset);
    // The first range also covers the long-vowel mark ー (U+30FC).
    if ((scalar >= 0x3041 && scalar <= 0x30FF) || (scalar >= 0x4E00 && scalar <= 0x9FFF) ||
        (scalar >= 0x3400 && scalar <= 0x4DBF) || (scalar >= 0xFF66 && scalar <= 0xFF9D)) {
      return true;
    }
  }
  return false;
}

bool LanguageCues::isWordAfterEnglish(std::string_view word) {
  return std::any_of(wordsAfterEnglish.begin(), wordsAfterEnglish.end(),
                     [&](std::string_view entry) { return text::canonicallyEqual(word, entry); });
}

}  // namespace yorune
