#pragma once

// Folds the key settings of early releases ("conversionKeys", "modeKeys") into the keymap, and
// reads and writes the "keymap" value for every keymap migration.

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// The "keymap" value while migrations change its bindings: the bindings, and apart from them the
/// elements that are no binding, which every step carries unchanged and in order. The carried
/// elements are moved, never copied, between the value and this.
struct WorkingKeymap {
  /// The bindings, without unknown elements.
  Keymap bindings;
  std::vector<JSONValue> carried;

  /// The value read as `decode` reads it, its elements that are no binding moved out of it; none,
  /// and the value as it was, for a value that is no array. The value is then left valid but
  /// unspecified.
  static std::optional<WorkingKeymap> take(JSONValue& value);

  /// What `decode` reads from the stored form of these bindings: a binding whose stored form reads
  /// as another binding becomes that one, and one whose stored form reads as none is carried,
  /// ahead of the carried elements, as its stored form.
  void readBack();

  /// The stored form, as `encode` writes it, with the carried elements moved in.
  JSONValue encode() &&;
};

}  // namespace yorune::LegacyKeySettings
