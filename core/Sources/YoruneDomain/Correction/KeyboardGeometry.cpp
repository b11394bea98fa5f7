/*
 * Maps characters to row and column coordinates on a layout's letter rows and back again, so a
 * shifted hand can be worked out as a change of column. Each built-in layout is a function-local
 * static, built on first use and handed out by reference, so calls share one table. The hash at
 * the end lets a position serve as an unordered container key.
 */
#include "YoruneDomain/Correction/KeyboardGeometry.h"

#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

KeyboardGeometry::KeyboardGeometry(std::initializer_list<std::string_view> rows) {
  // `this->` is needed because the parameter hides the member of the same name.
  for (const std::string_view row : rows) this->rows.push_back(text::characterStrings(row));
}

const KeyboardGeometry& KeyboardGeometry::qwerty() {
  static const KeyboardGeometry geometry{"qwertyuiop", "asdfghjkl;", "zxcvbnm,./"};
  return geometry;
}

const KeyboardGeometry& KeyboardGeometry::dvorak() {
  static const KeyboardGeometry geometry{"',.pyfgcrl", "aoeuidhtns", ";qjkxbmwvz"};
  return geometry;
}

const KeyboardGeometry& KeyboardGeometry::colemak() {
  static const KeyboardGeometry geometry{"qwfpgjluy;", "arstdhneio", "zxcvbkm,./"};
  return geometry;
}

const KeyboardGeometry& KeyboardGeometry::of(KeyboardLayout layout) {
  switch (layout) {
    case KeyboardLayout::system:
    case KeyboardLayout::abc:
    case KeyboardLayout::us:
      return qwerty();
    case KeyboardLayout::dvorak:
    case KeyboardLayout::dvorakQwertyCommand:
      return dvorak();
    case KeyboardLayout::colemak:
      return colemak();
  }
  // Reached only by a value that no case names.
  return qwerty();
}

std::optional<KeyboardGeometry::Position> KeyboardGeometry::position(std::string_view of) const {
  // Only case is folded: on QWERTY "F" gives row 1, column 3, while ":" is not taken for ";" and
  // gives none.
  const std::string lowered = text::lowercased(of);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      if (rows[row][column] == lowered) {
        return Position{static_cast<std::int64_t>(row), static_cast<std::int64_t>(column)};
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> KeyboardGeometry::character(Position at) const {
  // Negative values must be turned away before the casts below, which would make them huge
  // unsigned indexes.
  if (at.row < 0 || at.column < 0 || at.row >= static_cast<std::int64_t>(rows.size())) {
    return std::nullopt;
  }
  const std::vector<std::string>& row = rows[static_cast<std::size_t>(at.row)];
  if (at.column >= static_cast<std::int64_t>(row.size())) return std::nullopt;
  // The view points into `rows`, so it must not outlive this geometry.
  return row[static_cast<std::size_t>(at.column)];
}

}  // namespace yorune

std::size_t std::hash<yorune::KeyboardGeometry::Position>::operator()(
    const yorune::KeyboardGeometry::Position& position) const noexcept {
  std::size_t seed = std::hash<std::int64_t>{}(position.row);
  yorune::hashCombine(seed, std::hash<std::int64_t>{}(position.column));
  return seed;
}
