/*
 * Checks the settings upgrade step that appends the added built-in macros to a stored macro list.
 * A helper wraps a list in a settings object, runs the step on it in place and hands back the
 * resulting array, which the tests compare with the encoded default macros. They cover order and
 * disabled state, repeated runs, the cap of one hundred elements, the matching of identifiers, and
 * settings without a macro array.
 */
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/ConversionMacro.h"
#include "YoruneDomain/Sync/MacroPresetUpgrade.h"

namespace yorune {
namespace {

JSONValue::Array encoded(const std::vector<ConversionMacro>& macros) {
  JSONValue::Array elements;
  for (const ConversionMacro& macro : macros) elements.push_back(macro.encode());
  return elements;
}

// The second member makes each call also check that the step leaves the rest of the settings
// alone. The result is a copy, since the settings end with this call.
JSONValue::Array upgradedMacros(JSONValue::Array macros) {
  SettingsObject settings{{"macros", JSONValue::array(std::move(macros))},
                          {"other", JSONValue::number(1)}};
  MacroPresetUpgrade::upgrade(settings);
  EXPECT_EQ(settings.at("other"), JSONValue::number(1));
  return *settings.at("macros").arrayValue();
}

JSONValue userMacro(JSONValue id) {
  return JSONValue::object({{"id", std::move(id)},
                            {"pattern", JSONValue::string("[{text}]")},
                            {"isEnabled", JSONValue::boolean(true)}});
}

TEST(MacroPresetUpgradeTests, AppendsTheAddedMacrosDisabledAndInOrder) {
  const JSONValue::Array added = encoded(DefaultSettings::addedMacros());
  ASSERT_EQ(added.size(), 14u);
  for (const JSONValue& macro : added) {
    EXPECT_EQ(*macro.member("isEnabled"), JSONValue::boolean(false));
  }
  EXPECT_EQ(*added.front().member("id"), JSONValue::string("6A0C9E10-1B2D-4F3A-8C5D-00000000000A"));
  // The endings are hexadecimal: 0A is 10 and 17 is 23, the span of exactly fourteen consecutive
  // identifiers.
  EXPECT_EQ(*added.back().member("id"), JSONValue::string("6A0C9E10-1B2D-4F3A-8C5D-000000000017"));

  EXPECT_EQ(upgradedMacros({}), added);

  // The nine enabled built-ins of the defaults, then the fourteen.
  const auto& defaults = DefaultSettings::conversionMacros();
  const JSONValue::Array nine =
      encoded(std::vector<ConversionMacro>(defaults.begin(), defaults.begin() + 9));
  JSONValue::Array expected = nine;
  expected.insert(expected.end(), added.begin(), added.end());
  const JSONValue::Array once = upgradedMacros(nine);
  EXPECT_EQ(once.size(), 23u);
  EXPECT_EQ(once, expected);
  // The second run of the step finds nothing left to add.
  EXPECT_EQ(upgradedMacros(once), once);
  // Already holding some of them: only the others are appended.
  EXPECT_EQ(upgradedMacros({added[3], added[0]}).size(), 14u);
}

TEST(MacroPresetUpgradeTests, StopsAtOneHundredElements) {
  // Elements that are no macros count towards the cap too. 95 of them leave room for the first
  // five of the fourteen, and a list already past the cap, such as 120, is neither extended nor
  // cut.
  for (const auto& [given, gained] :
       {std::pair<std::size_t, std::size_t>{95, 5}, {99, 1}, {100, 0}, {120, 0}}) {
    SCOPED_TRACE(given);
    const JSONValue::Array macros(given, JSONValue::string("not a macro"));
    const JSONValue::Array result = upgradedMacros(macros);
    ASSERT_EQ(result.size(), given + gained);
    const JSONValue::Array added = encoded(DefaultSettings::addedMacros());
    for (std::size_t i = 0; i < gained; ++i) EXPECT_EQ(result[given + i], added[i]);
  }
}

TEST(MacroPresetUpgradeTests, OnlyAnExactTextIdentifierCounts) {
  const std::string first = DefaultSettings::addedMacros().front().id;
  std::string lower = first;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const JSONValue& id : {JSONValue::string(lower), JSONValue::number(10),
                              JSONValue::string(first + " "), JSONValue::null()}) {
    SCOPED_TRACE(id.compactText());
    const JSONValue::Array result = upgradedMacros({userMacro(id)});
    // None of the four identifiers matches, so all fourteen macros follow the user's one; with the
    // exact text, checked last, only thirteen do.
    ASSERT_EQ(result.size(), 15u);
    EXPECT_EQ(result[0], userMacro(id));
    EXPECT_EQ(*result[1].member("id"), JSONValue::string(first));
  }
  EXPECT_EQ(upgradedMacros({userMacro(JSONValue::string(first))}).size(), 14u);
}

TEST(MacroPresetUpgradeTests, LeavesAMissingOrNonArrayMemberAlone) {
  for (const SettingsObject& given :
       {SettingsObject{{"other", JSONValue::array()}},
        SettingsObject{{"macros", JSONValue::object({{"id", JSONValue::string("x")}})}},
        SettingsObject{{"macros", JSONValue::null()}}}) {
    // The step edits its argument, so it gets a copy and the original serves as the expected
    // value.
    SettingsObject settings = given;
    MacroPresetUpgrade::upgrade(settings);
    EXPECT_EQ(settings, given);
  }
}

}  // namespace
}  // namespace yorune
