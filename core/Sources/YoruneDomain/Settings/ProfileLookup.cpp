// The lookups from an application identifier to its profile rules.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// Lowercases into a buffer that keeps its storage from one rule to the next.
void assignLowercased(std::string& target, std::string_view text) {
  if (!ascii::isASCII(text)) {
    target = text::lowercased(text);
    return;
  }
  target.assign(text);
  for (char& c : target) c = ascii::lowercased(c);
}

AppProfile firstMatch(const std::vector<ProfileRule>& rules,
                      std::optional<std::string_view> application, bool focusMode) {
  if (!application) return AppProfile::standard;
  std::string identifier;
  assignLowercased(identifier, *application);
  std::string prefix;
  // The first match in list order wins, however long or short its prefix.
  for (const ProfileRule& rule : rules) {
    if (setsModeOnFocus(rule.profile) != focusMode) continue;
    assignLowercased(prefix, rule.applicationPrefix);
    if (text::hasPrefix(identifier, prefix)) return rule.profile;
  }
  return AppProfile::standard;
}

}  // namespace

AppProfile Settings::profile(std::optional<std::string_view> application) const {
  return firstMatch(profileRules, application, false);
}

AppProfile Settings::modeProfile(std::optional<std::string_view> application) const {
  return firstMatch(profileRules, application, true);
}

}  // namespace yorune
