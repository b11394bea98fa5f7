#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "YoruneDomain/Dictionary/WordClass.h"

namespace yorune {

/// One word of an imported or term dictionary.
struct DictionaryWord {
  std::string reading;
  std::string word;
  WordClass wordClass = WordClass::noun;

  /// True when the reading has 1 to 32 characters, each scalar of it hiragana (U+3041 to
  /// U+3096), ー, a lowercase ASCII letter, an ASCII digit or "-", and the word 1 to 64
  /// characters with no tab or line break. The reading is not normalised: katakana, capitals or
  /// spaces make the word invalid.
  bool isValid() const;

  /// All three fields; texts under canonical equivalence.
  bool operator==(const DictionaryWord& other) const;
};

/// "DictionaryWord(readingLength: N, wordLength: M, class: C)".
std::string description(const DictionaryWord& word);
std::ostream& operator<<(std::ostream& out, const DictionaryWord& word);

}  // namespace yorune

template <>
struct std::hash<yorune::DictionaryWord> {
  /// Equal words hash alike.
  std::size_t operator()(const yorune::DictionaryWord& word) const noexcept;
};
