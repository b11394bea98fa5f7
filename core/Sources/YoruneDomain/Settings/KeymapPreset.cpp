/*
 * Parses the six preset texts into keymaps and recognises a keymap that equals one of them. The
 * texts are parsed together on first use and the result is kept for the rest of the run. `keymap`
 * hands out copies from that table and `matchingKeymapPreset` compares against it, both indexing
 * it by the enum's value.
 */
#include "YoruneDomain/Settings/KeymapPreset.h"

#include <cstddef>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

#include "YoruneDomain/Settings/KeymapPresetTexts.inc"

// Indexed by the value of `KeymapPreset`, so the order must follow the enum's: `vim` is 4 and
// picks `vimSource`.
constexpr std::array<std::string_view, 6> kSources{standardSource, windowsSource, macSource,
                                                   emacsSource,    vimSource,     atokSource};

// Each preset parsed once; copies of these keymaps share their index.
const std::array<Keymap, 6>& parsedPresets() {
  static const std::array<Keymap, 6> presets = [] {
    std::array<Keymap, 6> parsed;
    for (std::size_t i = 0; i < kSources.size(); ++i) parsed[i] = Keymap(Keymap::rows(kSources[i]));
    return parsed;
  }();
  return presets;
}

}  // namespace

std::string_view source(KeymapPreset preset) { return kSources[static_cast<std::size_t>(preset)]; }

Keymap keymap(KeymapPreset preset) { return parsedPresets()[static_cast<std::size_t>(preset)]; }

std::optional<KeymapPreset> matchingKeymapPreset(const Keymap& keymap) {
  for (const KeymapPreset preset : allCases<KeymapPreset>()) {
    if (parsedPresets()[static_cast<std::size_t>(preset)].entries() == keymap.entries()) {
      return preset;
    }
  }
  return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, KeymapPreset preset) { return out << name(preset); }

}  // namespace yorune
