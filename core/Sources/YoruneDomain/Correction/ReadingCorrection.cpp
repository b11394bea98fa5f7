#include "YoruneDomain/Correction/ReadingCorrection.h"

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/NumberFormat.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

double ReadingCorrection::rank() const {
  // The order of operations is part of the value: the decision compares ranks for equality and
  // against fixed margins, so the sum is formed exactly this way.
  return (DefaultSettings::correctionPlausibilityWeight * plausibilityGain + (score + cost)) -
         DefaultSettings::correctionCostWeight * cost;
}

ReadingCorrection ReadingCorrection::adding(double extra) const {
  ReadingCorrection copy = *this;
  copy.score -= extra;
  copy.cost += extra;
  if (copy.contextFreeScore) *copy.contextFreeScore -= extra;
  return copy;
}

bool ReadingCorrection::operator==(const ReadingCorrection& other) const {
  return text::canonicallyEqual(keys, other.keys) &&
         text::canonicallyEqual(reading, other.reading) && score == other.score &&
         cost == other.cost && plausibilityGain == other.plausibilityGain &&
         isReadingEdit == other.isReadingEdit && contextFreeScore == other.contextFreeScore;
}

std::string description(const ReadingCorrection& correction) {
  return "ReadingCorrection(keysLength: " + std::to_string(text::characterCount(correction.keys)) +
         ", readingLength: " + std::to_string(text::characterCount(correction.reading)) +
         ", score: " + swiftDescription(correction.score) + ")";
}

std::ostream& operator<<(std::ostream& out, const ReadingCorrection& correction) {
  return out << description(correction);
}

}  // namespace yorune
