#pragma once

// English words typed in romaji: which tails of the buffer may be an English word, whether a
// reading reads as English before the Japanese that follows it, and which spelling suggestion
// to put in place.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Correction/LanguageCues.h"
#include "YoruneDomain/Correction/ReadingCorrectionRule.h"
#include "YoruneDomain/Romaji/Composition.h"

namespace yorune {

struct TypoCorrectionRule {
  /// The Japanese words and word beginnings that may follow an English word, in the order they
  /// are tried.
  static constexpr const auto& wordsAfterEnglish = LanguageCues::wordsAfterEnglish;

  /// The two scores `readsAsEnglish` weighs, higher meaning more plausible.
  struct ReadingScores {
    /// The tail ends on a key/kana boundary.
    bool endsOnBoundary = false;
    /// The keys read as Japanese.
    double japanese = 0.0;
    /// The keys read as an English word followed by `followingReading`.
    double following = 0.0;
    std::string_view followingReading = {};
  };

  TypoCorrectionLevel level = TypoCorrectionLevel::standard;

  /// The tails that may be an English word: holding unconverted letters, starting on one or
  /// where the free region starts, 4 to 24 lowercase ASCII letters. None when off, or when
  /// pending romaji (other than "n") is left and `includingPending` is false.
  std::vector<Composition::Tail> tails(const Composition& in, bool includingPending) const;

  /// The tails that start on an unconverted letter, then the last tail when it is not among
  /// them.
  static std::vector<Composition::Tail> misspellingTails(std::span<const Composition::Tail> from);

  /// True when the following reading begins with a word that follows English and the Japanese
  /// reading scores more than 15 below it. False when off, on a boundary, or when neither score
  /// is finite.
  bool readsAsEnglish(const ReadingScores& scores) const;

  /// The word itself when the spell checker knows it; otherwise, at the standard level, the
  /// first suggestion of at least 4 ASCII letters within an edit distance of 2 (letter case
  /// ignored), as spelled; none otherwise.
  std::optional<std::string> correction(std::string_view word, bool isWord,
                                        std::span<const std::string> suggestions) const;

  /// True when a character of `before`, or else the preceding character, is Japanese.
  static bool isInJapaneseSentence(std::string_view before,
                                   std::optional<std::string_view> precedingCharacter);

  /// The reading begins with a word that follows English.
  static bool startsLikeFollowingEnglish(std::string_view reading);
  /// The word is exactly one of the words that follow English.
  static bool isWordAfterEnglish(std::string_view word);
  /// "_", "." or an ASCII letter or digit.
  static bool continuesIdentifier(std::string_view character);
  /// True when the first suffix of the keys (from the second key on) that types cleanly into
  /// kana begins with a word that follows English, or begins one; false when none types
  /// cleanly or fewer than two keys are given.
  static bool endsWithJapaneseAfterLetters(std::string_view keys);

  bool operator==(const TypoCorrectionRule&) const = default;
};

}  // namespace yorune
