#pragma once

// Whole-sentence candidates made by putting a lower-ranked candidate of one segment into the
// lattice's current text, and the merge of such a list with another.

#include <cstdint>
#include <span>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"
#include "YoruneDomain/Lattice/SegmentLattice.h"

namespace yorune::SegmentSubstitution {

/// The current text with one segment's selection replaced by its candidate of rank j, for j from
/// 1 to `perSegment` and, within a rank, the least confident segment first (equal gaps in
/// segment order). Each new text once, none equal to the current text; empty with fewer than two
/// segments or `perSegment` below 1. The results are `combined` candidates of score 0 that carry
/// the engine entries they were made of as their learned parts.
std::vector<Candidate> sentences(const SegmentLattice& lattice, std::int64_t perSegment);

/// The first of `primary`, then alternately the next of `secondary` and the next of `primary`
/// until both are used up, each text only at its first place. `secondary` alone when `primary` is
/// empty.
std::vector<Candidate> interleave(std::span<const Candidate> primary,
                                  std::span<const Candidate> secondary);

}  // namespace yorune::SegmentSubstitution
