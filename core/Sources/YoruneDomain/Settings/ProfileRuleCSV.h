#pragma once

// The application-rule CSV ("app_id,mode") and the test every stored or imported identifier
// passes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "YoruneDomain/Input/InputMode.h"
#include "YoruneDomain/Settings/ProfileRule.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
struct Settings;
}

namespace yorune::ProfileRuleCSV {

/// The first line of an exported file.
inline constexpr std::string_view header = "app_id,mode";

/// The 14 characters an identifier may hold besides letters and numbers: . - _ space + ( ) & ! #
/// ' ~ [ ].
const std::set<std::string, std::less<>>& identifierSymbols();

/// True for 1 to 255 characters, each a letter, a number or one of `identifierSymbols`, not
/// starting with "=", "+", "-", "@" or a space (which a spreadsheet would read as a formula or
/// trim) and not ending with a space.
bool isValidIdentifier(std::string_view identifier);

using Aliases =
    std::unordered_map<std::string, AppProfile, text::CanonicalHash, text::CanonicalEqual>;

/// The seven Japanese mode labels a file may give in place of a case name ("標準", "記号を半角",
/// "コマンドを英字", "IME を使わない", "IME をオフ", "IME をオン", "IME のオンオフを記憶"),
/// matched exactly (the space after "IME" is an ASCII space). Built once on first use.
const Aliases& aliases();

/// The slot a rule competes for: the same application, letter case aside, and the same kind
/// (style or focus mode).
struct RuleKey {
  /// The rule's prefix, lowercased.
  std::string application;
  bool setsModeOnFocus = false;

  RuleKey() = default;
  RuleKey(std::string application, bool setsModeOnFocus)
      : application(std::move(application)), setsModeOnFocus(setsModeOnFocus) {}
  explicit RuleKey(const ProfileRule& rule);

  /// Both fields; the application under canonical equivalence.
  bool operator==(const RuleKey& other) const;
};

/// "RuleKey(applicationLength: N, setsModeOnFocus: B)"; never the text.
std::ostream& operator<<(std::ostream& out, const RuleKey& key);

/// The rules of a CSV text: each rule line of exactly two comma-separated fields, trimmed, whose
/// mode is a case name or an alias and whose prefix passes `isValidIdentifier`, in order, the
/// prefix as written. A line whose `RuleKey` an earlier rule has is skipped; reading stops at
/// `DefaultSettings::maximumProfileRules` rules. Never fails: unusable lines are left out. There
/// is no quoting: a double quote is an ordinary character.
std::vector<ProfileRule> parse(std::string_view text);

/// `header`, then one line a rule (prefix, ",", case name), each line ended by a line feed.
/// Rules are written as they are, neither validated nor de-duplicated, so the text reads back
/// the same only when every prefix passes `isValidIdentifier` and no two rules share a key.
std::string write(std::span<const ProfileRule> rules);

/// Puts imported rules in front of the settings' profile rules: every rule whose `RuleKey` an
/// imported rule has is removed (the others keep their order), the imported rules go first in
/// their order, and the whole record is then clamped to its valid ranges.
void merge(std::span<const ProfileRule> imported, Settings& settings);

/// The number of rule lines of a CSV text: the non-empty lines, trimmed, that are no comment
/// (starting with "#") and no header (`header` in any letter case).
std::int64_t ruleLineCount(std::string_view text);

}  // namespace yorune::ProfileRuleCSV

template <>
struct std::hash<yorune::ProfileRuleCSV::RuleKey> {
  /// Equal keys hash alike.
  std::size_t operator()(const yorune::ProfileRuleCSV::RuleKey& key) const noexcept;
};
