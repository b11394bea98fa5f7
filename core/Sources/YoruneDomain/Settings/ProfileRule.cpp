#include "YoruneDomain/Settings/ProfileRule.h"

#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

bool ProfileRule::operator==(const ProfileRule& other) const {
  return profile == other.profile &&
         text::canonicallyEqual(applicationPrefix, other.applicationPrefix);
}

namespace {

bool endsWithExe(std::string_view prefix) {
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

std::vector<ProfileRule> rulesOf(std::initializer_list<std::string_view> prefixes,
                                 AppProfile profile) {
  std::vector<ProfileRule> rules;
  rules.reserve(prefixes.size());
  for (std::string_view prefix : prefixes) rules.push_back({std::string(prefix), profile});
  return rules;
}

}  // namespace

bool ProfileRule::isShown(ApplicationPlatform platform) const {
  switch (platform) {
    case ApplicationPlatform::windows:
      return endsWithExe(applicationPrefix) || applicationPrefix.find('.') == std::string::npos;
    case ApplicationPlatform::macOS:
      return !endsWithExe(applicationPrefix);
  }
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

std::ostream& operator<<(std::ostream& out, const ProfileRule& rule) {
  return out << "ProfileRule(prefixLength: " << text::characterCount(rule.applicationPrefix)
             << ", profile: " << name(rule.profile) << ")";
}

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
