#pragma once

// Combining hashes of a value's parts into one.

#include <cstddef>

namespace yorune {

/// Mixes `value` into `seed`, so that the order of the parts counts: equal parts in the same
/// order give equal seeds.
constexpr void hashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace yorune
