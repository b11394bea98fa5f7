/*
 * Builds alternative whole sentences from a segment lattice by swapping one segment's entry at a
 * time, and merges two ranked candidate lists. Both operations drop repeated texts through a set
 * that compares under canonical equivalence, so the order in which texts are offered decides which
 * candidate survives.
 */
#include "YoruneDomain/Lattice/SegmentSubstitution.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <unordered_set>

#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

using TextSet = std::unordered_set<std::string, text::CanonicalHash, text::CanonicalEqual>;

}  // namespace

std::vector<Candidate> SegmentSubstitution::sentences(const SegmentLattice& lattice,
                                                      std::int64_t perSegment) {
  const std::vector<SegmentLattice::Segment>& segments = lattice.segments;
  if (segments.size() < 2 || perSegment < 1) return {};

  std::vector<std::size_t> order(segments.size());
  std::iota(order.begin(), order.end(), 0);
  // A gap that is not a number sorts last rather than breaking the ordering.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const double gapA = segments[a].confidenceGap;
    const double gapB = segments[b].confidenceGap;
    // A number sorts before NaN, while the reverse and NaN against NaN give false. NaN gaps are
    // therefore equal to each other and keep segment order, as the stable sort requires.
    if (std::isnan(gapA) || std::isnan(gapB)) return !std::isnan(gapA) && std::isnan(gapB);
    return gapA < gapB;
  });

  std::size_t mostCandidates = 0;
  std::int64_t readingCount = 0;
  for (const SegmentLattice::Segment& segment : segments) {
    mostCandidates = std::max(mostCandidates, segment.candidates.size());
    readingCount += segment.readingLength;
  }
  // Ranks no segment has give nothing, so a huge `perSegment` costs no more than the lists.
  const std::size_t lastRank =
      std::min<std::size_t>(static_cast<std::size_t>(perSegment), mostCandidates);

  // Starting with the current text rejects a substitution that changes nothing, such as rank 1 in
  // a segment where candidate 1 is already selected.
  TextSet seen{lattice.text()};
  std::vector<Candidate> result;
  // With list sizes 3 and 2, gaps 0.5 and 0.1 and `perSegment` 2, rank 1 tries the second segment,
  // then the first; rank 2 tries only the first.
  for (std::size_t rank = 1; rank <= lastRank; ++rank) {
    for (const std::size_t substituted : order) {
      if (segments[substituted].candidates.size() <= rank) continue;
      std::string text;
      std::vector<Candidate> parts;
      for (std::size_t i = 0; i < segments.size(); ++i) {
        const Candidate* entry =
            i == substituted ? &segments[i].candidates[rank] : segments[i].selected();
        // `SegmentLattice::text` skips such a segment too, so the texts stay comparable with the
        // one seeded in `seen`.
        if (entry == nullptr) continue;
        text += entry->text;
        if (entry->isFromEngine()) {
          parts.push_back(*entry);
        } else {
          // An entry that is not from the engine hands over its own parts instead of itself, which
          // keeps the list flat.
          parts.insert(parts.end(), entry->learnedParts.begin(), entry->learnedParts.end());
        }
      }
      if (!seen.insert(text).second) continue;
      Candidate sentence{.text = std::move(text),
                         .readingCount = readingCount,
                         .origin = CandidateOrigin::combined(),
                         .score = 0.0};
      sentence.learnedParts = std::move(parts);
      result.push_back(std::move(sentence));
    }
  }
  return result;
}

std::vector<Candidate> SegmentSubstitution::interleave(std::span<const Candidate> primary,
                                                       std::span<const Candidate> secondary) {
  if (primary.empty()) return {secondary.begin(), secondary.end()};
  std::vector<Candidate> result{primary.front()};
  TextSet seen{primary.front().text};
  const auto offer = [&](const Candidate& candidate) {
    if (seen.insert(candidate.text).second) result.push_back(candidate);
  };
  // Primary A, B, C and secondary X, A, Y give A, X, B, C, Y: the second A is refused, and the
  // longer list simply runs on. Writing `i + 1 < size` avoids subtracting from an unsigned size.
  for (std::size_t i = 0; i < secondary.size() || i + 1 < primary.size(); ++i) {
    if (i < secondary.size()) offer(secondary[i]);
    if (i + 1 < primary.size()) offer(primary[i + 1]);
  }
  return result;
}

}  // namespace yorune
