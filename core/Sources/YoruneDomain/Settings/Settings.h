#pragma once

// The user's whole configuration as one value.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "YoruneDomain/Association/AssociationDictionary.h"
#include "YoruneDomain/Correction/CorrectionCustomization.h"
#include "YoruneDomain/Correction/ReadingCorrectionRule.h"
#include "YoruneDomain/Correction/WordLanguage.h"
#include "YoruneDomain/Dictionary/ImportedDictionary.h"
#include "YoruneDomain/Dictionary/TermField.h"
#include "YoruneDomain/Input/ConversionMacro.h"
#include "YoruneDomain/Input/InputMode.h"
#include "YoruneDomain/Notes/HomophoneNote.h"
#include "YoruneDomain/Romaji/RomajiTable.h"
#include "YoruneDomain/Settings/CustomTheme.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Settings/InputStyles.h"
#include "YoruneDomain/Settings/Keymap.h"
#include "YoruneDomain/Settings/KeymapPreset.h"
#include "YoruneDomain/Settings/LauncherCommand.h"
#include "YoruneDomain/Settings/ProfileRule.h"
#include "YoruneDomain/Settings/TextStyle.h"
#include "YoruneDomain/Settings/UserDictionaryEntry.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Symbols/SymbolRule.h"

namespace yorune {

/// Every option of the input method, with the user's lists, as one value; copies are
/// independent. Every field is public and writable, starts at its default and changes nothing
/// else when written. The fields, in declaration order, are those of `SettingsFields.inc`.
struct Settings {
#define YORUNE_SETTINGS_FIELD(name, type, initial) type name = initial;
#define YORUNE_SETTINGS_RECORD_FIELD(name, type, initial) type name = initial;
#include "YoruneDomain/Settings/SettingsFields.inc"
#undef YORUNE_SETTINGS_FIELD
#undef YORUNE_SETTINGS_RECORD_FIELD

  /// The default configuration: the standard keymap (sharing the preset's index), the 23 built-in
  /// macros, the bundled association list, the terminal then the programming profile rules, and
  /// schema version 21.
  Settings();

  /// Field by field, `unknownFields` and `schemaVersion` included; texts compare under canonical
  /// equivalence.
  bool operator==(const Settings& other) const;

  /// The style profile for an application: that of the first style rule, in list order, whose
  /// prefix begins the identifier, both lowercased; `standard` with no identifier or no match.
  /// Neither side is trimmed or validated.
  AppProfile profile(std::optional<std::string_view> application) const;
  /// The same over the focus-mode rules: `standard` means that no focus-mode rule applies.
  AppProfile modeProfile(std::optional<std::string_view> application) const;

 private:
  static std::vector<ProfileRule> defaultProfileRules();
};

namespace DefaultSettings {

/// `Settings()`, built once on first use.
const Settings& settings();

}  // namespace DefaultSettings

}  // namespace yorune
