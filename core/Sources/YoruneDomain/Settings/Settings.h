#pragma once

// The user's whole configuration as one value.

#include "YoruneDomain/Input/InputMode.h"
#include "YoruneDomain/Settings/Keymap.h"
#include "YoruneDomain/Settings/KeymapPreset.h"
#include "YoruneDomain/Settings/TextStyle.h"

namespace yorune {

/// Every field is public and writable and starts at its default; fields stay in declaration
/// order, one a line.
struct Settings {
  InputStyle inputStyle = InputStyle::romaji;
  KeyboardLayout keyboardLayout = KeyboardLayout::system;
  YenKeyPolicy yenKey = YenKeyPolicy::alwaysBackslash;
  PunctuationStyle punctuation = PunctuationStyle::toutenKuten;
  BracketStyle brackets = BracketStyle::corner;
  SlashStyle slash = SlashStyle::nakaguro;
  CharacterWidth spaceWidth = CharacterWidth::halfwidth;
  CharacterWidth numberWidth = CharacterWidth::halfwidth;
  CharacterWidth alphabetWidth = CharacterWidth::halfwidth;
  /// The user's bindings; by default the standard preset's, sharing its index.
  Keymap keymap = yorune::keymap(KeymapPreset::standard);
  OkuriganaStyle okuriganaStyle = OkuriganaStyle::standard;

  bool operator==(const Settings&) const = default;
};

}  // namespace yorune
