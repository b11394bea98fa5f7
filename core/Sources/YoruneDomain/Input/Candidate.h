#pragma once

// One conversion candidate as the application and the candidate-list policies see it.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "YoruneDomain/Script/ScriptVariant.h"
#include "YoruneDomain/Settings/LauncherCommand.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// Which producer made a candidate. Equality compares the case and that case's payload only.
struct CandidateOrigin {
  /// The cases in their order.
  enum class Kind {
    engine,
    variant,
    command,
    correction,
    asTyped,
    romajiReading,
    sentencePart,
    combined,
    symbol,
    emoji,
    userDictionary,
    association,
  };

  Kind kind = Kind::engine;
  /// The engine's identifier of an `engine` origin.
  std::int64_t engineID = 0;
  /// The script of a `variant` origin.
  ScriptVariant scriptVariant = ScriptVariant::hiragana;
  /// The launcher command's identifier and target kind of a `command` origin.
  std::string commandID{};
  LauncherCommand::Kind commandKind = LauncherCommand::Kind::openApplication;

  static CandidateOrigin engine(std::int64_t id) { return {.kind = Kind::engine, .engineID = id}; }
  static CandidateOrigin variant(ScriptVariant script) {
    return {.kind = Kind::variant, .scriptVariant = script};
  }
  static CandidateOrigin command(std::string id, LauncherCommand::Kind kind) {
    return {.kind = Kind::command, .commandID = std::move(id), .commandKind = kind};
  }
  static CandidateOrigin correction() { return {.kind = Kind::correction}; }
  static CandidateOrigin asTyped() { return {.kind = Kind::asTyped}; }
  static CandidateOrigin romajiReading() { return {.kind = Kind::romajiReading}; }
  static CandidateOrigin sentencePart() { return {.kind = Kind::sentencePart}; }
  static CandidateOrigin combined() { return {.kind = Kind::combined}; }
  static CandidateOrigin symbol() { return {.kind = Kind::symbol}; }
  static CandidateOrigin emoji() { return {.kind = Kind::emoji}; }
  static CandidateOrigin userDictionary() { return {.kind = Kind::userDictionary}; }
  static CandidateOrigin association() { return {.kind = Kind::association}; }

  bool operator==(const CandidateOrigin& other) const;
};

constexpr std::array<std::string_view, 12> caseNames(CandidateOrigin::Kind) {
  return {"engine",       "variant",  "command", "correction", "asTyped",        "romajiReading",
          "sentencePart", "combined", "symbol",  "emoji",      "userDictionary", "association"};
}

/// One conversion candidate. Equality compares all ten fields, texts under canonical
/// equivalence.
struct Candidate {
  /// One word of a candidate as the engine reported it; equality compares all eleven fields, the
  /// text under canonical equivalence.
  struct Word {
    std::string text;
    /// Reading characters of this word; over a candidate's words they normally add up to its
    /// reading count, which the operations relying on it check.
    std::int64_t readingCount;
    bool startsWithParticle;
    bool endsWithParticle;
    bool startsWithNoun;
    bool startsWithPredicate;
    bool startsWithConjunctiveParticle;
    bool endsWithSentenceFinalParticle;
    bool isFunctionWord;
    bool isCommonNoun;
    bool endsWithSokuon;

    /// Every field, in order; none has a default, so no flag is left out by accident.
    Word(std::string text, std::int64_t readingCount, bool startsWithParticle,
         bool endsWithParticle, bool startsWithNoun, bool startsWithPredicate,
         bool startsWithConjunctiveParticle, bool endsWithSentenceFinalParticle,
         bool isFunctionWord, bool isCommonNoun, bool endsWithSokuon);

    bool operator==(const Word& other) const;
  };

  /// Reading and text lengths of a candidate's last word.
  struct TrailingWord {
    std::int64_t readingCount = 0;
    std::int64_t textCount = 0;

    bool operator==(const TrailingWord&) const = default;
  };

  /// The text offered and committed.
  std::string text{};
  /// Characters of the reading this candidate converts (it may cover only the reading's start).
  std::int64_t readingCount = 0;
  CandidateOrigin origin{};
  /// Higher is better.
  double score = 0.0;
  std::optional<TrailingWord> trailingWord{};
  /// The words in text order.
  std::vector<Word> words{};
  /// The candidates a composed candidate was made from.
  std::vector<Candidate> learnedParts{};
  bool isLearned = false;
  std::optional<std::string> reading{};
  std::optional<std::string> comment{};

  /// The origin is `engine`.
  bool isFromEngine() const { return origin.kind == CandidateOrigin::Kind::engine; }
  /// An `engine` or `emoji` origin, or a learned part of origin `engine`.
  bool isLearnable() const;
  /// The identifier of a `command` origin; none for any other origin.
  std::optional<std::string> commandID() const;
  /// The target kind of a `command` origin; none for any other origin.
  std::optional<LauncherCommand::Kind> commandKind() const;

  bool operator==(const Candidate& other) const;
};

/// "engine(id: 3)", "variant(katakana)", "command(id: "…", kind: openURL)", "combined".
std::ostream& operator<<(std::ostream& out, const CandidateOrigin& origin);
/// "Candidate(length: 2, readingCount: 4, origin: engine(id: 0))": lengths only, never the text.
std::ostream& operator<<(std::ostream& out, const Candidate& candidate);
/// "Word(length: 2, readingCount: 2)".
std::ostream& operator<<(std::ostream& out, const Candidate::Word& word);
std::ostream& operator<<(std::ostream& out, const Candidate::TrailingWord& word);

}  // namespace yorune
