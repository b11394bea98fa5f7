#pragma once

// The six starting keymaps the user picks from, kept as texts of one binding a line.

#include <array>
#include <optional>
#include <ostream>
#include <string_view>

#include "YoruneDomain/Settings/Keymap.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// A starting keymap; stored by case name. `standard` is also the default keymap.
enum class KeymapPreset { standard, windows, mac, emacs, vim, atok };

constexpr std::array<std::string_view, 6> caseNames(KeymapPreset) {
  return {"standard", "windows", "mac", "emacs", "vim", "atok"};
}

/// The preset's text: state, key notation and command separated by tabs, one binding a line,
/// lines separated by line feeds, no final line feed.
std::string_view source(KeymapPreset preset);

/// The bindings of `source`, in its order, with no unknown entries.
Keymap keymap(KeymapPreset preset);

/// The first preset, in case order, whose bindings equal the keymap's element by element;
/// unknown entries are not compared. None for any other keymap, a reordered one included.
std::optional<KeymapPreset> matchingKeymapPreset(const Keymap& keymap);

std::ostream& operator<<(std::ostream& out, KeymapPreset preset);

}  // namespace yorune
