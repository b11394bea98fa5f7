#pragma once

// Finds where a shown segment text can be cut so that each side is itself a conversion of a
// part of the segment's reading. The engine is reached only through the caller's functions.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"
#include "YoruneDomain/Support/FunctionRef.h"

namespace yorune::SegmentSplitter {

/// Where the cuts fall: `positions` counts the reading characters before each cut, and `pieces`
/// holds the shown text cut at the matching places (always one piece more than positions).
struct Split {
  std::vector<std::int64_t> positions{};
  std::vector<std::string> pieces{};

  bool operator==(const Split&) const = default;
};

/// The most cuts a split keeps; the text after the last kept cut stays one piece.
inline constexpr std::int64_t maximumPositions = 9;

using Words = std::vector<Candidate::Word>;
/// The texts of the conversion candidates of a reading.
using CandidateTexts = FunctionRef<std::vector<std::string>(std::string_view reading)>;
/// The words of the best conversion of a reading.
using ReadingWords = FunctionRef<Words(std::string_view reading)>;

/// The cuts of `shown`, the text shown for `reading`. For each inner reading position in order,
/// the shortest left conversion that begins `shown` and leaves a right conversion behind gives a
/// cut, kept when it lies beyond the previous one, inside the text, and `allows` it. A reading of
/// fewer than two characters gives the whole text as the only piece. `candidates` is called
/// twice per inner position; `words` only for the cuts whose rule needs word information.
Split split(std::string_view shown, std::string_view reading, CandidateTexts candidates,
            ReadingWords words);

/// Whether a cut between `before` and `after` falls inside a word: a katakana run cut, or two
/// ideographs cut where either side keeps fewer than two. False when either text is empty.
bool cutsWord(std::string_view before, std::string_view after);

// The cut rules, exposed so that they can be tested on their own.

/// Hiragana: one scalar in ぁ…ゖ; katakana: one scalar in ァ…ヺ, or "ー"; other: anything else,
/// every character of more than one scalar included.
enum class CharacterKind { hiragana, katakana, other };

CharacterKind kind(std::string_view character);

/// What decides a cut between two kinds of character.
enum class CutRule {
  always,
  never,
  /// Between kana: a particle after a word of two or more reading characters, or a predicate
  /// after a particle that ends no sentence; never before a conjunctive particle.
  particleOrPredicate,
  /// A lone hiragana before an ideograph: only when it ends in a particle.
  singleHiraganaBeforeIdeograph,
  /// Kana after an ideograph: a particle follows, or the ideographic run is two or more long;
  /// never before a conjunctive particle.
  afterIdeograph,
  /// Between ideographs: only where `cutsWord` is false.
  betweenIdeographs,
};

/// The rule for a cut between a character of kind `before` and one of kind `after`.
CutRule cutRule(CharacterKind before, CharacterKind after);

/// Whether a cut between the non-empty texts `before` and `after` is allowed: never before a
/// character no clause starts with, otherwise by `cutRule`. The word lists of the two sides are
/// fetched only when the rule needs them, each at most once.
bool allows(std::string_view before, std::string_view after, FunctionRef<Words()> leftWords,
            FunctionRef<Words()> rightWords);

std::ostream& operator<<(std::ostream& out, const Split& split);

}  // namespace yorune::SegmentSplitter
