#pragma once

// The letter rows of the physical keyboard layouts, for undoing a hand resting one key off.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Settings/TextStyle.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// The three letter rows of a layout, top to bottom; columns 0 to 4 are the left hand's, 5 to 9
/// the right hand's.
struct KeyboardGeometry {
  struct Position {
    std::int64_t row = 0;
    std::int64_t column = 0;

    bool operator==(const Position&) const = default;
  };

  enum class Hand { left, right };

  /// Each row as its characters.
  std::vector<std::vector<std::string>> rows;

  /// Splits each text into its characters.
  explicit KeyboardGeometry(std::initializer_list<std::string_view> rows);

  static const KeyboardGeometry& qwerty();
  static const KeyboardGeometry& dvorak();
  static const KeyboardGeometry& colemak();
  /// QWERTY for the system, ABC and US layouts, Dvorak for both Dvorak layouts, Colemak for
  /// Colemak.
  static const KeyboardGeometry& of(KeyboardLayout layout);

  /// Where the character's lowercase form lies, first match row by row from the left; none when
  /// it is on no row.
  std::optional<Position> position(std::string_view of) const;
  /// The character at `at`; none outside the rows.
  std::optional<std::string_view> character(Position at) const;

  bool operator==(const KeyboardGeometry&) const = default;
};

constexpr std::array<std::string_view, 2> caseNames(KeyboardGeometry::Hand) {
  return {"left", "right"};
}

}  // namespace yorune

template <>
struct std::hash<yorune::KeyboardGeometry::Position> {
  std::size_t operator()(const yorune::KeyboardGeometry::Position& position) const noexcept;
};
