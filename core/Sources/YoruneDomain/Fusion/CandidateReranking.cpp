#include "YoruneDomain/Fusion/CandidateReranking.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <memory_resource>
#include <string>
#include <unordered_set>

#include "YoruneDomain/Input/BrokenSpellings.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

/// Texts under canonical equivalence, each normalised once: a text already in NFC is held as
/// it is, any other by its NFC copy. A candidate list's worth of texts fits the inline buffer, so
/// the set costs no allocation.
class TextSet {
 public:
  TextSet() = default;
  TextSet(const TextSet&) = delete;
  TextSet& operator=(const TextSet&) = delete;

  /// The text as the set holds it; `copies` keeps the NFC copies alive.
  static std::string_view key(std::string_view text, std::deque<std::string>& copies) {
    if (text::isNFC(text)) return text;
    return copies.emplace_back(text::nfc(text));
  }
  /// False when the normalised text is in the set already.
  bool insert(std::string_view key) { return texts_.insert(key).second; }
  bool contains(std::string_view key) const { return texts_.contains(key); }

 private:
  std::array<std::byte, 8192> buffer_;
  std::pmr::monotonic_buffer_resource resource_{buffer_.data(), buffer_.size()};
  std::pmr::unordered_set<std::string_view> texts_{&resource_};
};

struct Pool {
  /// Indices into the list of the candidates that may move.
  std::vector<std::size_t> slots;
  /// The moving candidates in list order, then the accepted additions.
  std::vector<const Candidate*> members;
  /// Per candidate of the list, whether it is a broken spelling (the first is never tested):
  /// worked out once here and reused by the final cleaning.
  std::vector<bool> broken;
};

Pool pool(std::span<const Candidate> candidates, std::span<const Candidate> adding,
          std::int64_t readingCount) {
  Pool result;
  result.broken.assign(candidates.size(), false);
  std::deque<std::string> copies;
  std::vector<std::string_view> keys;
  keys.reserve(candidates.size());
  for (const Candidate& candidate : candidates)
    keys.push_back(TextSet::key(candidate.text, copies));

  TextSet seen;
  if (!candidates.empty()) seen.insert(keys.front());
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    const Candidate& candidate = candidates[i];
    result.broken[i] = BrokenSpellings::isBroken(candidate);
    if (candidate.readingCount != readingCount || !BrokenSpellings::isExamined(candidate) ||
        result.broken[i]) {
      continue;
    }
    if (!seen.insert(keys[i])) continue;
    result.slots.push_back(i);
    result.members.push_back(&candidate);
  }
  if (adding.empty()) return result;
  TextSet listed;
  for (std::string_view key : keys) listed.insert(key);
  for (const Candidate& candidate : adding) {
    if (!CandidateReranking::isRerankable(candidate, readingCount)) continue;
    const std::string_view key = TextSet::key(candidate.text, copies);
    if (listed.contains(key) || !seen.insert(key)) continue;
    result.members.push_back(&candidate);
  }
  return result;
}

}  // namespace

bool CandidateReranking::isRerankable(const Candidate& candidate, std::int64_t readingCount) {
  return candidate.readingCount == readingCount && BrokenSpellings::isExamined(candidate) &&
         !BrokenSpellings::isBroken(candidate);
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

  // The new order as entries of the list (with their broken flags) and moved candidates, which
  // are never broken; only the candidates kept are copied.
  struct Entry {
    const Candidate* candidate;
    bool broken;
  };
  std::vector<Entry> entries;
  entries.reserve(candidates.size() + order.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    entries.push_back({&candidates[i], moving.broken[i]});
  }
  for (std::size_t k = 0; k < moving.slots.size(); ++k) {
    entries[moving.slots[k]] = {order[k].candidate, false};
  }
  const std::size_t insertAt = moving.slots.empty() ? 1 : moving.slots.back() + 1;
  std::vector<Entry> added;
  for (std::size_t k = moving.slots.size(); k < order.size(); ++k) {
    added.push_back({order[k].candidate, false});
  }
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(),
                 added.end());

  // The cleaning of `BrokenSpellings::cleaned`: the first stays, later broken ones go.
  std::vector<Candidate> result;
  result.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i == 0 || !entries[i].broken) result.push_back(*entries[i].candidate);
  }
  return result;
}

}  // namespace yorune
