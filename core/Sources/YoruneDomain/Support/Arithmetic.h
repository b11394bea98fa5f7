#pragma once

// Integer arithmetic that neither rounds towards zero nor wraps: floor division with its
// non-negative remainder, and 64-bit operations that throw `std::overflow_error` instead of
// overflowing (which C++ leaves undefined).

#include <cstdint>
#include <stdexcept>

namespace yorune {

/// Quotient rounded towards minus infinity and the remainder `dividend - quotient * divisor`,
/// which is never negative for a positive divisor.
struct FloorQuotient {
  std::int64_t quotient = 0;
  std::int64_t remainder = 0;
  constexpr bool operator==(const FloorQuotient&) const = default;
};

/// Floor division by a positive divisor; throws `std::overflow_error` for a divisor below 1.
constexpr FloorQuotient floorDivide(std::int64_t dividend, std::int64_t divisor) {
  if (divisor < 1) throw std::overflow_error("division by a divisor below 1");
  std::int64_t quotient = dividend / divisor;
  std::int64_t remainder = dividend % divisor;
  if (remainder < 0) {
    --quotient;
    remainder += divisor;
  }
  return {quotient, remainder};
}

/// The remainder of floor division: `modulo(-1, 7)` is 6.
constexpr std::int64_t modulo(std::int64_t dividend, std::int64_t divisor) {
  return floorDivide(dividend, divisor).remainder;
}

/// `a + b`, or `std::overflow_error` when it does not fit 64 bits.
constexpr std::int64_t checkedAdd(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) throw std::overflow_error("integer overflow");
  return result;
}

/// `a - b`, or `std::overflow_error` when it does not fit 64 bits.
constexpr std::int64_t checkedSubtract(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  if (__builtin_sub_overflow(a, b, &result)) throw std::overflow_error("integer overflow");
  return result;
}

/// `a * b`, or `std::overflow_error` when it does not fit 64 bits.
constexpr std::int64_t checkedMultiply(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  if (__builtin_mul_overflow(a, b, &result)) throw std::overflow_error("integer overflow");
  return result;
}

}  // namespace yorune
