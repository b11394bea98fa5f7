/*
 * Divides a row of segment texts into consecutive index ranges for display. groups() walks the row
 * from the left, choosing each end by the last character of the segment before it, and group()
 * builds the same ranges to find the one holding a given segment.
 */
#include "YoruneDomain/Lattice/SegmentGrouping.h"

#include <algorithm>

#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

template <std::size_t N>
bool endsWithOneOf(std::string_view text, const std::array<std::string_view, N>& ends) {
  const std::optional<std::string_view> last = text::lastCharacter(text);
  if (!last) return false;
  return std::any_of(ends.begin(), ends.end(),
                     [&](std::string_view end) { return text::canonicallyEqual(*last, end); });
}

}  // namespace

std::vector<PositionRange> SegmentGrouping::groups(std::span<const std::string> texts,
                                                   std::int64_t size) {
  const auto count = static_cast<std::int64_t>(texts.size());
  if (count == 0) return {};
  if (size <= 0 || size >= count) return {{0, count}};

  // The latest acceptable end after which `ends` has a character, or none.
  const auto latestEnd = [&](std::int64_t start, const auto& ends) -> std::optional<std::int64_t> {
    // Ends are tried from the longest group down to half the size rounded up: for size 5, lengths
    // 5, 4 and 3. That minimum is at least 1, so the walk always advances.
    for (std::int64_t end = start + size; end >= start + (size + 1) / 2; --end) {
      if (endsWithOneOf(texts[static_cast<std::size_t>(end - 1)], ends)) return end;
    }
    return std::nullopt;
  };

  std::vector<PositionRange> result;
  std::int64_t start = 0;
  while (true) {
    // Here more than `size` segments are left, so every candidate end lies inside the row.
    std::optional<std::int64_t> end = latestEnd(start, sentenceEnds);
    // A sentence end wins over a clause end even when it makes a shorter group.
    if (!end) end = latestEnd(start, clauseEnds);
    if (!end) end = start + size;
    result.push_back({start, *end});
    // Whatever fits in one group becomes the last, even below the minimum: 12 texts of size 5
    // without punctuation give 0-5, 5-10 and 10-12.
    if (count - *end <= size) {
      result.push_back({*end, count});
      return result;
    }
    start = *end;
  }
}

std::optional<PositionRange> SegmentGrouping::group(std::int64_t containing,
                                                    std::span<const std::string> texts,
                                                    std::int64_t size) {
  for (const PositionRange& range : groups(texts, size)) {
    if (range.contains(containing)) return range;
  }
  return std::nullopt;
}

}  // namespace yorune
