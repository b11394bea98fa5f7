#pragma once

// The English-or-Japanese judgement of one typed word, and the offensive words it avoids.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "YoruneDomain/Correction/WordLanguage.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// Weighs the evidence about a typed word after the user's own lists and rules.
struct WordLanguageJudge {
  enum class Mode { dictionaryOnly, englishFirst, japaneseFirst };

  /// What the application found out about the word.
  struct Evidence {
    /// The keys as typed.
    std::string keys = {};
    /// The keys spell a known English word.
    bool isEnglishWord = false;
    /// The kana reading of the keys; none when they have none.
    std::optional<std::string> reading = std::nullopt;
    /// Plausibility of the reading as Japanese per character, higher is more plausible.
    std::optional<double> plausibilityPerCharacter = std::nullopt;
    /// The word is offensive in Japanese.
    bool isOffensive = false;
  };

  WordLanguageSettings settings = {};
  Mode mode = Mode::englishFirst;
  /// Readings of at most this many characters count as short.
  std::int64_t japaneseReadingLength = 0;

  /// The language of the word: the user's English list, Japanese list and last matching rule for
  /// the context decide first; then a word without a reading is English; then the evidence is
  /// weighed by mode, reading length, context and offensiveness.
  WordLanguage decide(const Evidence& evidence, WordLanguageContext context) const;

  /// True when any scalar of the character is hiragana or katakana (U+3041 to U+30FF), a kanji
  /// (U+4E00 to U+9FFF, U+3400 to U+4DBF) or half-width katakana (U+FF66 to U+FF9D).
  static bool isJapanese(std::string_view character);
};

constexpr std::array<std::string_view, 3> caseNames(WordLanguageJudge::Mode) {
  return {"dictionaryOnly", "englishFirst", "japaneseFirst"};
}

/// Common vulgar Japanese words, kept out of what is offered.
namespace OffensiveWords {

/// The six offensive readings, hiragana of 2 to 6 characters.
std::span<const std::string_view> readings();
/// The eight offensive written forms, of 2 to 6 characters.
std::span<const std::string_view> texts();

/// Exactly one of the offensive readings (hiragana; no case or kana folding).
bool isOffensiveReading(std::string_view reading);
/// Exactly one of the offensive written forms.
bool isOffensiveText(std::string_view text);

}  // namespace OffensiveWords

}  // namespace yorune
