/*
 * Decides whether texts consist of or contain emoji, and moves emoji candidates as one block among
 * the others. Both text tests split a text into characters and ask isEmojiCharacter about them,
 * stopping at the first that settles the answer; placing goes by a candidate's origin, not its
 * text.
 */
#include "YoruneDomain/Symbols/EmojiPlacement.h"

#include "YoruneDomain/Support/Text.h"

namespace yorune {

bool EmojiPlacement::isEmojiCharacter(std::string_view character) {
  std::size_t offset = 0;
  if (character.empty()) return false;
  const char32_t first = text::decodeScalar(character, offset);
  if (text::isEmojiPresentation(first)) return true;
  // Digits have the Emoji property too, so a bare "1" gets past this line and fails after the
  // loop, while "1" with U+20E3 passes.
  if (!text::isEmoji(first)) return false;
  // A base shown as text by default (☝, ✌, 🕵, ...) becomes an emoji through a keycap mark,
  // the emoji selector, or a skin-tone modifier, which implies emoji presentation on its own.
  while (offset < character.size()) {
    const char32_t scalar = text::decodeScalar(character, offset);
    if (scalar == 0x20E3 || scalar == 0xFE0F || (scalar >= 0x1F3FB && scalar <= 0x1F3FF)) {
      return true;
    }
  }
  return false;
}

bool EmojiPlacement::isEmoji(std::string_view text) {
  if (text.empty()) return false;
  for (std::string_view character : text::Characters(text)) {
    if (!isEmojiCharacter(character)) return false;
  }
  return true;
}

bool EmojiPlacement::containsEmoji(std::string_view text) {
  for (std::string_view character : text::Characters(text)) {
    if (isEmojiCharacter(character)) return true;
  }
  return false;
}

std::vector<Candidate> EmojiPlacement::placed(std::vector<Candidate> candidates) const {
  return placed(std::move(candidates), [](const Candidate& candidate) {
    return candidate.origin.kind == CandidateOrigin::Kind::emoji;
  });
}

bool EmojiPlacement::isFunctionWords(std::span<const Candidate::Word> words,
                                     std::int64_t readingCount) {
  if (words.empty()) return false;
  std::int64_t sum = 0;
  for (const Candidate::Word& word : words) {
    if (!word.isFunctionWord) return false;
    // Overflow ends the test before the wrapped sum can be compared with `readingCount` and match
    // by accident.
    if (__builtin_add_overflow(sum, word.readingCount, &sum)) return false;
  }
  return sum == readingCount;
}

std::ostream& operator<<(std::ostream& out, const EmojiPlacement& placement) {
  return out << "EmojiPlacement(index: " << placement.index << ", count: " << placement.count
             << ")";
}

}  // namespace yorune
