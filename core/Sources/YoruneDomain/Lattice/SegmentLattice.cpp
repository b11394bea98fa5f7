/*
 * Keeps the focus on one segment of a conversion and the choice made within each segment. The
 * focus methods change focusedIndex alone, while the selection methods fetch the focused segment
 * through focusedSegment() and change its choice, doing nothing when the focus lies outside the
 * row. A choice points by index into either the segment's candidates or its variants, and
 * selected() resolves it for text(), which joins the results. Explicit selections also set
 * isDecided.
 */
#include "YoruneDomain/Lattice/SegmentLattice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "YoruneDomain/Settings/DefaultSettings.h"

namespace yorune {

namespace {

using Choice = SegmentLattice::Segment::Choice;

// Moves come from key repeats and page counts, never near the limits; saturating keeps an absurd
// count from overflowing into undefined behaviour.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    // A sum overflows only when both operands have the same sign, so the sign of b tells which
    // limit was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
  }
  return sum;
}

/// `value` modulo `count` taken into 0 ..< count; `count` > 0.
std::int64_t wrapped(std::int64_t value, std::int64_t count) {
  // The remainder takes the sign of the value: -1 with count 5 leaves -1, which becomes 4.
  const std::int64_t remainder = value % count;
  return remainder < 0 ? remainder + count : remainder;
}

std::int64_t size(const std::vector<Candidate>& list) {
  return static_cast<std::int64_t>(list.size());
}

/// The candidate index of a choice, or 0 for a variant: where paging and numbering count from.
std::int64_t candidatePosition(const Choice& choice) {
  return choice.kind == Choice::Kind::candidate ? choice.index : 0;
}

}  // namespace

// Returns a pointer into the segment's own list, so it is valid only until that list changes. An
// index outside the list, as with any index into an empty one, gives null.
const Candidate* SegmentLattice::Segment::selected() const {
  const std::vector<Candidate>& list =
      choice.kind == Choice::Kind::candidate ? candidates : variants;
  if (choice.index < 0 || choice.index >= size(list)) return nullptr;
  return &list[static_cast<std::size_t>(choice.index)];
}

const SegmentLattice::Segment* SegmentLattice::focused() const {
  if (focusedIndex < 0 || focusedIndex >= static_cast<std::int64_t>(segments.size())) {
    return nullptr;
  }
  return &segments[static_cast<std::size_t>(focusedIndex)];
}

SegmentLattice::Segment* SegmentLattice::focusedSegment() {
  // Reuses the const look-up and its range check; the const can be cast away because this method
  // runs on a non-const lattice.
  return const_cast<Segment*>(std::as_const(*this).focused());
}

std::string SegmentLattice::text() const {
  std::string result;
  for (const Segment& segment : segments) {
    // A segment without a valid choice adds nothing to the text.
    if (const Candidate* entry = segment.selected()) result += entry->text;
  }
  return result;
}

void SegmentLattice::moveFocus(FocusMove move) {
  const auto count = static_cast<std::int64_t>(segments.size());
  // Both branches below need a positive count: wrapping divides by it, and clamping needs an upper
  // bound of at least 0.
  if (count == 0) return;
  const std::int64_t target = saturatingAdd(focusedIndex, move.by);
  // From the last of 5 segments, a move by 1 goes to 0 when wrapping and stays at 4 otherwise.
  focusedIndex =
      move.wraps ? wrapped(target, count) : std::clamp<std::int64_t>(target, 0, count - 1);
}

void SegmentLattice::moveToUncertain(bool forward) {
  const auto count = static_cast<std::int64_t>(segments.size());
  if (count < 2) return;
  // Brings a focus outside the row back into range before the search counts from it.
  const std::int64_t start = wrapped(focusedIndex, count);
  // Visits every other segment once, nearest first in the given direction: with 4 segments and
  // focus 2, forward tries 3, 0 and 1.
  for (std::int64_t k = 1; k < count; ++k) {
    const std::int64_t index = wrapped(forward ? start + k : start - k, count);
    if (!segments[static_cast<std::size_t>(index)].isConfident) {
      focusedIndex = index;
      return;
    }
  }
  // With all the others confident, the focus simply steps to the neighbour, so the command still
  // moves.
  focusedIndex = wrapped(forward ? start + 1 : start - 1, count);
}

std::int64_t SegmentLattice::initialFocus() const {
  std::int64_t best = 0;
  for (std::size_t i = 1; i < segments.size(); ++i) {
    // The strict comparison keeps the earliest of equal gaps; without segments the result stays 0.
    if (segments[i].confidenceGap < segments[static_cast<std::size_t>(best)].confidenceGap) {
      best = static_cast<std::int64_t>(i);
    }
  }
  return best;
}

std::int64_t SegmentLattice::initialFocus(InitialFocus option) const {
  switch (option) {
    case InitialFocus::start:
      return 0;
    case InitialFocus::end:
      // Without segments the last index would be -1, which no caller can focus.
      return std::max<std::int64_t>(static_cast<std::int64_t>(segments.size()) - 1, 0);
    case InitialFocus::automatic:
      return initialFocus();
  }
  return 0;
}

void SegmentLattice::moveSelection(SelectionMove move) {
  Segment* segment = focusedSegment();
  if (segment == nullptr || segment->candidates.empty()) return;
  std::int64_t target = saturatingAdd(segment->choice.position(), move.by);
  // Running past the last candidate returns to the first, so with 3 candidates a move by 1 from
  // position 2 gives 0.
  if (target >= size(segment->candidates)) target = 0;
  if (move.entersVariants) {
    // Negative positions stand for variants, and the lower end stops instead of wrapping: with 2
    // variants, a move by -5 from 0 gives -2. Without entersVariants the lower end is 0.
    target = std::max(target, -size(segment->variants));
  } else {
    target = std::max<std::int64_t>(target, 0);
  }
  segment->choice = Choice::at(target);
  // A move by 0 can still bring the choice into range, but does not count as a decision.
  if (move.by != 0) segment->isDecided = true;
}

void SegmentLattice::moveToPage(PageMove move) {
  Segment* segment = focusedSegment();
  if (segment == nullptr || segment->candidates.empty() || move.perPage < 1) return;
  const std::int64_t count = size(segment->candidates);
  // Rounded up without adding the page size first, which overflows for a huge page.
  const std::int64_t pages = count / move.perPage + (count % move.perPage != 0 ? 1 : 0);
  const std::int64_t page = candidatePosition(segment->choice) / move.perPage;
  // Paging by whole turns lands where paging by the remainder does.
  const std::int64_t target = wrapped(page + move.by % pages, pages);
  selectCandidate(target * move.perPage);
}

void SegmentLattice::selectCandidate(std::int64_t index) {
  Segment* segment = focusedSegment();
  if (segment == nullptr || segment->candidates.empty()) return;
  // An index out of range is moved to the nearest candidate; the list was checked to be non-empty,
  // so the upper bound is never below 0.
  segment->choice =
      Choice::candidate(std::clamp<std::int64_t>(index, 0, size(segment->candidates) - 1));
  segment->isDecided = true;
}

bool SegmentLattice::select(NumberChoice choice) {
  Segment* segment = focusedSegment();
  // A number or page size below 1 names no candidate of the page (and a page size of 0 would
  // divide by zero).
  if (segment == nullptr || choice.perPage < 1 || choice.number < 1) return false;
  // Integer division finds the first index of the current page: at index 12 with 9 per page it is
  // 9, so number 3 picks index 11.
  const std::int64_t pageStart =
      candidatePosition(segment->choice) / choice.perPage * choice.perPage;
  const std::int64_t target = saturatingAdd(pageStart, choice.number - 1);
  // A refused number leaves both the choice and isDecided as they were.
  if (target < 0 || target >= size(segment->candidates)) return false;
  segment->choice = Choice::candidate(target);
  segment->isDecided = true;
  return true;
}

bool SegmentLattice::selectVariant(std::int64_t index) {
  Segment* segment = focusedSegment();
  // Unlike selectCandidate, an index out of range is refused rather than clamped.
  if (segment == nullptr || index < 0 || index >= size(segment->variants)) return false;
  segment->choice = Choice::variant(index);
  segment->isDecided = true;
  return true;
}

bool SegmentLattice::isConfident(const Candidate* best, const Candidate* second) {
  if (best == nullptr) return false;
  // A sole candidate has no rival, so it counts as confident whatever its score.
  if (second == nullptr) return true;
  // A NaN difference compares false, as it should.
  return best->score - second->score >= DefaultSettings::latticeConfidenceGap;
}

std::ostream& operator<<(std::ostream& out, const SegmentLattice::Segment& segment) {
  // Writes lengths and counts, leaving the candidates' texts out.
  return out << "Segment(readingLength: " << segment.readingLength
             << ", candidates: " << segment.candidates.size() << ")";
}

std::ostream& operator<<(std::ostream& out, const SegmentLattice& lattice) {
  return out << "SegmentLattice(segments: " << lattice.segments.size()
             << ", focused: " << lattice.focusedIndex << ")";
}

std::ostream& operator<<(std::ostream& out, const SegmentLattice::Segment::Choice& choice) {
  return out << (choice.kind == Choice::Kind::candidate ? "candidate(" : "variant(") << choice.index
             << ")";
}

}  // namespace yorune
