#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/Settings.h"

namespace yorune {
namespace {

Settings withRules(std::vector<ProfileRule> rules) {
  Settings settings;
  settings.profileRules = std::move(rules);
  return settings;
}

TEST(ProfileLookupTests, StyleLookup) {
  const Settings settings = withRules({{"com.apple.", AppProfile::terminal},
                                       {"com.apple.dt.Xcode", AppProfile::programming},
                                       {"com.jetbrains.", AppProfile::programming},
                                       {"Code.EXE", AppProfile::direct},
                                       {"com.jetbrains.", AppProfile::imeOff}});
  struct Case {
    std::optional<std::string> application;
    AppProfile expected;
  };
  const Case cases[] = {
      {"com.jetbrains.intellij", AppProfile::programming},
      {"COM.JETBRAINS.PyCharm", AppProfile::programming},
      {"com.jetbrains.", AppProfile::programming},
      {"com.jetbrains", AppProfile::standard},
      // The first match in list order wins, not the longest prefix.
      {"com.apple.dt.Xcode", AppProfile::terminal},
      {"code.exe", AppProfile::direct},
      {"x", AppProfile::standard},
      {"", AppProfile::standard},
      {std::nullopt, AppProfile::standard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.application.value_or("(none)"));
    const std::optional<std::string_view> application =
        c.application ? std::optional<std::string_view>(*c.application) : std::nullopt;
    EXPECT_EQ(settings.profile(application), c.expected);
  }
  EXPECT_EQ(settings.modeProfile("com.jetbrains.goland"), AppProfile::imeOff);
  EXPECT_EQ(settings.modeProfile("com.apple.Terminal"), AppProfile::standard);
}

TEST(ProfileLookupTests, EachLookupReadsItsOwnKind) {
  const Settings focusOnly = withRules({{"com.a", AppProfile::imeOn}});
  EXPECT_EQ(focusOnly.profile("com.a"), AppProfile::standard);
  EXPECT_EQ(focusOnly.modeProfile("com.a.b"), AppProfile::imeOn);
  const Settings styleOnly = withRules({{"com.a", AppProfile::terminal}});
  EXPECT_EQ(styleOnly.modeProfile("com.a"), AppProfile::standard);
  EXPECT_EQ(styleOnly.profile(std::nullopt), AppProfile::standard);
  EXPECT_EQ(styleOnly.modeProfile(std::nullopt), AppProfile::standard);
  // Letters beyond ASCII are lowercased on both sides; canonically equal spellings match.
  const Settings accented = withRules({{"APP.\u00C9", AppProfile::direct}});
  EXPECT_EQ(accented.profile("app.e\u0301dit"), AppProfile::direct);
}

TEST(ProfileLookupTests, DefaultRules) {
  const Settings settings;
  EXPECT_EQ(settings.profile("com.apple.Terminal"), AppProfile::terminal);
  EXPECT_EQ(settings.profile("CMD.EXE"), AppProfile::terminal);
  EXPECT_EQ(settings.profile("com.jetbrains.rider"), AppProfile::programming);
  EXPECT_EQ(settings.profile("com.example.mail"), AppProfile::standard);
  EXPECT_EQ(settings.modeProfile("com.apple.Terminal"), AppProfile::standard);
}

}  // namespace
}  // namespace yorune
