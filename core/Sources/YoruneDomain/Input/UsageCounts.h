#pragma once

// Running totals of how the user commits, converts and takes corrections.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// One thing the user did that the counters count.
struct UsageEvent {
  enum class Kind {
    committed,
    conversionOpened,
    readingCorrected,
    readingCorrectionUndone,
    englishCorrected,
    englishCorrectionUndone,
  };

  Kind kind = Kind::conversionOpened;
  /// Of `committed`: the segments the user changed before committing.
  std::int64_t changedSegments = 0;
  /// Of `committed`: the text was converted.
  bool viaConversion = false;

  static UsageEvent committed(std::int64_t changedSegments, bool viaConversion) {
    return {Kind::committed, changedSegments, viaConversion};
  }
  static UsageEvent conversionOpened() { return {Kind::conversionOpened}; }
  static UsageEvent readingCorrected() { return {Kind::readingCorrected}; }
  static UsageEvent readingCorrectionUndone() { return {Kind::readingCorrectionUndone}; }
  static UsageEvent englishCorrected() { return {Kind::englishCorrected}; }
  static UsageEvent englishCorrectionUndone() { return {Kind::englishCorrectionUndone}; }

  bool operator==(const UsageEvent&) const = default;
};

constexpr std::array<std::string_view, 6> caseNames(UsageEvent::Kind) {
  return {"committed",        "conversionOpened",
          "readingCorrected", "readingCorrectionUndone",
          "englishCorrected", "englishCorrectionUndone"};
}

/// Nine counters. They saturate at the limits of a 64-bit integer instead of wrapping, so a stored
/// file holding any value keeps counting sensibly.
struct UsageCounts {
  std::int64_t commits = 0;
  std::int64_t commitsWithoutConversion = 0;
  std::int64_t conversionsOpened = 0;
  std::int64_t conversionsKeptFirst = 0;
  std::int64_t segmentsChanged = 0;
  std::int64_t readingCorrections = 0;
  std::int64_t readingCorrectionsUndone = 0;
  std::int64_t englishCorrections = 0;
  std::int64_t englishCorrectionsUndone = 0;

  /// Counts one event; a negative `changedSegments` is added as it is.
  void record(const UsageEvent& event);

  /// The share of commits that kept what was offered first (no conversion, or no segment
  /// changed); none before the first commit.
  std::optional<double> firstCandidateRate() const;

  /// Decoded whole: all nine keys are required, each a whole number within 64-bit range.
  static UsageCounts decode(const JSONValue& value);
  /// All nine keys, zeros included. A counter beyond the largest double below 2^63 is written as
  /// that double, so the file always reads back.
  JSONValue encode() const;

  bool operator==(const UsageCounts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const UsageEvent& event);
std::ostream& operator<<(std::ostream& out, const UsageCounts& counts);

}  // namespace yorune
