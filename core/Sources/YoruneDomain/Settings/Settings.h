#pragma once

// The user's whole configuration as one value.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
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
#include "YoruneDomain/Support/DecodingError.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/JSONWriter.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/EmojiPlacement.h"
#include "YoruneDomain/Symbols/NumberForms.h"
#include "YoruneDomain/Symbols/SymbolRule.h"

namespace yorune {

/// Every option of the input method, with the user's lists, as one value; copies are
/// independent. Every field is public and writable, starts at its default and changes nothing
/// else when written. The fields, in declaration order, are those of `SettingsFields.inc`.
struct Settings {
  /// Why `saveCustomTheme` refused a theme.
  enum class CustomThemeRejection { invalid, full };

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

  /// Where emoji candidates go: the 0-based `emojiCandidatePosition - 1` (INT64_MIN stays
  /// INT64_MIN) and `emojiCandidateCount`; none when both emoji options are off.
  std::optional<EmojiPlacement> emojiPlacement() const;
  /// True when live conversion is on and the reading is longer than `liveConversionSkipLength`.
  bool liveConverts(std::int64_t readingLength) const;
  /// The number form kinds switched on; empty when number forms are off.
  std::set<NumberForms::Kind> numberFormKinds() const;
  /// A copy of this value with `launcherCommands` and `commands` taken from `other`.
  Settings keepingCommands(const Settings& other) const;
  /// The first of `customThemes` whose `id` is canonically equal to `customThemeID` (no case
  /// folding); none without a selection or a match.
  std::optional<CustomTheme> activeCustomTheme() const;
  /// Stores the theme in place of the first with its `id`, or appends it, and selects it.
  /// Throws `CodedError<CustomThemeRejection>`: `invalid` for a theme that is not valid, `full`
  /// for a new `id` when 50 themes are stored; nothing changes then.
  void saveCustomTheme(const CustomTheme& theme);

  /// Repairs every field in place so the rest of the system may use it unchecked: numbers into
  /// their ranges (a NaN or infinity to its default first), invalid, repeated and surplus list
  /// elements dropped, the bundled association list restored, a dangling theme selection
  /// cleared. Never fails.
  void clampToValidRanges();

  /// Reads the settings document tolerantly: from `Settings()`, each option on its own (a
  /// missing, null or undecodable value keeps the default; a list skips undecodable elements),
  /// "schemaVersion" (below 21 reads as 21), every other key carried in `unknownFields`; then
  /// clamps. Never fails. The document is not migrated: one written by an older release misses
  /// the upgrades its version calls for, and loses them for good once written back (stamped with
  /// the current version); a settings file is read with `SettingsCoding::decode`.
  static Settings decode(const JSONValue::Object& object);
  /// As above; throws `DecodingError` with the type-mismatch message for a value that is no
  /// object.
  static Settings decode(const JSONValue& value);
  /// As the reader of a const object, taking what the record carries out of the object: the
  /// unknown members and the keymap's unknown elements move instead of being copied, in constant
  /// time for a value that is a parsed document of its own or no part of one. The object is left
  /// valid but unspecified.
  static Settings decode(JSONValue::Object&& object);
  /// Every option (`customThemeID` only when set), "schemaVersion" (21 at least) and the members
  /// of `unknownFields` that no option or the version claims.
  JSONValue encode() const;

  /// What `encode()` gives, for writing without a copy of what the record carries: it holds the
  /// options and refers to `unknownFields` and the keymap's unknown elements where they lie, so
  /// the record must outlive it unchanged, and none is made of a temporary record. It is neither
  /// copied nor moved, since its view refers to what it holds, and a temporary gives no view.
  class EncodedView {
   public:
    explicit EncodedView(const Settings& settings);
    explicit EncodedView(const Settings&&) = delete;
    EncodedView(const EncodedView&) = delete;
    EncodedView& operator=(const EncodedView&) = delete;

    /// Written, it gives the text of `encode()`, byte for byte.
    JSONView view() const& { return JSONView::object(members_); }
    JSONView view() const&& = delete;

   private:
    JSONValue::Object options_;
    JSONValue::Array bindings_;
    std::vector<JSONView> keymap_;
    std::vector<JSONViewMember> members_;
  };

  /// The 132 option keys; "schemaVersion" is none. Built once.
  static const std::set<std::string_view, text::CanonicalLess>& fieldNames();

  /// The style profile for an application: that of the first style rule, in list order, whose
  /// prefix begins the identifier, both lowercased; `standard` with no identifier or no match.
  /// Neither side is trimmed or validated.
  AppProfile profile(std::optional<std::string_view> application) const;
  /// The same over the focus-mode rules: `standard` means that no focus-mode rule applies.
  AppProfile modeProfile(std::optional<std::string_view> application) const;

 private:
  static std::vector<AssociationDictionary> defaultAssociationDictionaries();
  static std::vector<ProfileRule> defaultProfileRules();
};

constexpr std::array<std::string_view, 2> caseNames(Settings::CustomThemeRejection) {
  return {"invalid", "full"};
}

/// "Settings(userDictionary: N 語, commands: M)"; no other content.
std::string description(const Settings& settings);
std::ostream& operator<<(std::ostream& out, const Settings& settings);

namespace DefaultSettings {

/// `Settings()`, built once on first use.
const Settings& settings();

}  // namespace DefaultSettings

}  // namespace yorune
