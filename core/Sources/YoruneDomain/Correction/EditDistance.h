#pragma once

// The edit distance that typo correction and word freezing judge keys and words by.

#include <cstdint>
#include <string_view>

#include "YoruneDomain/Support/TextDistance.h"

namespace yorune::EditDistance {

/// The restricted Damerau-Levenshtein distance between the characters of `a` and `b`, as
/// `text::editDistance` counts it; the composition buffer, below this area, calls that directly.
inline std::int64_t damerauLevenshtein(std::string_view a, std::string_view b) {
  return text::editDistance(a, b);
}

}  // namespace yorune::EditDistance
