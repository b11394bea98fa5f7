/*
 * Covers building whole-sentence candidates by replacing one segment's first candidate with a
 * lower-ranked one, and merging two candidate lists. Sentences come out by rank first and by
 * confidence gap second, without repeating a text. A shared three-segment lattice supplies the
 * input, and tests alter copies of it to reach composed entries, missing candidates and rows that
 * are too short. Expected values are checked by text, and by the learned parts that record which
 * entries a sentence was made from.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Lattice/SegmentSubstitution.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using Segment = SegmentLattice::Segment;
using test::candidate;
using test::texts;

Segment segment(std::vector<Candidate> candidates, double gap, std::int64_t readingLength) {
  Segment result;
  result.candidates = std::move(candidates);
  result.confidenceGap = gap;
  result.readingLength = readingLength;
  return result;
}

// The gaps 4, 1 and 1 make the last two segments the least confident, with a tie between them.
// Each candidate has its own engine index, so tests can tell two entries with the same text apart,
// such as the two 晴れ.
SegmentLattice weather() {
  return SegmentLattice{{segment({candidate("今日", 3, CandidateOrigin::engine(1)),
                                  candidate("京", 3, CandidateOrigin::engine(2)),
                                  candidate("強", 3, CandidateOrigin::engine(3))},
                                 4.0, 3),
                         segment({candidate("は", 1, CandidateOrigin::engine(4)),
                                  candidate("葉", 1, CandidateOrigin::engine(5))},
                                 1.0, 1),
                         segment({candidate("晴れ", 2, CandidateOrigin::engine(6)),
                                  candidate("腫れ", 2, CandidateOrigin::engine(7)),
                                  candidate("晴れ", 2, CandidateOrigin::engine(8))},
                                 1.0, 2)},
                        0};
}

TEST(SegmentSubstitutionSentences, RankBeforeSegmentAndLeastConfidentFirst) {
  // At rank 1 the segments with gap 1 go first in row order, giving 葉 and then 腫れ, and the segment
  // with gap 4 follows with 京. At rank 2 the middle segment has run out, so only 強 adds a
  // sentence.
  const std::vector<Candidate> sentences = SegmentSubstitution::sentences(weather(), 2);
  // The third 晴れ reproduces the current text and is skipped.
  EXPECT_EQ(texts(sentences),
            (std::vector<std::string>{"今日葉晴れ", "今日は腫れ", "京は晴れ", "強は晴れ"}));
  for (const Candidate& sentence : sentences) {
    EXPECT_EQ(sentence.origin, CandidateOrigin::combined());
    // The reading counts of the three segments are summed: 3 + 1 + 2.
    EXPECT_EQ(sentence.readingCount, 6);
    EXPECT_EQ(sentence.score, 0.0);
    EXPECT_TRUE(sentence.words.empty());
  }
  EXPECT_EQ(sentences[0].learnedParts,
            (std::vector<Candidate>{candidate("今日", 3, CandidateOrigin::engine(1)),
                                    candidate("葉", 1, CandidateOrigin::engine(5)),
                                    candidate("晴れ", 2, CandidateOrigin::engine(6))}));
  // The second argument is the highest rank used, so a limit of 1 drops 強.
  EXPECT_EQ(texts(SegmentSubstitution::sentences(weather(), 1)),
            (std::vector<std::string>{"今日葉晴れ", "今日は腫れ", "京は晴れ"}));
}

TEST(SegmentSubstitutionSentences, CarriesTheLearnedPartsOfComposedEntries) {
  SegmentLattice lattice = weather();
  Candidate composed = candidate("今日", 3, CandidateOrigin::combined());
  // A composed entry passes on its own parts in place of itself, while the symbol entries set
  // below contribute none. The first sentence therefore learns from 今, 日 and 葉 only.
  composed.learnedParts = {candidate("今", 1, CandidateOrigin::engine(9)),
                           candidate("日", 2, CandidateOrigin::engine(10))};
  lattice.segments[0].candidates[0] = composed;
  lattice.segments[2].candidates = {candidate("晴れ", 2, CandidateOrigin::symbol()),
                                    candidate("腫れ", 2, CandidateOrigin::symbol())};
  const std::vector<Candidate> sentences = SegmentSubstitution::sentences(lattice, 1);
  ASSERT_FALSE(sentences.empty());
  EXPECT_EQ(sentences[0].learnedParts,
            (std::vector<Candidate>{composed.learnedParts[0], composed.learnedParts[1],
                                    candidate("葉", 1, CandidateOrigin::engine(5))}));
}

TEST(SegmentSubstitutionSentences, NeedsTwoSegmentsAndARank) {
  SegmentLattice one = weather();
  // The remaining segment still has three candidates, so the empty result comes from the row
  // having a single segment.
  one.segments.resize(1);
  EXPECT_TRUE(SegmentSubstitution::sentences(one, 3).empty());
  EXPECT_TRUE(SegmentSubstitution::sentences(weather(), 0).empty());
  // The longest list has three candidates, so ranks above 2 have nothing to offer and a huge limit
  // gives the same sentences.
  EXPECT_EQ(SegmentSubstitution::sentences(weather(), std::numeric_limits<std::int64_t>::max()),
            SegmentSubstitution::sentences(weather(), 2));
  // A segment without candidates adds nothing to any sentence.
  SegmentLattice gap = weather();
  gap.segments[1].candidates.clear();
  EXPECT_EQ(texts(SegmentSubstitution::sentences(gap, 1)),
            (std::vector<std::string>{"今日腫れ", "京晴れ"}));
}

TEST(SegmentSubstitutionInterleave, AlternatesAndKeepsFirstTexts) {
  const std::vector<Candidate> primary = {candidate("a", 1), candidate("b", 1), candidate("c", 1)};
  const std::vector<Candidate> secondary = {candidate("x", 1), candidate("b", 1)};
  // Turns alternate starting with the primary list. The second b is skipped as a repeated text,
  // and c follows once the secondary list is used up.
  EXPECT_EQ(texts(SegmentSubstitution::interleave(primary, secondary)),
            (std::vector<std::string>{"a", "x", "b", "c"}));
  const std::vector<Candidate> longer = {candidate("x", 1), candidate("y", 1), candidate("z", 1),
                                         candidate("a", 1)};
  // When the secondary list is longer, its tail follows, here z, and its a is dropped because the
  // primary list already gave that text.
  EXPECT_EQ(texts(SegmentSubstitution::interleave(primary, longer)),
            (std::vector<std::string>{"a", "x", "b", "y", "c", "z"}));
  EXPECT_EQ(texts(SegmentSubstitution::interleave({}, secondary)),
            (std::vector<std::string>{"x", "b"}));
  EXPECT_EQ(texts(SegmentSubstitution::interleave(primary, {})),
            (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace yorune
