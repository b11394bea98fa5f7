#pragma once

// The user's configuration of the English-or-Japanese judgement of typed words: word lists,
// per-context rules and two switches, stored as the settings sub-document "wordLanguage".

#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// The language a typed word is taken in.
enum class WordLanguage { english, japanese };

constexpr std::array<std::string_view, 2> caseNames(WordLanguage) {
  return {"english", "japanese"};
}

/// What the text before the insertion point says about the next word.
enum class WordLanguageContext { sentenceStart, afterEnglish, afterJapanese };

constexpr std::array<std::string_view, 3> caseNames(WordLanguageContext) {
  return {"sentenceStart", "afterEnglish", "afterJapanese"};
}

/// The context of a word typed after `precedingText`, looking back past spaces, tabs and
/// ideographic spaces: after Japanese text, or after a letter or digit touching the insertion
/// point, `afterJapanese`; after a letter or digit and whitespace, `afterEnglish`; with no text,
/// only whitespace, other ASCII (punctuation, line breaks) or other non-Japanese text,
/// `sentenceStart`.
WordLanguageContext wordLanguageContext(std::optional<std::string_view> precedingText);

/// The language to choose for a word in one context. Stored as {"word", "context",
/// "language"}.
struct WordLanguageRule {
  std::string word = {};
  WordLanguageContext context = WordLanguageContext::sentenceStart;
  WordLanguage language = WordLanguage::english;

  /// The word passes `WordLanguageSettings::isValidWord`.
  bool isValid() const;

  /// Throws `DecodingError` when a member is missing or of the wrong type, or a case name is
  /// unknown.
  static WordLanguageRule decode(const JSONValue& value);
  JSONValue encode() const;

  /// All three fields; the word under canonical equivalence.
  bool operator==(const WordLanguageRule& other) const;
};

std::ostream& operator<<(std::ostream& out, const WordLanguageRule& rule);

/// The settings sub-document "wordLanguage".
struct WordLanguageSettings {
  /// Words always left as English.
  std::vector<std::string> englishWords = {};
  /// Words always converted as Japanese.
  std::vector<std::string> japaneseWords = {};
  /// Per-context choices; the last matching rule wins.
  std::vector<WordLanguageRule> rules = {};
  /// Whether the preceding text may overturn a choice.
  bool usesContext = true;
  /// Whether an offensive Japanese reading pushes a known English word to English.
  bool avoidsOffensive = true;

  /// 1 to 32 characters, each an ASCII letter.
  static bool isValidWord(std::string_view word);

  /// Lowercases every word; drops invalid words and repeats (the first stays) and rules with an
  /// invalid word or repeating a later rule's word and context (the last stays, in its place);
  /// keeps at most 2,000 of each list.
  void clampToValidRanges();

  /// Removes `words`, lowercased, from the list of the other language than `addedTo`; the list
  /// they were added to is not touched.
  void removeFromOtherList(std::span<const std::string> words, WordLanguage addedTo);

  /// Reads each member on its own (a word list with an unreadable element, or a switch that is
  /// not a Boolean, keeps its default; rules are read one by one, bad ones skipped), then
  /// clamps. Throws `DecodingError` only for a value that is no object.
  static WordLanguageSettings decode(const JSONValue& value);
  /// All five members.
  JSONValue encode() const;

  /// All five fields; words under canonical equivalence.
  bool operator==(const WordLanguageSettings& other) const;
};

/// "WordLanguageSettings(englishWords: E, japaneseWords: J, rules: R)"; never the words.
std::string description(const WordLanguageSettings& settings);
std::ostream& operator<<(std::ostream& out, const WordLanguageSettings& settings);

}  // namespace yorune
