#pragma once

// Re-orders the candidates after the first by a second score the caller computes for their
// texts, may add candidates from another source, and drops broken spellings.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Input/Candidate.h"
#include "YoruneDomain/Support/FunctionRef.h"

namespace yorune::CandidateReranking {

/// A text's second score, higher is better; none when the text cannot be scored.
using Score = FunctionRef<std::optional<double>(std::string_view text)>;

/// Whether the candidate may be moved: it converts the whole reading of `readingCount`
/// characters, comes from the engine, a sentence part or a combination, and is not a broken
/// spelling.
bool isRerankable(const Candidate& candidate, std::int64_t readingCount);

/// The texts `reranked` will score, in order: the re-rankable candidates after the first with a
/// text not seen before, then the re-rankable additions whose text no candidate of the list has.
std::vector<std::string> textsToScore(std::span<const Candidate> candidates,
                                      std::span<const Candidate> adding, std::int64_t readingCount);

/// The list with its re-rankable candidates after the first re-ordered by `score` (highest first,
/// ties and unscored texts in their order, unscored ones after every scored one) and the accepted
/// additions placed right after the last moved candidate (at index 1 when none moved), then
/// passed through `BrokenSpellings::cleaned`. The first candidate and every candidate that is not
/// re-rankable keep their places. `score` is asked once per text.
std::vector<Candidate> reranked(std::span<const Candidate> candidates,
                                std::span<const Candidate> adding, std::int64_t readingCount,
                                Score score);

}  // namespace yorune::CandidateReranking
