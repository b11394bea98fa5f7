/*
 * Exercises the state changes of a segment lattice: which candidate or variant a segment has
 * chosen, which segment has the focus, and how both are read back. Small builders make lattices
 * with predictable texts; a test then applies one operation and checks the chosen entry, the
 * focused index and, for selections, whether the segment became decided. Operations on a choice
 * act on the focused segment, so a focus outside the row turns them into no-ops. Extreme 64-bit
 * steps appear throughout to show that positions are computed without overflow.
 */
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Lattice/SegmentLattice.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using Segment = SegmentLattice::Segment;
using Choice = Segment::Choice;

// Candidates are named c0, c1 and so on, variants v0, v1 and so on, so a lattice's text tells
// which entry was chosen. The choice is stored unchecked, which lets tests build segments whose
// choice points at nothing.
Segment segment(int candidates, int variants = 0, Choice choice = Choice::candidate(0)) {
  Segment result;
  for (int i = 0; i < candidates; ++i) {
    result.candidates.push_back(test::candidate("c" + std::to_string(i), 1));
  }
  for (int i = 0; i < variants; ++i) {
    result.variants.push_back(test::candidate("v" + std::to_string(i), 1,
                                              CandidateOrigin::variant(ScriptVariant::katakana)));
  }
  result.choice = choice;
  return result;
}

// The only segment sits at index 0 with the focus on it, so selection operations reach it without
// moving the focus first.
SegmentLattice single(Segment only) { return SegmentLattice{{std::move(only)}, 0}; }

TEST(SegmentLatticeSelection, MovesThroughCandidatesAndVariants) {
  struct Case {
    int candidates;
    int variants;
    Choice from;
    std::int64_t by;
    bool entersVariants;
    Choice expected;
  };
  // Variants lie before the candidates, counting backwards: variant(0) is position -1 and
  // variant(2) is -3. From variant(2), a step of 1 gives -2, which is variant(1); from variant(0),
  // a step of 2 gives candidate(1). Running past the last candidate lands on the first and is not
  // a modulo: 2 plus 5 of 4 gives 0, not 3. Running past the far end of the variants stops at the
  // last one, and without entersVariants the lower bound is candidate(0).
  const Case cases[] = {
      {4, 0, Choice::candidate(3), 1, false, Choice::candidate(0)},
      {4, 0, Choice::candidate(2), 5, false, Choice::candidate(0)},
      {4, 2, Choice::candidate(0), -1, true, Choice::variant(0)},
      {4, 2, Choice::candidate(0), -10, true, Choice::variant(1)},
      {4, 0, Choice::candidate(0), -1, true, Choice::candidate(0)},
      {4, 2, Choice::candidate(0), -1, false, Choice::candidate(0)},
      {4, 3, Choice::variant(2), 1, true, Choice::variant(1)},
      {4, 3, Choice::variant(2), 1, false, Choice::candidate(0)},
      {4, 3, Choice::variant(0), 2, true, Choice::candidate(1)},
      {4, 0, Choice::candidate(1), std::numeric_limits<std::int64_t>::max(), false,
       Choice::candidate(0)},
      {4, 2, Choice::candidate(1), std::numeric_limits<std::int64_t>::min(), true,
       Choice::variant(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " by " << c.by);
    SegmentLattice lattice = single(segment(c.candidates, c.variants, c.from));
    lattice.moveSelection({.by = c.by, .entersVariants = c.entersVariants});
    EXPECT_EQ(lattice.segments[0].choice, c.expected);
    // Even a move that ends on the entry it started from, such as -1 from candidate(0) with no
    // variants, counts as a decision.
    EXPECT_TRUE(lattice.segments[0].isDecided);
  }
}

TEST(SegmentLatticeSelection, AMoveByZeroOrWithoutCandidatesChangesNothing) {
  SegmentLattice lattice = single(segment(3, 0, Choice::candidate(2)));
  lattice.moveSelection({.by = 0});
  EXPECT_EQ(lattice.segments[0].choice, Choice::candidate(2));
  EXPECT_FALSE(lattice.segments[0].isDecided);

  // Two variants are present, so this shows that the missing candidates alone block the moves,
  // even one that asks to enter the variants.
  SegmentLattice empty = single(segment(0, 2));
  empty.moveSelection({.by = -1, .entersVariants = true});
  empty.selectCandidate(0);
  empty.moveToPage({.by = 1, .perPage = 9});
  EXPECT_EQ(empty, single(segment(0, 2)));
}

TEST(SegmentLatticePaging, SelectsTheFirstCandidateOfAPage) {
  struct Case {
    Choice from;
    std::int64_t by;
    std::int64_t perPage;
    Choice expected;
  };
  // With 23 candidates and 9 per page, the pages start at 0, 9 and 18. Page steps wrap with a
  // modulo: 7 pages on from the first is page 7 mod 3 = 1, hence candidate 9. The most negative
  // step also leaves 1 after a non-negative modulo by 3. A chosen variant counts as being on the
  // first page, so one page on from it is candidate 9.
  const Case cases[] = {
      {Choice::candidate(20), 1, 9, Choice::candidate(0)},
      {Choice::candidate(20), -1, 9, Choice::candidate(9)},
      {Choice::candidate(13), 0, 9, Choice::candidate(9)},
      {Choice::variant(1), 1, 9, Choice::candidate(9)},
      {Choice::candidate(0), 7, 9, Choice::candidate(9)},
      {Choice::candidate(0), std::numeric_limits<std::int64_t>::min(), 9, Choice::candidate(9)},
      // A page larger than the list holds every candidate: one page, whatever its size.
      {Choice::candidate(20), 1, std::numeric_limits<std::int64_t>::max(), Choice::candidate(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " by " << c.by);
    SegmentLattice lattice = single(segment(23, 2, c.from));
    lattice.moveToPage({.by = c.by, .perPage = c.perPage});
    EXPECT_EQ(lattice.segments[0].choice, c.expected);
    // This includes the step of 0, which still jumps to the start of the current page and decides
    // the segment, unlike a selection move by 0.
    EXPECT_TRUE(lattice.segments[0].isDecided);
  }
  SegmentLattice lattice = single(segment(23, 0, Choice::candidate(20)));
  // A page size of 0 defines no pages, so the whole lattice must stay equal, including the
  // undecided flag.
  lattice.moveToPage({.by = 1, .perPage = 0});
  EXPECT_EQ(lattice, single(segment(23, 0, Choice::candidate(20))));
}

TEST(SegmentLatticePaging, SelectsByNumberOnTheCurrentPage) {
  struct Case {
    int candidates;
    Choice from;
    std::int64_t number;
    std::int64_t perPage;
    bool selects;
    Choice expected;
  };
  // Numbers count from 1 on the page holding the current choice: from candidate 10 the page starts
  // at 9, so number 3 is 9 + 3 - 1 = 11. With 11 candidates that index does not exist and nothing
  // is selected. A number may exceed the page size: 12 from the first page reaches candidate 11.
  const Case cases[] = {
      {23, Choice::candidate(10), 3, 9, true, Choice::candidate(11)},
      {11, Choice::candidate(10), 3, 9, false, Choice::candidate(10)},
      {23, Choice::candidate(2), 12, 9, true, Choice::candidate(11)},
      {23, Choice::variant(0), 1, 9, true, Choice::candidate(0)},
      // Below 1 names nothing on the page: not the last candidate of the previous page, and a
      // page size of 0 divides nothing.
      {23, Choice::candidate(10), 0, 9, false, Choice::candidate(10)},
      {23, Choice::candidate(10), -3, 9, false, Choice::candidate(10)},
      {23, Choice::candidate(10), 1, 0, false, Choice::candidate(10)},
      {23, Choice::candidate(10), 1, -9, false, Choice::candidate(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.number << " of " << c.perPage);
    SegmentLattice lattice = single(segment(c.candidates, 1, c.from));
    EXPECT_EQ(lattice.select({.number = c.number, .perPage = c.perPage}), c.selects);
    EXPECT_EQ(lattice.segments[0].choice, c.expected);
    // A refused number must not mark the segment as decided; the flag follows the return value.
    EXPECT_EQ(lattice.segments[0].isDecided, c.selects);
  }
}

TEST(SegmentLatticePaging, SelectsByIndex) {
  SegmentLattice lattice = single(segment(3, 2));
  // Candidate indexes are clamped to the list, so 7 of 3 becomes 2 and -4 becomes 0. Variant
  // indexes are not: one out of range returns false and keeps the earlier choice.
  lattice.selectCandidate(7);
  EXPECT_EQ(lattice.segments[0].choice, Choice::candidate(2));
  lattice.selectCandidate(-4);
  EXPECT_EQ(lattice.segments[0].choice, Choice::candidate(0));
  EXPECT_TRUE(lattice.selectVariant(1));
  EXPECT_EQ(lattice.segments[0].choice, Choice::variant(1));
  EXPECT_FALSE(lattice.selectVariant(2));
  EXPECT_FALSE(lattice.selectVariant(-1));
  EXPECT_EQ(lattice.segments[0].choice, Choice::variant(1));
}

// Builds one segment per flag, each with a single candidate. The focus is stored as given, without
// a range check.
SegmentLattice row(std::initializer_list<bool> confident, std::int64_t focus) {
  SegmentLattice lattice;
  for (bool isConfident : confident) {
    Segment s = segment(1);
    s.isConfident = isConfident;
    lattice.segments.push_back(s);
  }
  lattice.focusedIndex = focus;
  return lattice;
}

TEST(SegmentLatticeFocus, MovesClampedOrWrapping) {
  struct Case {
    std::int64_t from;
    std::int64_t by;
    bool wraps;
    std::int64_t expected;
  };
  // Over four segments, wrapping uses a modulo, so 1 plus 9 is 10 and lands on 2. Without wrapping
  // the target is clamped to 0 to 3, and the largest step must reach 3 instead of overflowing.
  const Case cases[] = {
      {0, -1, true, 3}, {3, 1, true, 0},
      {1, 9, true, 2},  {0, -1, false, 0},
      {2, 5, false, 3}, {1, -1, false, 0},
      {1, 0, true, 1},  {2, std::numeric_limits<std::int64_t>::max(), false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " by " << c.by << (c.wraps ? " wrapping" : ""));
    SegmentLattice lattice = row({true, true, true, true}, c.from);
    lattice.moveFocus({.by = c.by, .wraps = c.wraps});
    EXPECT_EQ(lattice.focusedIndex, c.expected);
  }
  SegmentLattice empty;
  empty.moveFocus({.by = 1, .wraps = true});
  EXPECT_EQ(empty.focusedIndex, 0);
}

TEST(SegmentLatticeFocus, MovesToTheNextUncertainSegment) {
  // Segments 0 and 3 are uncertain. The search starts beside the focus and wraps: forward from 3
  // it passes 4 and returns to 0, and backward from 0 it passes 4 and finds 3.
  SegmentLattice lattice = row({false, true, true, false, true}, 0);
  lattice.moveToUncertain(true);
  EXPECT_EQ(lattice.focusedIndex, 3);
  lattice.moveToUncertain(true);
  EXPECT_EQ(lattice.focusedIndex, 0);
  lattice.moveToUncertain(false);
  EXPECT_EQ(lattice.focusedIndex, 3);

  // With no uncertain segment, the focus moves by one with wrapping, so 2 goes forward to 0 and
  // back to 2.
  SegmentLattice confident = row({true, true, true}, 2);
  confident.moveToUncertain(true);
  EXPECT_EQ(confident.focusedIndex, 0);
  confident.moveToUncertain(false);
  EXPECT_EQ(confident.focusedIndex, 2);

  SegmentLattice one = row({false}, 0);
  one.moveToUncertain(true);
  EXPECT_EQ(one.focusedIndex, 0);
}

TEST(SegmentLatticeFocus, InitialFocusFollowsTheOption) {
  SegmentLattice lattice = row({true, true, true}, 0);
  // The smallest gap gets the automatic focus, and the earlier segment wins the tie at 1.5.
  // Calling without an argument gives the same result as automatic.
  const double gaps[] = {3.0, 1.5, 1.5};
  for (std::size_t i = 0; i < 3; ++i) lattice.segments[i].confidenceGap = gaps[i];
  EXPECT_EQ(lattice.initialFocus(), 1);
  EXPECT_EQ(lattice.initialFocus(InitialFocus::start), 0);
  EXPECT_EQ(lattice.initialFocus(InitialFocus::end), 2);
  EXPECT_EQ(lattice.initialFocus(InitialFocus::automatic), 1);

  // A lattice without segments focuses 0 whatever the option: there is no last index -1.
  const SegmentLattice empty;
  for (InitialFocus option : {InitialFocus::start, InitialFocus::end, InitialFocus::automatic}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(empty.initialFocus(option), 0);
  }
}

TEST(SegmentLatticeConfidence, NeedsALeadOfTwo) {
  struct Case {
    std::optional<double> best;
    std::optional<double> second;
    bool expected;
  };
  // A missing best candidate is never confident, and a best without a rival is, whatever its
  // score. The lead is inclusive: -1 over -3 is exactly 2 and passes, -1 over -2.5 is 1.5 and
  // fails. Infinity minus infinity is NaN, which fails the comparison like a NaN score does.
  const Case cases[] = {
      {std::nullopt, std::nullopt, false},
      {std::nullopt, 1.0, false},
      {-5.0, std::nullopt, true},
      {-1.0, -3.0, true},
      {-1.0, -2.5, false},
      {std::nan(""), 1.0, false},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), false},
  };
  for (const Case& c : cases) {
    // The score of 0 for an absent side is never compared, because a null pointer is passed in its
    // place below.
    const Candidate best = test::candidate("a", 1, CandidateOrigin::engine(0), c.best.value_or(0));
    const Candidate second =
        test::candidate("b", 1, CandidateOrigin::engine(0), c.second.value_or(0));
    EXPECT_EQ(SegmentLattice::isConfident(c.best ? &best : nullptr, c.second ? &second : nullptr),
              c.expected);
  }
}

TEST(SegmentLatticeReading, NoSegmentReadsOutOfRange) {
  SegmentLattice lattice;
  // Segments 1, 3 and 4 have a choice beyond their lists, so they select nothing and add nothing
  // to the text, leaving c1 and v0.
  lattice.segments = {segment(2, 0, Choice::candidate(1)), segment(0),
                      segment(1, 1, Choice::variant(0)), segment(1, 0, Choice::candidate(4)),
                      segment(1, 1, Choice::variant(3))};
  EXPECT_EQ(lattice.text(), "c1v0");
  EXPECT_EQ(lattice.segments[1].selected(), nullptr);
  EXPECT_EQ(lattice.segments[3].selected(), nullptr);
  EXPECT_EQ(lattice.segments[4].selected(), nullptr);
  ASSERT_NE(lattice.segments[2].selected(), nullptr);
  EXPECT_EQ(lattice.segments[2].selected()->text, "v0");

  // A focus outside the segments names no segment, and the focused operations leave it alone.
  for (std::int64_t focus : {-1, 5}) {
    // There are five segments, so 5 is the first index past the end.
    lattice.focusedIndex = focus;
    const SegmentLattice before = lattice;
    EXPECT_EQ(lattice.focused(), nullptr);
    lattice.moveSelection({.by = 1});
    lattice.moveToPage({.by = 1, .perPage = 3});
    lattice.selectCandidate(0);
    EXPECT_FALSE(lattice.select({.number = 1, .perPage = 3}));
    EXPECT_FALSE(lattice.selectVariant(0));
    EXPECT_EQ(lattice, before);
  }
  EXPECT_EQ(SegmentLattice().focused(), nullptr);
}

TEST(SegmentLatticeDescription, PrintsCountsOnly) {
  SegmentLattice lattice{{segment(5), segment(2)}, 1};
  lattice.segments[0].readingLength = 3;
  std::ostringstream out;
  // The printed form must not show candidate texts such as c0, only counts, the focus and the
  // reading length.
  out << lattice << " " << lattice.segments[0] << " " << Choice::variant(2);
  EXPECT_EQ(out.str(),
            "SegmentLattice(segments: 2, focused: 1) Segment(readingLength: 3, candidates: 5) "
            "variant(2)");
}

}  // namespace
}  // namespace yorune
