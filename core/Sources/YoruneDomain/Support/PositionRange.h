#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace yorune {

/// A half-open range of character positions, `lowerBound ..< upperBound`: the lower bound is
/// included, the upper one not. A range whose upper bound is not above its lower bound is empty.
/// Positions are signed so that a caller's out-of-range request can be held and clamped.
struct PositionRange {
  std::int64_t lowerBound = 0;
  std::int64_t upperBound = 0;

  constexpr bool isEmpty() const { return upperBound <= lowerBound; }
  /// The number of positions; 0 for an empty range.
  constexpr std::int64_t count() const { return isEmpty() ? 0 : upperBound - lowerBound; }
  constexpr bool contains(std::int64_t position) const {
    return lowerBound <= position && position < upperBound;
  }
  /// True when both ranges are non-empty and share a position.
  constexpr bool overlaps(const PositionRange& other) const {
    return !isEmpty() && !other.isEmpty() && lowerBound < other.upperBound &&
           other.lowerBound < upperBound;
  }
  /// Both bounds moved into `0 ... limit`; an inverted range becomes empty at its lower bound.
  constexpr PositionRange clamped(std::int64_t limit) const {
    const std::int64_t lower = std::clamp<std::int64_t>(lowerBound, 0, limit);
    const std::int64_t upper = std::clamp<std::int64_t>(upperBound, 0, limit);
    return {lower, std::max(lower, upper)};
  }

  constexpr bool operator==(const PositionRange&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PositionRange& range) {
  return out << range.lowerBound << "..<" << range.upperBound;
}

}  // namespace yorune
