#pragma once

// Where emoji candidates go among the other conversion candidates, and the emoji tests on texts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"

namespace yorune {

struct EmojiPlacement {
  /// Wanted position of the first emoji among the other candidates, from 0; below 1 counts as 1.
  std::int64_t index = 0;
  /// How many emoji the settings ask for; placing does not read it.
  std::int64_t count = 0;

  /// The elements with those matching `isEmoji` taken out in order and put back as one block
  /// before the other element at min(max(index, 1), number of others): never before the first
  /// other element, at the end when `index` is beyond the rest. Without a match, unchanged.
  template <class T, class Predicate>
  std::vector<T> placed(std::vector<T> elements, Predicate&& isEmoji) const;

  /// The candidates with those of origin `emoji` moved as one block, as `placed(elements,
  /// isEmoji)` moves them.
  std::vector<Candidate> placed(std::vector<Candidate> candidates) const;

  /// True when the text is not empty and each character is an emoji character.
  static bool isEmoji(std::string_view text);
  /// True when some character is an emoji character.
  static bool containsEmoji(std::string_view text);

  /// True when there is a word, every word is a function word, and their reading counts add up
  /// to `readingCount`; a sum beyond 64 bits is unequal.
  static bool isFunctionWords(std::span<const Candidate::Word> words, std::int64_t readingCount);

  bool operator==(const EmojiPlacement&) const = default;

 private:
  /// A character whose first scalar is Emoji_Presentation, or is Emoji and is followed in the
  /// character by the keycap mark U+20E3, the emoji variation selector U+FE0F or a skin-tone
  /// modifier U+1F3FB to U+1F3FF.
  static bool isEmojiCharacter(std::string_view character);
};

std::ostream& operator<<(std::ostream& out, const EmojiPlacement& placement);

template <class T, class Predicate>
std::vector<T> EmojiPlacement::placed(std::vector<T> elements, Predicate&& isEmoji) const {
  std::vector<T> emoji;
  std::vector<T> others;
  for (const T& element : elements) {
    if (isEmoji(element)) {
      emoji.push_back(element);
    } else {
      others.push_back(element);
    }
  }
  if (emoji.empty()) return elements;
  const auto position = static_cast<std::size_t>(std::min<std::int64_t>(
      std::max<std::int64_t>(index, 1), static_cast<std::int64_t>(others.size())));
  std::vector<T> result;
  result.reserve(others.size() + emoji.size());
  std::move(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(position),
            std::back_inserter(result));
  std::move(emoji.begin(), emoji.end(), std::back_inserter(result));
  std::move(others.begin() + static_cast<std::ptrdiff_t>(position), others.end(),
            std::back_inserter(result));
  return result;
}

}  // namespace yorune
