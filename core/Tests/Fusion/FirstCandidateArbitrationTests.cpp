/*
 * Tests the rule that lets a challenger replace the current first candidate: its score plus the
 * weighted score from the other model must lead by more than the margin.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "YoruneDomain/Fusion/FirstCandidateArbitration.h"

namespace yorune {
namespace {

using FirstCandidateArbitration::Scores;

TEST(FirstCandidateArbitrationTest, TheChallengerMustLeadByMoreThanTheMargin) {
  // A lead equal to the margin is not enough. An infinite or NaN score keeps the current
  // candidate, even where it would favour the challenger.
  constexpr double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    Scores scores;
    double margin;
    bool expected;
  };
  // Challenger -7 + 0.5 × -9 = -11.5 against current -10 + 0.5 × -8 = -14: a lead of 2.5.
  const Case cases[] = {
      {{-10, -7, -8, -9}, 2.0, true},
      {{-10, -7, -8, -9}, 2.5, false},
      {{-10, -7, -8, -9}, 2.4, true},
      {{-10, -7, -infinity, -9}, 2.0, false},
      {{-10, infinity, -8, -9}, 2.0, false},
      {{-10, -7, -8, std::nan("")}, 2.0, false},
      {{0, 0, 0, 0}, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.margin);
    EXPECT_EQ(
        FirstCandidateArbitration::prefersChallenger(c.scores, {.weight = 0.5, .margin = c.margin}),
        c.expected);
  }
  // The defaults are the other model's weight 0.5 and the margin 2.0.
  EXPECT_TRUE(FirstCandidateArbitration::prefersChallenger({-10, -7, -8, -9}));
}

}  // namespace
}  // namespace yorune
