/*
 * Translates between a mode switch style and the two keymap bindings that express it. `applied`
 * writes the bindings into a keymap, and `currentModeSwitchStyle` reads the style back by
 * comparing the bindings it finds with what `entries` gives for each style. Both select bindings
 * with `isSwitchBinding`, so a change to that test alters what is replaced and what is recognised
 * together.
 */
#include "YoruneDomain/Settings/ModeSwitchStyle.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

KeyStroke plain(KeyStroke::Key key) { return KeyStroke{std::move(key)}; }

bool isSwitchKey(const KeyStroke& stroke) {
  return stroke == plain(KeyStroke::Key::eisu()) || stroke == plain(KeyStroke::Key::kana());
}

bool isSwitchBinding(const KeymapEntry& entry) {
  return entry.state == KeymapState::anywhere && isSwitchKey(entry.stroke);
}

std::vector<KeymapEntry> entries(ModeSwitchStyle style) {
  KeymapCommand eisu = KeymapCommand::toggleMode;
  KeymapCommand kana = KeymapCommand::toggleMode;
  switch (style) {
    case ModeSwitchStyle::separate:
      eisu = KeymapCommand::directMode;
      kana = KeymapCommand::japaneseMode;
      break;
    case ModeSwitchStyle::single:
      break;
  }
  return {KeymapEntry{KeymapState::anywhere, plain(KeyStroke::Key::eisu()), eisu},
          KeymapEntry{KeymapState::anywhere, plain(KeyStroke::Key::kana()), kana}};
}

// Set equality for the handful of bindings involved.
bool sameSet(const std::vector<KeymapEntry>& a, const std::vector<KeymapEntry>& b) {
  // Inclusion is tested both ways. One way alone would let a keymap with no switch bindings match
  // the first style, since an empty list lies within any other.
  const auto within = [](const std::vector<KeymapEntry>& x, const std::vector<KeymapEntry>& y) {
    return std::all_of(x.begin(), x.end(), [&y](const KeymapEntry& entry) {
      return std::find(y.begin(), y.end(), entry) != y.end();
    });
  };
  return within(a, b) && within(b, a);
}

}  // namespace

Keymap applied(ModeSwitchStyle style, const Keymap& to) {
  std::vector<KeymapEntry> result = to.entries();
  // The old bindings go before the new ones are appended, because the same test would remove those
  // too.
  std::erase_if(result, isSwitchBinding);
  for (KeymapEntry& entry : entries(style)) result.push_back(std::move(entry));
  return Keymap(std::move(result), to.unknownEntries());
}

std::optional<ModeSwitchStyle> currentModeSwitchStyle(const Keymap& in) {
  std::vector<KeymapEntry> found;
  for (const KeymapEntry& entry : in.entries()) {
    if (isSwitchBinding(entry)) found.push_back(entry);
  }
  for (const ModeSwitchStyle style : allCases<ModeSwitchStyle>()) {
    if (sameSet(found, entries(style))) return style;
  }
  return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, ModeSwitchStyle style) { return out << name(style); }

}  // namespace yorune
