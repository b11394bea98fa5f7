#pragma once

// The matcher's inner steps, shared with the palette search so that it can take the kind from an
// occurrence scan alone and align only where the score counts. Not for use outside the palette.

#include <cstdint>
#include <optional>
#include <span>

#include "YoruneDomain/Palette/FuzzyMatch.h"

namespace yorune::FuzzyMatch {

/// True when the scalars of `query` occur in order in `candidate`.
bool isSubsequence(std::span<const char32_t> query, std::span<const char32_t> candidate);

/// The kind of a contiguous occurrence of a non-empty `query` in `candidate`: exact, prefix,
/// word prefix or substring; none when the query does not occur contiguously.
std::optional<Kind> contiguousKind(std::span<const char32_t> query,
                                   std::span<const char32_t> candidate);

/// The kind of a match already known to be a subsequence of at most the candidate's length.
Kind kindOfSubsequence(std::span<const char32_t> query, std::span<const char32_t> candidate);

/// The best alignment score of a non-empty `query` in `candidate`; none when it is no
/// subsequence.
std::optional<std::int64_t> alignmentScore(std::span<const char32_t> query,
                                           std::span<const char32_t> candidate);

/// True for a whitespace scalar or one of the delimiters "-_:./(),&'+".
bool isWordSeparator(char32_t scalar);

}  // namespace yorune::FuzzyMatch
