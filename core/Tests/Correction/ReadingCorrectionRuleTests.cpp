/*
 * Checks when a corrected reading replaces the typed one, is merely suggested, or is dropped. A
 * test builds a list with an unchanged entry and changed rivals, then asks the rule to decide for
 * the typed reading. Entries are compared by score and by rank, which in these numbers is the
 * score minus twice the cost, so a costly change needs a larger score to win. The list holds
 * katakana readings and the typed one may be hiragana; the rule matches across the two scripts.
 * The last test covers the key variants made by dropping a repeated key.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/ReadingCorrectionRule.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

using Decision = ReadingCorrectionRule::Decision;

// The baseline of most lists here: zero score and zero cost give rank 0, so a rival's own score
// and rank are also its gains.
ReadingCorrection unchanged(double score = 0.0) {
  return {.keys = "kaki", .reading = "カキ", .score = score, .cost = 0.0};
}

ReadingCorrection changed(std::string keys, std::string reading, double score, double cost,
                          double gain = 0.0) {
  return {.keys = std::move(keys),
          .reading = std::move(reading),
          .score = score,
          .cost = cost,
          .plausibilityGain = gain};
}

// Drops the correction so that a test can compare the kind alone, with null still meaning no
// decision.
std::optional<Decision::Kind> kindOf(const std::optional<Decision>& decision) {
  if (!decision) return std::nullopt;
  return decision->kind;
}

TEST(CorrectionEnumerations, HaveTheirStoredNamesAndMargins) {
  EXPECT_EQ(parse<TypoCorrectionLevel>("conservative"), TypoCorrectionLevel::conservative);
  // Names are matched with their exact case.
  EXPECT_EQ(parse<TypoCorrectionLevel>("Standard"), std::nullopt);
  EXPECT_EQ(allCases<CorrectionSensitivity>().size(), 3u);
  EXPECT_EQ(name(CorrectionSensitivity::aggressive), "aggressive");
  // The first margin is the rank gain needed to apply, the second the one needed to suggest.
  EXPECT_EQ(margins(CorrectionSensitivity::cautious), (CorrectionMargins{6.5, 5.0}));
  EXPECT_EQ(margins(CorrectionSensitivity::standard), (CorrectionMargins{5.5, 4.0}));
  EXPECT_EQ(margins(CorrectionSensitivity::aggressive), (CorrectionMargins{4.5, 3.5}));
}

TEST(ReadingCorrectionRuleDecision, AppliesSuggestsOrLeavesAloneAtStandardSensitivity) {
  struct Case {
    double score;
    double cost;
    bool suggests;
    std::optional<Decision::Kind> expected;
  };
  // Rank is score - 2 × cost, so 12.0 at 2.5 gives 7 and passes the apply margin of 5.5, while 9.5
  // at 2.5 gives 4.5, between 4.0 and 5.5. The score rule looks at the score gain alone but needs
  // a low cost: a gain of 5.0 applies at cost 2.0 and does nothing at cost 2.5.
  const Case cases[] = {
      {5.0, 2.0, true, Decision::Kind::apply},    // score rule, rank 1
      {12.0, 2.5, true, Decision::Kind::apply},   // rank rule, rank 7
      {9.5, 2.5, true, Decision::Kind::suggest},  // rank 4.5
      {9.5, 2.5, false, std::nullopt},
      {2.5, 2.0, true, Decision::Kind::suggest},  // score gain 2.5, rank -1.5
      {5.0, 2.5, true, std::nullopt},             // rank 0
  };
  const ReadingCorrectionRule rule{TypoCorrectionLevel::standard, CorrectionSensitivity::standard,
                                   true};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " at " + std::to_string(c.cost));
    // The shared rule is const, so each case changes its own copy.
    ReadingCorrectionRule tried = rule;
    tried.suggests = c.suggests;
    const std::vector<ReadingCorrection> list{unchanged(),
                                              changed("kagi", "カギ", c.score, c.cost)};
    const auto decision = tried.decision(list, "かき");
    EXPECT_EQ(kindOf(decision), c.expected);
    if (decision) {
      EXPECT_EQ(decision->correction, list[1]);
    }
    // The shortcut returns a value for an applied correction and null for a suggested one.
    EXPECT_EQ(tried.correction(list, "かき").has_value(), c.expected == Decision::Kind::apply);
  }
}

TEST(ReadingCorrectionRuleDecision, SensitivityMovesEveryMargin) {
  struct Case {
    CorrectionSensitivity sensitivity;
    double applyScore;    // the least score gain the score rule applies at
    double suggestScore;  // and suggests at
    double sameSoundGain;
  };
  // At cost 1.0 the ranks stay below the suggest margins (standard: 3.0 - 2 = 1, under 4.0), so
  // these limits belong to the score rule and not to the rank rule. Each step in sensitivity moves
  // them by one.
  const Case cases[] = {
      {CorrectionSensitivity::cautious, 4.0, 3.0, 7.0},
      {CorrectionSensitivity::standard, 3.0, 2.0, 6.0},
      {CorrectionSensitivity::aggressive, 2.0, 1.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(name(c.sensitivity)));
    const ReadingCorrectionRule rule{TypoCorrectionLevel::standard, c.sensitivity, true};
    const auto decide = [&](ReadingCorrection correction) {
      const std::vector<ReadingCorrection> list{unchanged(), std::move(correction)};
      return kindOf(rule.decision(list, "カキ"));
    };
    EXPECT_EQ(decide(changed("kagi", "カギ", c.applyScore, 1.0)), Decision::Kind::apply);
    // A quarter below a limit falls to the weaker outcome: at standard, 2.75 still suggests and
    // 1.75 gives nothing.
    EXPECT_EQ(decide(changed("kagi", "カギ", c.applyScore - 0.25, 1.0)), Decision::Kind::suggest);
    EXPECT_EQ(decide(changed("kagi", "カギ", c.suggestScore, 1.0)), Decision::Kind::suggest);
    EXPECT_EQ(decide(changed("kagi", "カギ", c.suggestScore - 0.25, 1.0)), std::nullopt);
    // The same sound (かう against かお is not; こう against こお is).
    const std::vector<ReadingCorrection> sameSound{
        {.keys = "kou", .reading = "コウ", .cost = 0.0},
        changed("koo", "コオ", -1.0, 1.0, c.sameSoundGain)};
    // Score -1.0 at cost 1.0 gives rank -3, so neither the score nor the rank rule can fire. The
    // plausibility gain alone carries this suggestion, and it does so just for readings that sound
    // the same.
    EXPECT_EQ(kindOf(rule.decision(sameSound, "こう")), Decision::Kind::suggest);
    std::vector<ReadingCorrection> less = sameSound;
    less[1].plausibilityGain -= 0.25;
    EXPECT_EQ(kindOf(rule.decision(less, "こう")), std::nullopt);
    const std::vector<ReadingCorrection> otherSound{
        {.keys = "kau", .reading = "カウ", .cost = 0.0},
        changed("kao", "カオ", -1.0, 1.0, c.sameSoundGain)};
    EXPECT_EQ(kindOf(rule.decision(otherSound, "かう")), std::nullopt);
  }
}

TEST(ReadingCorrectionRuleDecision, LeavesTheInputAloneWhenInDoubt) {
  const ReadingCorrectionRule standard{TypoCorrectionLevel::standard,
                                       CorrectionSensitivity::standard, true};
  // A gain of 30 would apply at standard level, so a null below comes from the level or the
  // reading and not from a weak rival.
  const std::vector<ReadingCorrection> strong{unchanged(), changed("kagi", "カギ", 30.0, 1.0)};
  for (const TypoCorrectionLevel level :
       {TypoCorrectionLevel::off, TypoCorrectionLevel::conservative}) {
    ReadingCorrectionRule rule = standard;
    rule.level = level;
    EXPECT_EQ(rule.decision(strong, "かき"), std::nullopt);
  }
  EXPECT_EQ(standard.decision({}, "かき"), std::nullopt);
  const std::vector<ReadingCorrection> alone{unchanged()};
  EXPECT_EQ(standard.decision(alone, "かき"), std::nullopt);
  // The unchanged correction is for another reading.
  EXPECT_EQ(standard.decision(strong, "かく"), std::nullopt);
  // A correction whose reading is the typed one is no change, whatever its cost.
  const std::vector<ReadingCorrection> same{unchanged(), changed("kakii", "カキ", 30.0, 1.0)};
  EXPECT_EQ(standard.decision(same, "かき"), std::nullopt);
}

TEST(ReadingCorrectionRuleDecision, TakesTheFirstOfEqualMeritAndTheLowestRankAsBaseline) {
  const ReadingCorrectionRule rule{TypoCorrectionLevel::standard, CorrectionSensitivity::standard,
                                   true};
  const std::vector<ReadingCorrection> tie{unchanged(), changed("kagi", "カギ", 5.0, 2.0),
                                           changed("kaku", "カク", 5.0, 2.0)};
  // Both rivals have score 5 and rank 1, so list order decides.
  EXPECT_EQ(rule.decision(tie, "かき")->correction.keys, "kagi");
  // Without an unchanged correction the lowest rank (kako, rank -6) is the baseline; kagi beats
  // it by a score gain of 3 and cannot lose to itself.
  const std::vector<ReadingCorrection> noBaseline{changed("kagi", "カギ", 1.0, 2.0),
                                                  changed("kako", "カコ", -2.0, 2.0)};
  const auto decision = rule.decision(noBaseline, "かき");
  ASSERT_TRUE(decision);
  // Kagi has rank 1 - 4 = -3, a rank gain of 3 that misses the suggest margin of 4.0. Its score
  // gain of 1 - (-2) = 3 meets the score rule's limit of 3.0 at cost 2.0, hence apply.
  EXPECT_EQ(*decision, Decision::apply(noBaseline[0]));
  const std::vector<ReadingCorrection> single{changed("kagi", "カギ", 1.0, 2.0)};
  // A lone entry is its own baseline and gains nothing.
  EXPECT_EQ(rule.decision(single, "かき"), std::nullopt);
}

TEST(ReadingCorrectionRuleDecision, FallsBackToTheContextFreeScoresButOnlySuggests) {
  const ReadingCorrectionRule rule{TypoCorrectionLevel::standard, CorrectionSensitivity::standard,
                                   true};
  ReadingCorrection typed = unchanged();
  typed.contextFreeScore = 0.0;
  // In context the gain is 0.5 and the rank -3.5, too little for any rule. Context-free, the rank
  // is 20 - 4 = 16, far past the apply margin of 5.5, yet the outcome is capped at a suggestion.
  ReadingCorrection weak = changed("kagi", "カギ", 0.5, 2.0);
  weak.contextFreeScore = 20.0;
  const std::vector<ReadingCorrection> list{typed, weak};
  EXPECT_EQ(rule.decision(list, "かき"), Decision::suggest(weak));
  EXPECT_EQ(rule.correction(list, "かき"), std::nullopt);
  // Without a context-free score for the unchanged reading there is no pair to compare.
  const std::vector<ReadingCorrection> unpaired{unchanged(), weak};
  EXPECT_EQ(rule.decision(unpaired, "かき"), std::nullopt);
  ReadingCorrectionRule silent = rule;
  silent.suggests = false;
  EXPECT_EQ(silent.decision(list, "かき"), std::nullopt);
}

TEST(ReadingCorrectionRuleRepeatedKeys, RemovesOneRepeatedKeyAtTheEndOfItsRun) {
  struct Case {
    const char* keys;
    std::vector<std::string> expected;
  };
  // A doubled vowel can lose a key, but a doubled consonant is ordinary romaji, so "kk" stays and
  // "kkk" becomes "kk". One key goes per variant: "baaad" gives "baad", not "bad". Runs of "n" and
  // capitals give nothing. In "aaiiuu" the first two runs each give a variant and the third gives
  // none.
  const Case cases[] = {
      {"a", {}},
      {"aa", {"a"}},
      {"nnna", {}},
      {"kkk", {"kk"}},
      {"kk", {}},
      {"aaiiuu", {"aiiuu", "aaiuu"}},
      {"kaasan", {"kasan"}},
      {"baaad", {"baad"}},
      {"kkkatta", {"kkatta"}},
      {"konnnichiha", {}},
      {"AA", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(ReadingCorrectionRule::repeatedKeyVariants(c.keys), c.expected);
  }
}

}  // namespace
}  // namespace yorune
