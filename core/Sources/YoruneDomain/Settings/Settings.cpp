/*
 * Builds the default lists of a settings record, compares whole records, answers questions derived
 * from several fields, and stores custom themes. Equality is expanded from the same field table
 * that declares the record's members, so a field added to the table is compared as well. The
 * queries leave the record unchanged. Storing a theme updates both the theme list and the selected
 * id, which the active-theme lookup later matches against each other.
 */
#include "YoruneDomain/Settings/Settings.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// Texts compare under canonical equivalence wherever the record holds them bare; every other
// field brings its own equality.
bool fieldsEqual(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Order and length count: the same texts in another order make the lists unequal.
  return std::ranges::equal(a, b, text::CanonicalEqual{});
}

bool fieldsEqual(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a.has_value() || text::canonicallyEqual(*a, *b);
}

// For the two types above, the non-template overloads win over this catch-all, which keeps their
// canonical comparison. A floating-point field holding NaN makes a record unequal even to itself.
template <class T>
bool fieldsEqual(const T& a, const T& b) {
  return a == b;
}

}  // namespace

Settings::Settings() = default;

// Built in place: a braced list would copy the bundled descriptor twice.
std::vector<AssociationDictionary> Settings::defaultAssociationDictionaries() {
  std::vector<AssociationDictionary> dictionaries;
  dictionaries.reserve(1);
  dictionaries.push_back(DefaultSettings::bundledAssociationDictionary());
  return dictionaries;
}

std::vector<ProfileRule> Settings::defaultProfileRules() {
  const std::vector<ProfileRule>& terminal = DefaultSettings::terminalRules();
  const std::vector<ProfileRule>& programming = DefaultSettings::programmingRules();
  std::vector<ProfileRule> rules;
  rules.reserve(terminal.size() + programming.size());
  rules.insert(rules.end(), terminal.begin(), terminal.end());
  rules.insert(rules.end(), programming.begin(), programming.end());
  return rules;
}

bool Settings::operator==(const Settings& other) const {
#define YORUNE_SETTINGS_FIELD(name, type, initial) \
  if (!fieldsEqual(name, other.name)) return false;
// Record fields are left out of the JSON option table, but this alias makes them count in equality
// like any option.
#define YORUNE_SETTINGS_RECORD_FIELD YORUNE_SETTINGS_FIELD
#include "YoruneDomain/Settings/SettingsFields.inc"
#undef YORUNE_SETTINGS_FIELD
#undef YORUNE_SETTINGS_RECORD_FIELD
  return true;
}

std::optional<EmojiPlacement> Settings::emojiPlacement() const {
  // Either switch alone is enough to place emoji. A position of 3, counted from one, gives index
  // 2.
  if (!emojiConversion && !emojiWordConversion) return std::nullopt;
  // The lowest position stays where it is rather than wrapping round.
  const std::int64_t index = emojiCandidatePosition == std::numeric_limits<std::int64_t>::min()
                                 ? emojiCandidatePosition
                                 : emojiCandidatePosition - 1;
  return EmojiPlacement{.index = index, .count = emojiCandidateCount};
}

bool Settings::liveConverts(std::int64_t readingLength) const {
  // The comparison is strict: with a skip length of 2, a reading of length 2 stays unconverted and
  // one of 3 converts.
  return liveConversion && readingLength > liveConversionSkipLength;
}

std::set<NumberForms::Kind> Settings::numberFormKinds() const {
  std::set<NumberForms::Kind> kinds;
  // This switch overrides the four below, whose values stay stored while it is off.
  if (!numberFormConversion) return kinds;
  if (numberFormCircled) kinds.insert(NumberForms::Kind::circled);
  if (numberFormParenthesized) kinds.insert(NumberForms::Kind::parenthesized);
  if (numberFormKanji) kinds.insert(NumberForms::Kind::kanji);
  if (numberFormRoman) kinds.insert(NumberForms::Kind::roman);
  return kinds;
}

Settings Settings::keepingCommands(const Settings& other) const {
  Settings copy = *this;
  copy.launcherCommands = other.launcherCommands;
  copy.commands = other.commands;
  return copy;
}

// Clamping relies on an empty result while an id is set to detect a dangling selection and clear
// it.
std::optional<CustomTheme> Settings::activeCustomTheme() const {
  if (!customThemeID) return std::nullopt;
  for (const CustomTheme& theme : customThemes) {
    if (text::canonicallyEqual(theme.id, *customThemeID)) return theme;
  }
  return std::nullopt;
}

void Settings::saveCustomTheme(const CustomTheme& theme) {
  // Both refusals throw before the first write, which is what leaves the record unchanged.
  if (!theme.isValid()) throw CodedError(CustomThemeRejection::invalid);
  const auto stored = std::find_if(customThemes.begin(), customThemes.end(),
                                   [&theme](const CustomTheme& candidate) {
                                     return text::canonicallyEqual(candidate.id, theme.id);
                                   });
  if (stored != customThemes.end()) {
    *stored = theme;
  } else {
    // The limit applies only to a new id, so a stored theme can still be replaced when the list is
    // full.
    if (static_cast<std::int64_t>(customThemes.size()) >= DefaultSettings::maximumCustomThemes) {
      throw CodedError(CustomThemeRejection::full);
    }
    customThemes.push_back(theme);
  }
  customThemeID = theme.id;
}

std::string description(const Settings& settings) {
  return "Settings(userDictionary: " + std::to_string(settings.userDictionary.size()) +
         " 語, commands: " + std::to_string(settings.commands.size()) + ")";
}

std::ostream& operator<<(std::ostream& out, const Settings& settings) {
  return out << description(settings);
}

const Settings& DefaultSettings::settings() {
  // A function-local static is initialised on the first call, safely across threads, and the
  // reference stays valid until program exit.
  static const Settings value;
  return value;
}

}  // namespace yorune
