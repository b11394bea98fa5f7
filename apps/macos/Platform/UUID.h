#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace yorune::platform {

/// A universally unique identifier.
struct UUID {
  std::array<std::uint8_t, 16> bytes{};

  /// A fresh random (version 4) identifier from the kernel's random source.
  static UUID random();

  /// 36 characters: uppercase hexadecimal digits in groups of 8-4-4-4-12 joined by "-".
  std::string uuidString() const;

  bool operator==(const UUID&) const = default;
};

}  // namespace yorune::platform
