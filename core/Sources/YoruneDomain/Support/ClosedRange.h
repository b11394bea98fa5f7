#pragma once

#include <algorithm>
#include <ostream>

namespace yorune {

/// Both ends included; `lowerBound <= upperBound`.
template <class T>
struct ClosedRange {
  T lowerBound{};
  T upperBound{};

  constexpr bool contains(const T& value) const {
    return !(value < lowerBound) && !(upperBound < value);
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
