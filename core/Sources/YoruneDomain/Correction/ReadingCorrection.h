#pragma once

// One proposed correction of a typed reading, as the key-typo and kana-edit searches produce it
// and the correction decision judges it.

#include <optional>
#include <ostream>
#include <string>

namespace yorune {

/// A key sequence and its reading with the model's score for it. `score` already has `cost`
/// subtracted; higher is better.
struct ReadingCorrection {
  /// The key sequence; for the unchanged reading, the typed keys.
  std::string keys = {};
  /// Its reading; the key-typo search stores it in katakana.
  std::string reading = {};
  double score = 0.0;
  /// The scaled edit cost; 0 for the unchanged reading.
  double cost = 0.0;
  /// How much more plausible the reading is than the typed one (0 until it is filled in).
  double plausibilityGain = 0.0;
  /// Found by editing the kana reading rather than the keys.
  bool isReadingEdit = false;
  /// A second score given without the surrounding text; none unless the caller sets it.
  std::optional<double> contextFreeScore = std::nullopt;

  /// True exactly when `cost` is 0.
  bool isUnchanged() const { return cost == 0.0; }
  /// The merit the decision compares: a quarter of the plausibility gain plus the raw model
  /// score, less three times the cost.
  double rank() const;
  /// A copy whose score (and context-free score, when present) is lowered by `cost` and whose
  /// cost is raised by it.
  ReadingCorrection adding(double cost) const;

  /// Every field; texts under canonical equivalence.
  bool operator==(const ReadingCorrection& other) const;
};

/// "ReadingCorrection(keysLength: K, readingLength: R, score: S)", lengths in characters; never
/// the texts.
std::string description(const ReadingCorrection& correction);
std::ostream& operator<<(std::ostream& out, const ReadingCorrection& correction);

}  // namespace yorune
