#pragma once

#include <array>
#include <string_view>

namespace yorune {

struct PaletteItem {
  /// What a palette item is; stored by case name.
  enum class Kind { emoji, symbol, kaomoji };
};

constexpr std::array<std::string_view, 3> caseNames(PaletteItem::Kind) {
  return {"emoji", "symbol", "kaomoji"};
}

}  // namespace yorune
