#pragma once

// The converted word as the application describes it, and the table from a word and its reading
// to the emoji that suit it.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "YoruneDomain/Palette/PaletteItem.h"

namespace yorune {

/// A converted word that emoji are offered for.
struct EmojiWord {
  /// As written: kanji, kana or mixed.
  std::string text{};
  bool isNoun = false;
  /// The word in hiragana, when the caller has it.
  std::optional<std::string> hiraganaText{};

  /// Field by field, texts under canonical equivalence.
  bool operator==(const EmojiWord& other) const;
};

/// "EmojiWord(length: 2, isNoun: true)", never the text.
std::ostream& operator<<(std::ostream& out, const EmojiWord& word);

class EmojiSynonyms {
 public:
  /// An empty table.
  EmojiSynonyms() = default;

  /// Reads "word TAB reading TAB emoji emoji ..." lines. Never fails: a comment ("#"), a line of
  /// fewer than three fields, with an empty word or reading, without emoji, or of ill-formed
  /// UTF-8 is left out. Emoji are separated by U+0020 runs; lines of one word and reading merge,
  /// each emoji kept once at its first place.
  static EmojiSynonyms fromText(std::string_view text);

  /// The emoji listed for the word's text and the reading, then for its hiragana text and the
  /// reading, each once at its first place. Texts compare under canonical equivalence; the
  /// reading is used as given.
  std::vector<std::string> emoji(std::string_view reading, const EmojiWord& word) const;

  /// Every emoji text in the table.
  PaletteTextSet allEmoji() const;

  bool operator==(const EmojiSynonyms&) const = default;

 private:
  // Word and reading in NFC, so that equal keys are equal strings.
  struct Key {
    std::string word;
    std::string reading;

    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };

  const std::vector<std::string>* list(std::string_view word, std::string_view reading) const;

  std::unordered_map<Key, std::vector<std::string>, KeyHash> emoji_;
};

/// "EmojiSynonyms(emoji: 12)": the number of distinct emoji.
std::ostream& operator<<(std::ostream& out, const EmojiSynonyms& synonyms);

}  // namespace yorune
