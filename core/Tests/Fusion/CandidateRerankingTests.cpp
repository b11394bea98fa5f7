/*
 * Checks the reordering of candidates by an outside score. The first candidate stays in place. The
 * rerankable ones after it and the new additions form a pool, each pool text is scored once, and
 * the best go back into the slots the pool came from, while other candidates keep their order
 * around them. Pool members left without a slot follow the last one, and broken spellings after
 * the first place are dropped.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Fusion/CandidateReranking.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using test::candidate;
using test::texts;
using Texts = std::vector<std::string>;

// The count 2 equals the reading length that rerank passes on, so these candidates convert the
// whole reading.
Candidate engine(const char* text) { return candidate(text, 2, CandidateOrigin::engine(0)); }

// Scorer that answers from a map, has no score for texts outside it, and counts how often each
// text is asked about.
struct ScoreTable {
  std::map<std::string, double> scores;
  std::map<std::string, int> asked;

  std::optional<double> operator()(std::string_view text) {
    ++asked[std::string(text)];
    const auto found = scores.find(std::string(text));
    if (found == scores.end()) return std::nullopt;
    return found->second;
  }
};

// The table comes in by reference so that the caller can read its counts afterwards.
std::vector<Candidate> rerank(const std::vector<Candidate>& list,
                              const std::vector<Candidate>& adding, ScoreTable& table) {
  return CandidateReranking::reranked(list, adding, 2, table);
}

TEST(CandidateRerankingTest, MovesOnlyTheRerankableCandidatesAfterTheFirst) {
  const std::vector<Candidate> list = {engine("あ"), engine("い"),
                                       candidate("う", 2, CandidateOrigin::symbol()), engine("え")};
  // う is a symbol and holds index 2, so the slots are 1 and 3. With お added, the scores rank え 3,
  // お 2, い 1: the first two take the slots and い follows.
  ScoreTable table{{{"い", 1.0}, {"え", 3.0}, {"お", 2.0}, {"か", 5.0}}, {}};
  EXPECT_EQ(texts(rerank(list, {}, table)), (Texts{"あ", "え", "う", "い"}));
  EXPECT_EQ(texts(rerank(list, {engine("お")}, table)), (Texts{"あ", "え", "う", "お", "い"}));
  // Without slots the additions go to index 1.
  const std::vector<Candidate> fixed = {engine("あ"),
                                        candidate("う", 2, CandidateOrigin::symbol())};
  EXPECT_EQ(texts(rerank(fixed, {engine("お"), engine("か")}, table)),
            (Texts{"あ", "か", "お", "う"}));
  // An empty list stays empty: additions need a first candidate to stand behind.
  EXPECT_TRUE(rerank({}, {engine("お")}, table).empty());
}

TEST(CandidateRerankingTest, UnscoredTextsAndTiesKeepPoolOrder) {
  const std::vector<Candidate> list = {engine("あ"), engine("い"), engine("う"), engine("え"),
                                       engine("お")};
  // う has no score and goes after the scored ones; い and え tie at 1.0 and keep their order.
  ScoreTable table{{{"い", 1.0}, {"え", 1.0}, {"お", 4.0}}, {}};
  EXPECT_EQ(texts(rerank(list, {}, table)), (Texts{"あ", "お", "い", "え", "う"}));
}

TEST(CandidateRerankingTest, ChoosesThePoolOnce) {
  const std::vector<Candidate> list = {
      engine("あ"),
      engine("い"),
      candidate("う", 2, CandidateOrigin::symbol()),
      engine("い"),                                    // repeats an earlier text
      candidate("え", 1, CandidateOrigin::engine(0)),  // converts only part of the reading
      engine("カぁ"),                                  // broken
      candidate("お", 2, CandidateOrigin::sentencePart()),
  };
  // Only か enters the pool from here, and once although it is given twice. あ and う repeat texts of
  // the list, even though the list's う is itself not rerankable, and き has an origin that does not
  // qualify.
  const std::vector<Candidate> adding = {engine("あ"), engine("う"), engine("か"), engine("か"),
                                         candidate("き", 2, CandidateOrigin::userDictionary())};
  EXPECT_EQ(CandidateReranking::textsToScore(list, adding, 2), (Texts{"い", "お", "か"}));
  // え has the best score in the table, but its candidate covers one of two characters, so it is
  // neither asked about nor moved.
  ScoreTable table{{{"い", 1.0}, {"お", 2.0}, {"か", 3.0}, {"え", 9.0}}, {}};
  EXPECT_EQ(texts(rerank(list, adding, table)), (Texts{"あ", "か", "う", "い", "え", "お", "い"}));
  // Each pool text is asked about once, nothing else is.
  EXPECT_EQ(table.asked, (std::map<std::string, int>{{"い", 1}, {"お", 1}, {"か", 1}}));
}

TEST(CandidateRerankingTest, AChangingScoreLosesAndRepeatsNothing) {
  std::vector<Candidate> list = {engine("あ")};
  const char* more[] = {"い", "う", "え", "お", "か", "き", "く", "け", "こ"};
  for (const char* text : more) list.push_back(engine(text));
  const std::vector<Candidate> adding = {engine("さ"), engine("し"), engine("す")};
  // Every answer differs from the one before, and every other call has none.
  int calls = 0;
  const auto fickle = [&](std::string_view) -> std::optional<double> {
    ++calls;
    if (calls % 2 == 0) return std::nullopt;
    return static_cast<double>((calls * 7) % 5);
  };
  // The pool holds 9 texts from the list and 3 additions, so exactly 12 calls mean that each score
  // is read once and kept. Asking again while sorting would give contradictory comparisons.
  const std::vector<Candidate> result = CandidateReranking::reranked(list, adding, 2, fickle);
  Texts expected = texts(list);
  expected.insert(expected.end(), {"さ", "し", "す"});
  Texts got = texts(result);
  EXPECT_EQ(got.front(), "あ");
  // The order depends on the odd scores, so both sides are sorted and only the contents compared:
  // a lost or repeated candidate shows up.
  std::sort(expected.begin(), expected.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(calls, 12);
}

TEST(CandidateRerankingTest, RerankableNeedsTheWholeReadingAnEngineOriginAndASoundSpelling) {
  struct Case {
    Candidate candidate;
    bool rerankable;
  };
  // Each failing row breaks one condition: the reading is covered only in part, the origin does
  // not qualify, or a small katakana follows a hiragana.
  const Case cases[] = {
      {candidate("会議", 3, CandidateOrigin::engine(1)), true},
      {candidate("会議", 3, CandidateOrigin::sentencePart()), true},
      {candidate("会議", 3, CandidateOrigin::combined()), true},
      {candidate("会議", 2, CandidateOrigin::engine(1)), false},
      {candidate("会議", 3, CandidateOrigin::userDictionary()), false},
      {candidate("会議", 3, CandidateOrigin::emoji()), false},
      {candidate("かィ", 3, CandidateOrigin::engine(1)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.candidate);
    EXPECT_EQ(CandidateReranking::isRerankable(c.candidate, 3), c.rerankable);
  }
}

TEST(CandidateRerankingTest, DropsBrokenSpellingsLast) {
  // The broken first candidate survives because the first place is never touched. The broken last
  // one goes, although it covers only part of the reading and would not be scored.
  const std::vector<Candidate> list = {engine("カぁ"), engine("い"),
                                       candidate("かィ", 1, CandidateOrigin::engine(0))};
  ScoreTable table{{{"い", 1.0}}, {}};
  EXPECT_EQ(texts(rerank(list, {}, table)), (Texts{"カぁ", "い"}));
}

}  // namespace
}  // namespace yorune
