/*
 * Pins which application identifiers a profile rule may hold, on which platform a rule is shown,
 * and the exact JSON of one rule. The default rule lists then go through the same two predicates
 * as the small tables, so a change to the identifier check or the platform choice is also measured
 * against the real defaults.
 */
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/ProfileRule.h"
#include "YoruneDomain/Settings/ProfileRuleCSV.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

TEST(ProfileRuleTests, IdentifierTest) {
  struct Case {
    std::string identifier;
    bool valid;
  };
  // A plus sign is refused at the start but passes inside, as in "a+b(c)&d~e", and a space fails
  // at either end but passes in the middle. The length rows sit on the boundary: 255 letters pass
  // and 256 fail, and the last row puts one multi-byte character after a full 255.
  const Case cases[] = {
      {"com.apple.Terminal", true},
      {"a+b(c)&d~e", true},
      {"x_y [1]!#'", true},
      {"ことえり", true},
      {"app２", true},
      {"", false},
      {"=cmd", false},
      {"+cmd", false},
      {"-cmd", false},
      {"@cmd", false},
      {" cmd", false},
      {"cmd ", false},
      {"a/b", false},
      {"a,b", false},
      {"a\tb", false},
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},
      {std::string(255, 'a') + "あ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    EXPECT_EQ(ProfileRuleCSV::isValidIdentifier(c.identifier), c.valid);
  }
  EXPECT_EQ(ProfileRuleCSV::identifierSymbols().size(), 14u);
}

TEST(ProfileRuleTests, ShownOnItsPlatform) {
  struct Case {
    std::string prefix;
    bool onMac;
    bool onWindows;
  };
  // An .exe name in either letter case belongs to Windows alone, the reverse-domain name to macOS
  // alone, and a plain word to both.
  const Case cases[] = {
      {"com.apple.Terminal", true, false},
      {"cmd.exe", false, true},
      {"CMD.EXE", false, true},
      {"terminal", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const ProfileRule rule{c.prefix, AppProfile::terminal};
    EXPECT_EQ(rule.isShown(ApplicationPlatform::macOS), c.onMac);
    EXPECT_EQ(rule.isShown(ApplicationPlatform::windows), c.onWindows);
  }
}

TEST(ProfileRuleTests, DefaultRulesAreValidAndShownOnTheirPlatform) {
  const auto& terminal = DefaultSettings::terminalRules();
  const auto& programming = DefaultSettings::programmingRules();
  // The sizes are asserted, not just expected, because the checks below index up to 14 and 19.
  ASSERT_EQ(terminal.size(), 15u);
  ASSERT_EQ(programming.size(), 20u);
  EXPECT_EQ(terminal[4].applicationPrefix, "dev.warp.Warp");
  EXPECT_EQ(terminal[14].applicationPrefix, "alacritty.exe");
  EXPECT_EQ(programming[19].applicationPrefix, "sublime_text.exe");
  auto check = [](const std::vector<ProfileRule>& rules, std::size_t macCount, AppProfile profile) {
    for (std::size_t i = 0; i < rules.size(); ++i) {
      SCOPED_TRACE(rules[i].applicationPrefix);
      EXPECT_EQ(rules[i].profile, profile);
      EXPECT_TRUE(ProfileRuleCSV::isValidIdentifier(rules[i].applicationPrefix));
      // Each default list must keep its macOS entries first: with macCount 8, indexes 0 to 7 are
      // macOS rules and 8 to 14 Windows ones.
      const bool mac = i < macCount;
      EXPECT_EQ(rules[i].isShown(ApplicationPlatform::macOS), mac);
      EXPECT_EQ(rules[i].isShown(ApplicationPlatform::windows), !mac);
    }
  };
  check(terminal, 8, AppProfile::terminal);
  check(programming, 9, AppProfile::programming);
}

TEST(ProfileRuleTests, StrictJSON) {
  const ProfileRule rule{"com.apple.Terminal", AppProfile::remembersMode};
  EXPECT_EQ(rule.encode().compactText(),
            R"({"applicationPrefix":"com.apple.Terminal","profile":"remembersMode"})");
  EXPECT_EQ(ProfileRule::decode(rule.encode()), rule);
  // A single rule decodes strictly: a profile name in the wrong letter case is an error, not a
  // fallback to some default.
  EXPECT_TRUE(test::failsDecoding(
      [] {
        return ProfileRule::decode(
            JSONValue::parse(R"({"applicationPrefix":"x","profile":"Terminal"})"));
      },
      "Cannot initialize AppProfile from invalid String value."));
  EXPECT_TRUE(test::failsDecoding(
      [] { return ProfileRule::decode(JSONValue::parse(R"({"applicationPrefix":"x"})")); },
      "No value associated with key \"profile\"."));
}

}  // namespace
}  // namespace yorune
