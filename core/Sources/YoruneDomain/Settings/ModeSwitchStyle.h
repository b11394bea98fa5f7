#pragma once

// How the Eisu and Kana keys change the input mode.

#include <array>
#include <optional>
#include <ostream>
#include <string_view>

#include "YoruneDomain/Settings/Keymap.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// `separate`: plain Eisu turns direct input on and plain Kana turns Japanese input on.
/// `single`: either key toggles the mode. Stored by case name.
enum class ModeSwitchStyle { separate, single };

constexpr std::array<std::string_view, 2> caseNames(ModeSwitchStyle) {
  return {"separate", "single"};
}

inline constexpr ModeSwitchStyle recommendedModeSwitchStyle = ModeSwitchStyle::separate;

/// The keymap with its `anywhere` bindings of plain Eisu and plain Kana replaced by the style's
/// two bindings, appended at the end. Those keys with modifiers, or bound for a concrete state,
/// stay where they are; unknown entries are kept.
Keymap applied(ModeSwitchStyle style, const Keymap& to);

/// The style whose two bindings are exactly the keymap's `anywhere` bindings of plain Eisu and
/// plain Kana, compared as sets (order and repeats do not matter); none for any other set.
std::optional<ModeSwitchStyle> currentModeSwitchStyle(const Keymap& in);

std::ostream& operator<<(std::ostream& out, ModeSwitchStyle style);

}  // namespace yorune
