#include "YoruneDomain/Fusion/CandidateReranking.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "YoruneDomain/Input/BrokenSpellings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

using TextSet = std::unordered_set<std::string_view, text::CanonicalHash, text::CanonicalEqual>;

struct Pool {
  /// Indices into the list of the candidates that may move.
  std::vector<std::size_t> slots;
  /// The moving candidates in list order, then the accepted additions.
  std::vector<const Candidate*> members;
};

Pool pool(std::span<const Candidate> candidates, std::span<const Candidate> adding,
          std::int64_t readingCount) {
  Pool result;
  if (candidates.empty() && adding.empty()) return result;
  TextSet seen;
  if (!candidates.empty()) seen.insert(candidates.front().text);
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    const Candidate& candidate = candidates[i];
    if (!CandidateReranking::isRerankable(candidate, readingCount)) continue;
    if (!seen.insert(candidate.text).second) continue;
    result.slots.push_back(i);
    result.members.push_back(&candidate);
  }
  if (adding.empty()) return result;
  TextSet listed;
  for (const Candidate& candidate : candidates) listed.insert(candidate.text);
  for (const Candidate& candidate : adding) {
    if (!CandidateReranking::isRerankable(candidate, readingCount)) continue;
    if (listed.contains(candidate.text) || !seen.insert(candidate.text).second) continue;
    result.members.push_back(&candidate);
  }
  return result;
}

}  // namespace

bool CandidateReranking::isRerankable(const Candidate& candidate, std::int64_t readingCount) {
  if (candidate.readingCount != readingCount) return false;
  switch (candidate.origin.kind) {
    case CandidateOrigin::Kind::engine:
    case CandidateOrigin::Kind::sentencePart:
    case CandidateOrigin::Kind::combined:
      return !BrokenSpellings::isBroken(candidate);
    case CandidateOrigin::Kind::variant:
    case CandidateOrigin::Kind::command:
    case CandidateOrigin::Kind::correction:
    case CandidateOrigin::Kind::asTyped:
    case CandidateOrigin::Kind::romajiReading:
    case CandidateOrigin::Kind::symbol:
    case CandidateOrigin::Kind::emoji:
    case CandidateOrigin::Kind::userDictionary:
    case CandidateOrigin::Kind::association:
      return false;
  }
  return false;
}

std::vector<std::string> CandidateReranking::textsToScore(std::span<const Candidate> candidates,
                                                          std::span<const Candidate> adding,
                                                          std::int64_t readingCount) {
  std::vector<std::string> result;
  for (const Candidate* member : pool(candidates, adding, readingCount).members) {
    result.push_back(member->text);
  }
  return result;
}

std::vector<Candidate> CandidateReranking::reranked(std::span<const Candidate> candidates,
                                                    std::span<const Candidate> adding,
                                                    std::int64_t readingCount, Score score) {
  if (candidates.empty()) return {};
  const Pool moving = pool(candidates, adding, readingCount);

  // One answer per text, kept for both passes: a caller whose answers change between calls can
  // then neither lose nor repeat a candidate.
  struct Ranked {
    const Candidate* candidate;
    std::optional<double> score;
  };
  std::vector<Ranked> order;
  order.reserve(moving.members.size());
  for (const Candidate* member : moving.members) order.push_back({member, score(member->text)});
  // Scored first, highest first; a score that is not a number after every number; unscored last.
  const auto rank = [](const Ranked& r) { return !r.score ? 2 : std::isnan(*r.score) ? 1 : 0; };
  std::stable_sort(order.begin(), order.end(), [&](const Ranked& a, const Ranked& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return rank(a) == 0 && *a.score > *b.score;
  });

  std::vector<Candidate> result(candidates.begin(), candidates.end());
  for (std::size_t k = 0; k < moving.slots.size(); ++k) {
    result[moving.slots[k]] = *order[k].candidate;
  }
  const std::size_t insertAt = moving.slots.empty() ? 1 : moving.slots.back() + 1;
  std::vector<Candidate> added;
  for (std::size_t k = moving.slots.size(); k < order.size(); ++k) {
    added.push_back(*order[k].candidate);
  }
  result.insert(result.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());
  return BrokenSpellings::cleaned(result);
}

}  // namespace yorune
