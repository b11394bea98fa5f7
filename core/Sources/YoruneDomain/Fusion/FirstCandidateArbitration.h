#pragma once

// Decides from two models' scores whether a challenger should replace the current first
// candidate.

#include "YoruneDomain/Settings/DefaultSettings.h"

namespace yorune::FirstCandidateArbitration {

/// The current first candidate and the challenger, each scored by the main and the other model.
struct Scores {
  double currentByMain = 0.0;
  double challengerByMain = 0.0;
  double currentByOther = 0.0;
  double challengerByOther = 0.0;

  bool operator==(const Scores&) const = default;
};

/// How the other model counts and by how much the challenger must lead.
struct Terms {
  double weight = DefaultSettings::fusionOtherModelWeight;
  double margin = DefaultSettings::fusionMargin;
};

/// True when the challenger's main score plus `weight` times its other score beats the current
/// candidate's by more than `margin` (a tie at the margin is not enough); false when either sum
/// is infinite or not a number.
bool prefersChallenger(const Scores& scores, Terms terms = {});

}  // namespace yorune::FirstCandidateArbitration
