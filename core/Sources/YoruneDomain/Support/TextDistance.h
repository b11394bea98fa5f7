#pragma once

// The edit distance between two texts, counted in characters.

#include <cstdint>
#include <string_view>

namespace yorune::text {

/// The restricted Damerau-Levenshtein distance (optimal string alignment) between the characters
/// of `a` and `b`: insertion, deletion, substitution and the transposition of two adjacent
/// characters cost 1 each, and no substring is edited twice ("ca" to "abc" is 3). Characters are
/// equal when canonically equivalent; case counts (callers lowercase first where it must not).
std::int64_t editDistance(std::string_view a, std::string_view b);

}  // namespace yorune::text
