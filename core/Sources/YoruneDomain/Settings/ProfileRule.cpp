/*
 * Decides on which platform a profile rule is shown, moves a rule among the shown ones and holds
 * the starting rules. One list carries the rules of both platforms, so a place among the shown
 * rules is not an index into the list; `swapPositions` translates between the two. `canMove` and
 * `move` both rest on it and so agree on which moves are possible. A rule to move is found by
 * value, not by index.
 */
#include "YoruneDomain/Settings/ProfileRule.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

bool ProfileRule::operator==(const ProfileRule& other) const {
  return profile == other.profile &&
         text::canonicallyEqual(applicationPrefix, other.applicationPrefix);
}

namespace {

bool endsWithExe(std::string_view prefix) {
  // For a shorter prefix `size() - 4` would wrap around to a huge position and `substr` would
  // throw. The bare ".exe" is just long enough and passes.
  if (prefix.size() < 4) return false;
  const std::string_view tail = prefix.substr(prefix.size() - 4);
  // Only ASCII can spell ".exe" in any case; a full lowercase mapping would change nothing else
  // at the end.
  constexpr std::string_view exe = ".exe";
  for (std::size_t i = 0; i < 4; ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != exe[i]) return false;
  }
  return true;
}

// Copies each prefix into a string of its own and gives all the rules the same profile.
std::vector<ProfileRule> rulesOf(std::initializer_list<std::string_view> prefixes,
                                 AppProfile profile) {
  std::vector<ProfileRule> rules;
  rules.reserve(prefixes.size());
  for (std::string_view prefix : prefixes) rules.push_back({std::string(prefix), profile});
  return rules;
}

// The list indices of the shown rule equal to `rule` and of the shown rule `offset` places away
// among the shown rules; none when either is missing.
std::optional<std::pair<std::size_t, std::size_t>> swapPositions(std::span<const ProfileRule> rules,
                                                                 const ProfileRule& rule,
                                                                 ProfileRuleMoveOptions options) {
  // The list index of each shown rule. For the list "com.a", "x.exe", "com.b" on macOS it holds 0
  // and 2, so moving "com.a" by 1 gives the pair 0 and 2 and steps over "x.exe".
  std::vector<std::size_t> visible;
  std::optional<std::size_t> position;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (!rules[i].isShown(options.platform)) continue;
    // `position` counts shown rules, so it is taken before this rule is pushed. Once set it stays,
    // so the first of several equal rules is the one that moves.
    if (!position && rules[i] == rule) position = visible.size();
    visible.push_back(i);
  }
  if (!position) return std::nullopt;
  // The target is checked against the bounds before it is formed, so that no offset overflows.
  const auto p = static_cast<std::int64_t>(*position);
  const auto last = static_cast<std::int64_t>(visible.size()) - 1;
  // With three shown rules and the rule in the middle, `last` is 2 and `p` is 1, so offsets from
  // -1 to 1 pass and 2 or -2 give none.
  if (options.offset >= 0 ? options.offset > last - p : options.offset < -p) return std::nullopt;
  const auto target = static_cast<std::size_t>(p + options.offset);
  return std::pair{visible[*position], visible[target]};
}

}  // namespace

bool ProfileRule::isShown(ApplicationPlatform platform) const {
  switch (platform) {
    case ApplicationPlatform::windows:
      // "cmd.exe" shows on Windows only, "com.apple.Terminal" on macOS only and "cmd" on both.
      return endsWithExe(applicationPrefix) || applicationPrefix.find('.') == std::string::npos;
    case ApplicationPlatform::macOS:
      return !endsWithExe(applicationPrefix);
  }
  // Reached only by a value outside the enum, since both cases return above.
  return false;
}

ProfileRule ProfileRule::decode(const JSONValue& value) {
  const decoding::Record record(value);
  return ProfileRule{.applicationPrefix = record.string("applicationPrefix"),
                     .profile = record.enumeration<AppProfile>("profile", "AppProfile")};
}

JSONValue ProfileRule::encode() const {
  return decoding::ObjectBuilder()
      .set("applicationPrefix", applicationPrefix)
      .set("profile", profile)
      .build();
}

// Writes the length of the prefix and not its text, so the output does not tell which application
// the rule names.
std::ostream& operator<<(std::ostream& out, const ProfileRule& rule) {
  return out << "ProfileRule(prefixLength: " << text::characterCount(rule.applicationPrefix)
             << ", profile: " << name(rule.profile) << ")";
}

// The result holds copies, and its indices differ from those of `rules` as soon as a rule before
// them is hidden.
std::vector<ProfileRule> shown(std::span<const ProfileRule> rules, ApplicationPlatform platform) {
  std::vector<ProfileRule> result;
  for (const ProfileRule& rule : rules) {
    if (rule.isShown(platform)) result.push_back(rule);
  }
  return result;
}

bool canMove(std::span<const ProfileRule> rules, const ProfileRule& rule,
             ProfileRuleMoveOptions options) {
  return swapPositions(rules, rule, options).has_value();
}

// Exchanges two rules and does not shift those between them: with an offset of 2, the shown rules
// A, B, C become C, B, A.
void move(std::vector<ProfileRule>& rules, const ProfileRule& rule,
          ProfileRuleMoveOptions options) {
  if (const auto positions = swapPositions(rules, rule, options)) {
    std::swap(rules[positions->first], rules[positions->second]);
  }
}

// Built once, on the first call, even when several threads make it together; later calls return
// the same list.
const std::vector<ProfileRule>& DefaultSettings::terminalRules() {
  static const std::vector<ProfileRule> rules = rulesOf(
      {
          "com.apple.Terminal",
          "com.googlecode.iterm2",
          "net.kovidgoyal.kitty",
          "com.github.wez.wezterm",
          "dev.warp.Warp",
          "io.alacritty",
          "org.alacritty",
          "co.zeit.hyper",
          "windowsterminal.exe",
          "cmd.exe",
          "powershell.exe",
          "pwsh.exe",
          "conhost.exe",
          "wezterm-gui.exe",
          "alacritty.exe",
      },
      AppProfile::terminal);
  return rules;
}

// The lookup tests whether an identifier begins with the prefix, so "com.jetbrains." with its
// final dot covers every identifier below that name, while a full name such as "code.exe" also
// matches anything longer that starts with it.
const std::vector<ProfileRule>& DefaultSettings::programmingRules() {
  static const std::vector<ProfileRule> rules = rulesOf(
      {
          "com.microsoft.VSCode",
          "com.todesktop.230313mzl4w4u92",
          "com.jetbrains.",
          "com.google.android.studio",
          "dev.zed.Zed",
          "com.apple.dt.Xcode",
          "com.sublimetext.",
          "org.vim.MacVim",
          "com.panic.Nova",
          "code.exe",
          "cursor.exe",
          "devenv.exe",
          "idea64.exe",
          "pycharm64.exe",
          "rider64.exe",
          "clion64.exe",
          "webstorm64.exe",
          "goland64.exe",
          "zed.exe",
          "sublime_text.exe",
      },
      AppProfile::programming);
  return rules;
}

}  // namespace yorune
