#pragma once

// The apply-or-suggest decision over the scored corrections of a typed reading.

#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "YoruneDomain/Correction/ReadingCorrection.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// How much typo correction the user wants.
enum class TypoCorrectionLevel { off, conservative, standard };

constexpr std::array<std::string_view, 3> caseNames(TypoCorrectionLevel) {
  return {"off", "conservative", "standard"};
}

/// How large a margin a correction must win by.
enum class CorrectionSensitivity { cautious, standard, aggressive };

constexpr std::array<std::string_view, 3> caseNames(CorrectionSensitivity) {
  return {"cautious", "standard", "aggressive"};
}

/// The rank margins a correction must clear to be applied and to be suggested.
struct CorrectionMargins {
  double apply = 0.0;
  double suggest = 0.0;

  bool operator==(const CorrectionMargins&) const = default;
};

/// (6.5, 5.0) when cautious, (5.5, 4.0) at standard, (4.5, 3.5) when aggressive.
CorrectionMargins margins(CorrectionSensitivity sensitivity);

/// The user's three options for the decision.
struct ReadingCorrectionRule {
  /// Replace the typed reading, or only offer the correction.
  struct Decision {
    enum class Kind { apply, suggest };

    Kind kind = Kind::apply;
    ReadingCorrection correction;

    static Decision apply(ReadingCorrection correction) {
      return {Kind::apply, std::move(correction)};
    }
    static Decision suggest(ReadingCorrection correction) {
      return {Kind::suggest, std::move(correction)};
    }

    bool operator==(const Decision&) const = default;
  };

  TypoCorrectionLevel level = TypoCorrectionLevel::standard;
  CorrectionSensitivity sensitivity = CorrectionSensitivity::standard;
  bool suggests = true;

  /// What to do with the corrections of the typed `reading` (hiragana or katakana): apply or
  /// suggest the changed correction of greatest merit over the baseline (the first unchanged
  /// correction, or the lowest-ranked one when none is unchanged), the first of equal merit.
  /// None below the standard level, for an empty list, when the unchanged correction is for
  /// another reading, or when nothing clears a margin; a decision from the context-free scores
  /// alone only ever suggests.
  std::optional<Decision> decision(std::span<const ReadingCorrection> among,
                                   std::string_view reading) const;
  /// The correction of the decision when it applies; none otherwise.
  std::optional<ReadingCorrection> correction(std::span<const ReadingCorrection> among,
                                              std::string_view reading) const;

  /// At most two key strings with one repeated key removed, in position order: a doubled vowel,
  /// or any other key but "n" at least tripled, removed at the end of its run.
  static std::vector<std::string> repeatedKeyVariants(std::string_view of);

  bool operator==(const ReadingCorrectionRule&) const = default;

 private:
  std::optional<Decision> contextFreeDecision(std::span<const ReadingCorrection> among,
                                              std::string_view reading) const;
};

std::ostream& operator<<(std::ostream& out, const ReadingCorrectionRule::Decision& decision);

}  // namespace yorune
