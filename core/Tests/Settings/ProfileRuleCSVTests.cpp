#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/ProfileRule.h"
#include "YoruneDomain/Settings/ProfileRuleCSV.h"
#include "YoruneDomain/Settings/Settings.h"

namespace yorune {
namespace {

using Rules = std::vector<ProfileRule>;

TEST(ProfileRuleCSVTests, AliasesAndKeys) {
  const auto& aliases = ProfileRuleCSV::aliases();
  ASSERT_EQ(aliases.size(), 7u);
  EXPECT_EQ(aliases.at("標準"), AppProfile::standard);
  EXPECT_EQ(aliases.at("記号を半角"), AppProfile::programming);
  EXPECT_EQ(aliases.at("コマンドを英字"), AppProfile::terminal);
  EXPECT_EQ(aliases.at("IME を使わない"), AppProfile::direct);
  EXPECT_EQ(aliases.at("IME をオフ"), AppProfile::imeOff);
  EXPECT_EQ(aliases.at("IME をオン"), AppProfile::imeOn);
  EXPECT_EQ(aliases.at("IME のオンオフを記憶"), AppProfile::remembersMode);
  EXPECT_EQ(ProfileRuleCSV::header, "app_id,mode");

  using ProfileRuleCSV::RuleKey;
  const RuleKey key(ProfileRule{"Com.Apple.Terminal", AppProfile::terminal});
  EXPECT_EQ(key, RuleKey("com.apple.terminal", false));
  EXPECT_EQ(key, RuleKey(ProfileRule{"com.apple.TERMINAL", AppProfile::direct}));
  EXPECT_NE(key, RuleKey(ProfileRule{"com.apple.terminal", AppProfile::imeOff}));
  EXPECT_EQ(std::hash<RuleKey>()(key), std::hash<RuleKey>()(RuleKey("com.apple.terminal", false)));
}

TEST(ProfileRuleCSVTests, ParseLines) {
  struct Case {
    std::string name;
    std::string text;
    Rules expected;
  };
  const Case cases[] = {
      {"case names and labels",
       "app_id,mode\ncom.a,terminal\ncom.b,IME をオフ\ncom.c,記号を半角\n",
       {{"com.a", AppProfile::terminal},
        {"com.b", AppProfile::imeOff},
        {"com.c", AppProfile::programming}}},
      // The third line competes for the style slot of the first.
      {"first rule of each kind wins",
       "com.Example.App,terminal\nCOM.EXAMPLE.APP,imeOff\ncom.example.app,programming\n",
       {{"com.Example.App", AppProfile::terminal}, {"COM.EXAMPLE.APP", AppProfile::imeOff}}},
      {"label without its space, case name in other case",
       "com.a,IMEをオフ\ncom.b,Terminal\ncom.c,IMEOFF\n",
       {}},
      {"comment, header in capitals, three fields, one field, empty field",
       "  # com.a,terminal\nAPP_ID,MODE\ncom.b,terminal,extra\ncom.c\ncom.d,\n,terminal\n",
       {}},
      {"fields trimmed, inner spaces kept",
       " \t My App \t, \tterminal \t\r\n",
       {{"My App", AppProfile::terminal}}},
      {"header anywhere, CR LF and blank lines",
       "\r\n\r\ncom.a,direct\r\n  App_Id,Mode  \r\n\r\ncom.b,imeOn",
       {{"com.a", AppProfile::direct}, {"com.b", AppProfile::imeOn}}},
      {"invalid identifiers", "=cmd,terminal\n-x,terminal\na/b,terminal\n@x,direct\n", {}},
      {"a double quote is an ordinary character", "\"com.a\",terminal\n", {}},
      {"Japanese prefix", "ことえり,標準\n", {{"ことえり", AppProfile::standard}}},
      {"empty text", "", {}},
      // A comma that a combining mark joins separates nothing.
      {"joined comma",
       "com.a,\u0301terminal\ncom.b\u0301,terminal\n",
       {{"com.b\u0301", AppProfile::terminal}}},
      {"label in decomposed form",
       "com.a,\u30B3\u30DE\u30F3\u30C8\u3099\u3092\u82F1\u5B57\n",
       {{"com.a", AppProfile::terminal}}},
      {"keys compare lowercased and canonically",
       "caf\u00E9,terminal\ncafe\u0301,direct\n\u00C9cole,imeOff\n\u00E9cole,imeOn\n",
       {{"caf\u00E9", AppProfile::terminal}, {"\u00C9cole", AppProfile::imeOff}}},
      {"fullwidth comma is no separator", "com.a\uFF0Cterminal\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProfileRuleCSV::parse(c.text), c.expected);
  }
}

TEST(ProfileRuleCSVTests, RuleLineCount) {
  EXPECT_EQ(ProfileRuleCSV::ruleLineCount(""), 0);
  EXPECT_EQ(ProfileRuleCSV::ruleLineCount("app_id,mode\n# note\n \t \n\na,b,c\nx,terminal\n"), 2);
  // Skipped lines are counted as offered; repeats too.
  EXPECT_EQ(ProfileRuleCSV::ruleLineCount("a,terminal\nA,terminal\n=b,terminal\n"), 3);
  // A "#" that a combining mark joins starts no comment.
  EXPECT_EQ(ProfileRuleCSV::ruleLineCount("#\u0301x,terminal\n"), 1);
}

TEST(ProfileRuleCSVTests, ReadsAtMostAThousandRules) {
  std::string text = "app_id,mode\n";
  for (int i = 0; i < 1200; ++i) text += "app" + std::to_string(i) + ",programming\n";
  const Rules rules = ProfileRuleCSV::parse(text);
  ASSERT_EQ(rules.size(), 1000u);
  EXPECT_EQ(rules.front().applicationPrefix, "app0");
  EXPECT_EQ(rules.back().applicationPrefix, "app999");
  EXPECT_EQ(ProfileRuleCSV::ruleLineCount(text), 1200);
}

TEST(ProfileRuleCSVTests, WriteAndReadBack) {
  const Rules rules{{"com.a", AppProfile::remembersMode}, {"b.exe", AppProfile::standard}};
  const std::string text = ProfileRuleCSV::write(rules);
  EXPECT_EQ(text, "app_id,mode\ncom.a,remembersMode\nb.exe,standard\n");
  EXPECT_EQ(ProfileRuleCSV::parse(text), rules);
  EXPECT_EQ(ProfileRuleCSV::write({}), "app_id,mode\n");
  // Written as they are: an invalid prefix, and a repeated key, do not read back.
  const Rules unusable{
      {"=x", AppProfile::terminal}, {"a", AppProfile::terminal}, {"A", AppProfile::direct}};
  EXPECT_EQ(ProfileRuleCSV::write(unusable), "app_id,mode\n=x,terminal\na,terminal\nA,direct\n");
  EXPECT_EQ(ProfileRuleCSV::parse(ProfileRuleCSV::write(unusable)),
            (Rules{{"a", AppProfile::terminal}}));
}

TEST(ProfileRuleCSVTests, MergeReplacesTheSameSlotAndClamps) {
  Settings settings;
  settings.profileRules = {{"com.other", AppProfile::direct},
                           {"COM.Example.App", AppProfile::imeOff},
                           {"com.example.APP", AppProfile::terminal},
                           {"com.last", AppProfile::imeOn}};
  ProfileRuleCSV::merge(Rules{{"com.example.app", AppProfile::imeOn}, {"=bad", AppProfile::direct}},
                        settings);
  EXPECT_EQ(settings.profileRules, (Rules{{"com.example.app", AppProfile::imeOn},
                                          {"com.other", AppProfile::direct},
                                          {"com.example.APP", AppProfile::terminal},
                                          {"com.last", AppProfile::imeOn}}));
  EXPECT_EQ(settings.modeProfile("com.example.app.helper"), AppProfile::imeOn);

  // The imports come first, so the clamp's cap drops the oldest rules.
  Rules many;
  for (int i = 0; i < 1000; ++i) many.push_back({"app" + std::to_string(i), AppProfile::direct});
  ProfileRuleCSV::merge(many, settings);
  ASSERT_EQ(settings.profileRules.size(), 1000u);
  EXPECT_EQ(settings.profileRules.front(), many.front());
  EXPECT_EQ(settings.profileRules.back(), many.back());
}

TEST(ProfileRuleCSVTests, ShownAndMoved) {
  // A and B shown on macOS, C (Windows) between them.
  const ProfileRule a{"com.a", AppProfile::terminal};
  const ProfileRule b{"com.b", AppProfile::programming};
  const ProfileRule c{"c.exe", AppProfile::terminal};
  const ProfileRule both{"both", AppProfile::direct};
  const Rules rules{a, c, b, both};
  EXPECT_EQ(shown(rules, ApplicationPlatform::macOS), (Rules{a, b, both}));
  EXPECT_EQ(shown(rules, ApplicationPlatform::windows), (Rules{c, both}));

  const auto mac = [](std::int64_t offset) {
    return ProfileRuleMoveOptions{.offset = offset, .platform = ApplicationPlatform::macOS};
  };
  Rules moved = rules;
  EXPECT_TRUE(canMove(moved, b, mac(-1)));
  move(moved, b, mac(-1));
  EXPECT_EQ(moved, (Rules{b, c, a, both}));
  move(moved, b, mac(1));
  EXPECT_EQ(moved, rules);

  struct Case {
    ProfileRule rule;
    std::int64_t offset;
    ApplicationPlatform platform;
  };
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
  const Case refused[] = {
      {a, -1, ApplicationPlatform::macOS},
      {both, 1, ApplicationPlatform::macOS},
      {a, 3, ApplicationPlatform::macOS},
      {c, 2, ApplicationPlatform::windows},
      {c, 1, ApplicationPlatform::macOS},  // not shown there
      {ProfileRule{"COM.A", AppProfile::terminal}, 1, ApplicationPlatform::macOS},
      {a, 0, ApplicationPlatform::macOS},  // swaps a rule with itself: no change
      {a, most, ApplicationPlatform::macOS},
      {both, most, ApplicationPlatform::macOS},
      {both, least, ApplicationPlatform::macOS},
      {a, least, ApplicationPlatform::macOS},
  };
  for (const Case& r : refused) {
    SCOPED_TRACE(std::to_string(r.offset));
    const ProfileRuleMoveOptions options{.offset = r.offset, .platform = r.platform};
    Rules list = rules;
    if (r.offset != 0) {
      EXPECT_FALSE(canMove(list, r.rule, options));
    }
    move(list, r.rule, options);
    EXPECT_EQ(list, rules);
  }
  EXPECT_TRUE(canMove(rules, both, mac(-2)));
  EXPECT_TRUE(canMove(rules, c, {.offset = 1, .platform = ApplicationPlatform::windows}));
}

// Moving a rule and moving it back restores the list, whatever the rules and the platform.
TEST(ProfileRuleCSVTests, MoveThenInverseMoveRestores) {
  const Rules rules{{"com.a", AppProfile::terminal}, {"x.exe", AppProfile::terminal},
                    {"both", AppProfile::imeOff},    {"com.b", AppProfile::direct},
                    {"y.exe", AppProfile::imeOn},    {"com.c", AppProfile::programming}};
  for (const ApplicationPlatform platform :
       {ApplicationPlatform::macOS, ApplicationPlatform::windows}) {
    for (const ProfileRule& rule : rules) {
      for (std::int64_t offset = -6; offset <= 6; ++offset) {
        SCOPED_TRACE(rule.applicationPrefix + " " + std::to_string(offset));
        Rules list = rules;
        const bool movable = canMove(list, rule, {.offset = offset, .platform = platform});
        move(list, rule, {.offset = offset, .platform = platform});
        EXPECT_EQ(list != rules, movable && offset != 0);
        if (movable) move(list, rule, {.offset = -offset, .platform = platform});
        EXPECT_EQ(list, rules);
      }
    }
  }
}

}  // namespace
}  // namespace yorune
