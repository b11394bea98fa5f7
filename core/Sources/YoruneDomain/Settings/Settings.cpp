#include "YoruneDomain/Settings/Settings.h"

#include <span>
#include <string_view>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// Texts compare under canonical equivalence wherever the record holds them bare; every other
// field brings its own equality.
bool fieldsEqual(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!text::canonicallyEqual(a[i], b[i])) return false;
  }
  return true;
}

bool fieldsEqual(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a.has_value() || text::canonicallyEqual(*a, *b);
}

template <class T>
bool fieldsEqual(const T& a, const T& b) {
  return a == b;
}

}  // namespace

Settings::Settings() = default;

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
#define YORUNE_SETTINGS_RECORD_FIELD YORUNE_SETTINGS_FIELD
#include "YoruneDomain/Settings/SettingsFields.inc"
#undef YORUNE_SETTINGS_FIELD
#undef YORUNE_SETTINGS_RECORD_FIELD
  return true;
}

const Settings& DefaultSettings::settings() {
  static const Settings value;
  return value;
}

}  // namespace yorune
