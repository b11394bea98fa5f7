#include "YoruneDomain/Dictionary/ReadingNormalization.h"

#include <cstddef>
#include <vector>

#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

bool isHiraganaScalar(char32_t scalar) { return scalar >= 0x3041 && scalar <= 0x3096; }

template <class Predicate>
bool allScalars(std::string_view text, Predicate predicate) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    if (!predicate(text::decodeScalar(text, offset))) return false;
  }
  return true;
}

// Whitespace at both ends, by characters: a whitespace scalar carrying a combining mark is one
// character with a whitespace first scalar and goes with it.
std::string_view trimmedWhitespace(std::string_view text) {
  const std::vector<std::size_t> boundaries = text::characterBoundaries(text);
  std::size_t first = 0;
  std::size_t last = boundaries.size() - 1;
  const auto character = [&](std::size_t index) {
    return text.substr(boundaries[index], boundaries[index + 1] - boundaries[index]);
  };
  while (first < last && text::isWhitespace(character(first))) ++first;
  while (last > first && text::isWhitespace(character(last - 1))) --last;
  return text.substr(boundaries[first], boundaries[last] - boundaries[first]);
}

}  // namespace

std::optional<std::string> ReadingNormalization::normalized(std::string_view text) {
  // Canonically equivalent texts are the same reading: か with a combining voiced mark is が.
  const std::string composed = text::nfc(text);
  const std::string_view trimmed = trimmedWhitespace(composed);
  if (trimmed.empty()) return std::nullopt;
  std::string folded = KanaWidth::hiragana(trimmed);
  if (allScalars(folded, [](char32_t s) { return isHiraganaScalar(s) || s == U'ー'; })) {
    return folded;
  }
  const std::string lowered = text::lowercased(folded);
  if (!allScalars(lowered, [](char32_t s) {
        return ascii::isLowercaseLetter(s) || ascii::isDigit(s) || s == U'-';
      })) {
    return std::nullopt;
  }
  if (allScalars(lowered, [](char32_t s) { return !ascii::isLowercaseLetter(s); })) {
    return std::nullopt;
  }
  std::string reading = typedReading(lowered, RomajiTable::standard());
  // A few standard keys type symbols ("zh" is "←", "z-" is "〜"); a reading holding one is no
  // dictionary reading, so it is refused rather than stored.
  if (!isNormalizedReading(reading)) return std::nullopt;
  return reading;
}

bool ReadingNormalization::isNormalizedReading(std::string_view text) {
  if (text.empty()) return false;
  return allScalars(text, [](char32_t s) {
    return isHiraganaScalar(s) || s == U'ー' || ascii::isLowercaseLetter(s) || ascii::isDigit(s) ||
           s == U'-';
  });
}

}  // namespace yorune
