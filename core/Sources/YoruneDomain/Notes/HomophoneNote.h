#pragma once

// The note shown beside a converted word that has homophones: its meanings, an example, its
// part of speech and the other words read the same way.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// Stored by case name; the declaration order is the display order.
enum class PartOfSpeech {
  noun,
  verb,
  adjective,
  adjectivalNoun,
  adverb,
  prenominal,
  conjunction,
  interjection,
  pronoun,
  prefix,
  suffix,
};

constexpr std::array<std::string_view, 11> caseNames(PartOfSpeech) {
  return {"noun",        "verb",         "adjective", "adjectivalNoun", "adverb", "prenominal",
          "conjunction", "interjection", "pronoun",   "prefix",         "suffix"};
}

/// The Japanese name ("名詞", "動詞", ...).
std::string_view partOfSpeechName(PartOfSpeech partOfSpeech);

/// The first part of speech whose Japanese name is exactly `name` (nothing trimmed); none for any
/// other text.
std::optional<PartOfSpeech> partOfSpeechNamed(std::string_view name);

/// Where the note is drawn, relative to the candidate window.
enum class MeaningPlacement { side, below };

constexpr std::array<std::string_view, 2> caseNames(MeaningPlacement) { return {"side", "below"}; }

struct HomophoneNote {
  struct Sense {
    std::string meaning;
    std::optional<std::string> example;

    /// Texts under canonical equivalence.
    bool operator==(const Sense& other) const;
  };

  /// What of a note the user's options keep.
  struct Limits {
    /// The senses kept; 1 for any value below 1.
    std::int64_t senseLimit = 3;
    bool partOfSpeech = true;
    bool examples = true;
    bool homophones = true;
  };

  HomophoneNote() = default;
  HomophoneNote(std::string word, std::optional<PartOfSpeech> partOfSpeech,
                std::vector<Sense> senses, std::vector<std::string> others);
  /// A note of the single sense (`meaning`, `example`).
  HomophoneNote(std::string word, std::optional<PartOfSpeech> partOfSpeech, std::string meaning,
                std::optional<std::string> example, std::vector<std::string> others);

  /// The dictionary form of the word the note is about.
  std::string word;
  std::optional<PartOfSpeech> partOfSpeech;
  std::vector<Sense> senses;
  /// The other words of the same reading, in their stored order.
  std::vector<std::string> others;

  /// The note trimmed to the user's options: the first `senseLimit` senses (at least one),
  /// without examples, part of speech or other words where the options say so.
  HomophoneNote limited(const Limits& limits) const;

  /// One line: "書く(動詞): 1. 文字を記す。例「手紙を書く」　2. 絵をかく　ほかに 描く・掻く".
  /// Senses are numbered only when there are several.
  std::string text() const;

  /// All fields; texts under canonical equivalence.
  bool operator==(const HomophoneNote& other) const;
};

/// "HomophoneNote(others: N)".
std::string description(const HomophoneNote& note);
std::ostream& operator<<(std::ostream& out, const HomophoneNote& note);

namespace UsageGuide {

/// True for a character made only of hiragana scalars (U+3041 to U+309F, the voicing marks
/// included): where a word's okurigana begin.
bool isHiraganaCharacter(std::string_view character);

/// One word of a homophone group.
struct Homophone {
  std::string word;
  std::optional<PartOfSpeech> partOfSpeech;
  std::vector<HomophoneNote::Sense> senses;

  /// The part of the word before its first character made only of hiragana scalars (U+3041 to
  /// U+309F): "書" for 書く, "取" for 取り扱う, the whole word for 清算, empty for a word that
  /// begins with hiragana.
  std::string_view stem() const;

  /// Texts under canonical equivalence.
  bool operator==(const Homophone& other) const;
};

}  // namespace UsageGuide

}  // namespace yorune
