#pragma once

#include <cstddef>

namespace yorune {

/// Mixes `value` into `seed`, so that a record's hash changes with each field and their order.
constexpr void hashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace yorune
