#pragma once

// Cuts the row of segments into display groups, preferably at sentence ends, then at clause
// ends.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/PositionRange.h"

namespace yorune::SegmentGrouping {

/// Characters that end a sentence.
inline constexpr std::array<std::string_view, 6> sentenceEnds = {"。", "．", "！", "？", "!", "?"};
/// Characters that end a clause.
inline constexpr std::array<std::string_view, 5> clauseEnds = {"、", "，", ",", "；", "："};

/// Index ranges of the segments whose shown texts are given, in order. Without texts the list is
/// empty; a size of 0 or below, or one not below the count, gives one group of all. Otherwise
/// each group holds at most `size` segments and each but the last at least half of it (rounded
/// up), ending where it can after a sentence end, else after a clause end (the longest such
/// group), else after `size` segments.
std::vector<PositionRange> groups(std::span<const std::string> texts, std::int64_t size);

/// The first group of `groups(texts, size)` that holds the segment `containing`; none when no
/// group does.
std::optional<PositionRange> group(std::int64_t containing, std::span<const std::string> texts,
                                   std::int64_t size);

}  // namespace yorune::SegmentGrouping
