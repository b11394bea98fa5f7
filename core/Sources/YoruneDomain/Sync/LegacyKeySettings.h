#pragma once

// Folds the key settings of early releases ("conversionKeys", "modeKeys") into the keymap, and
// reads and writes the "keymap" value for every keymap migration.

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "YoruneDomain/Settings/Keymap.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Sync/SettingsObject.h"

namespace yorune::LegacyKeySettings {

inline constexpr std::string_view conversionKeysField = "conversionKeys";
inline constexpr std::string_view modeKeysField = "modeKeys";

/// Mode-key name to action name, as "modeKeys" stored them.
using TextMap = std::map<std::string, std::string, text::CanonicalLess>;

/// Removes both legacy members and, when either was present, folds what the user changed into
/// "keymap" (the standard preset when it is missing or unreadable): changed conversion keys
/// first, then changed mode keys. Without legacy members nothing changes. Never fails.
void upgrade(SettingsObject& settings);

/// The types `decode` reads: a keymap and the mode keys' map.
template <class T>
concept Decodable = std::same_as<T, Keymap> || std::same_as<T, TextMap>;

/// The value read as `T`, or none on any decoding error.
template <Decodable T>
std::optional<T> decode(const JSONValue& value);

/// The keymap's stored form: bindings, then the unreadable elements as they were read.
std::optional<JSONValue> encode(const Keymap& keymap);

}  // namespace yorune::LegacyKeySettings
