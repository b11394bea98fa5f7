#pragma once

#include <algorithm>
#include <ostream>

namespace yorune {

/// Both ends included; `lowerBound <= upperBound`.
template <class T>
struct ClosedRange {
  T lowerBound{};
  T upperBound{};

  /// False for a NaN, as no comparison with it holds.
  constexpr bool contains(const T& value) const {
    return lowerBound <= value && value <= upperBound;
  }
  /// The value moved into the range.
  constexpr T clamp(const T& value) const { return std::clamp(value, lowerBound, upperBound); }

  constexpr bool operator==(const ClosedRange&) const = default;
};

template <class T>
std::ostream& operator<<(std::ostream& out, const ClosedRange<T>& range) {
  return out << range.lowerBound << "..." << range.upperBound;
}

}  // namespace yorune
