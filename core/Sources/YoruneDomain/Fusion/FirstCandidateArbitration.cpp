/*
 * Compares two weighted sums: with weight 0.5, scores of -3 and -2 add up to -4.
 */
#include "YoruneDomain/Fusion/FirstCandidateArbitration.h"

#include <cmath>

namespace yorune {

bool FirstCandidateArbitration::prefersChallenger(const Scores& scores, Terms terms) {
  const double challenger = scores.challengerByMain + terms.weight * scores.challengerByOther;
  const double current = scores.currentByMain + terms.weight * scores.currentByOther;
  // Two infinite sums would subtract to NaN, and a single one would make the margin meaningless.
  if (!std::isfinite(challenger) || !std::isfinite(current)) return false;
  return challenger - current > terms.margin;
}

}  // namespace yorune
