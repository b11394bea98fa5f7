/*
 * Covers the two steps that keep live conversion steady while the user types. display chooses
 * between the converted text and a version whose short last word stays as typed. stabilized joins
 * the words of an earlier settled candidate to those of a new one at a reading position where both
 * have a word boundary. When its conditions do not hold, stabilized returns the new candidate
 * unchanged.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/LiveConversionRule.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using test::candidate;
using test::word;

// The reading おいしいすし has six kana. The two lengths count the last word in the reading and in the
// text, so sushi(2, 2) marks すし and 寿司.
Candidate sushi(std::int64_t trailingReading, std::int64_t trailingText) {
  Candidate result = candidate("美味しい寿司", 6);
  result.trailingWord = Candidate::TrailingWord{trailingReading, trailingText};
  return result;
}

Candidate typedSushi() {
  Candidate result = candidate("美味しいすし", 6);
  result.trailingWord = Candidate::TrailingWord{2, 2};
  return result;
}

TEST(LiveConversionDisplay, ShowsAShortTrailingWordAsTyped) {
  struct Case {
    const char* name;
    Candidate candidate;
    const char* reading;
    LiveConversionRule::Progress progress;
    std::string expected;
  };
  // With sushi(2, 2) the last two characters of the text give way to the last two kana: 美味しい + すし.
  // That word starts at reading position 4, so a converted length of 5 reaches into it and the
  // conversion is shown. Lengths that cannot fit, 7 of 6 characters or -1, also give the whole
  // converted text.
  const Case cases[] = {
      {"a short reading", candidate("蚊", 1), "か", {}, "か"},
      {"a short reading partly converted", candidate("蚊", 1), "か", {.convertedLength = 1}, "蚊"},
      {"settled", sushi(2, 2), "おいしいすし", {.settled = true}, "美味しい寿司"},
      {"the trailing word as typed", sushi(2, 2), "おいしいすし", {}, "美味しいすし"},
      {"the trailing word converted already",
       sushi(2, 2),
       "おいしいすし",
       {.convertedLength = 5},
       "美味しい寿司"},
      {"a long trailing word", sushi(4, 2), "おいしいすし", {}, "美味しい寿司"},
      {"no trailing word", candidate("美味しい寿司", 6), "おいしいすし", {}, "美味しい寿司"},
      {"a trailing word spelt as typed", typedSushi(), "おいしいすし", {}, "美味しいすし"},
      {"a trailing word longer than the text", sushi(2, 7), "おいしいすし", {}, "美味しい寿司"},
      {"a negative trailing length", sushi(-1, 2), "おいしいすし", {}, "美味しい寿司"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LiveConversionRule().display(c.candidate, c.reading, c.progress), c.expected);
  }
}

TEST(LiveConversionStabilized, KeepsTheSettledTextUpToASharedBoundary) {
  const LiveConversionRule rule;
  const Candidate settled =
      candidate("今日は", 4, CandidateOrigin::engine(1), 0.0, {word("今日", 3), word("は", 1)});
  Candidate next =
      candidate("京はい", 5, CandidateOrigin::engine(2), 1.5, {word("京", 3), word("はい", 2)});
  next.isLearned = true;
  const std::optional<LiveConversionRule::Settled> pair =
      LiveConversionRule::Settled{settled, "きょうは"};

  // Settled words end at reading positions 3 and 4, new ones at 3 and 5. They share 3, so 今日 is
  // kept up to there and はい follows.
  const Candidate result = rule.stabilized(next, "きょうはい", pair);
  EXPECT_EQ(result.text, "今日はい");
  EXPECT_EQ(result.words, (std::vector<Candidate::Word>{word("今日", 3), word("はい", 2)}));
  // Copying next and replacing two fields proves that origin, score and the learned flag come from
  // the new candidate.
  Candidate expected = next;
  expected.text = result.text;
  expected.words = result.words;
  EXPECT_EQ(result, expected);

  EXPECT_EQ(rule.stabilized(next, "きょうはい", std::nullopt), next);
  EXPECT_EQ(rule.stabilized(next, "きょうは", pair), next);
  // The new reading must extend the settled one; きのうはい does not begin with きょうは.
  EXPECT_EQ(rule.stabilized(next, "きのうはい", pair), next);
  Candidate unspelt = next;
  // The remaining word covers 3 of the 5 kana, so the words no longer spell the reading.
  unspelt.words.pop_back();
  EXPECT_EQ(rule.stabilized(unspelt, "きょうはい", pair), unspelt);
  // No shared boundary beyond the start.
  Candidate apart =
      candidate("今日はい", 5, CandidateOrigin::engine(2), 0.0, {word("今", 2), word("日はい", 3)});
  // These words end at 2 and 5, the settled ones at 3 and 4.
  EXPECT_EQ(rule.stabilized(apart, "きょうはい", pair), apart);
}

}  // namespace
}  // namespace yorune
