/*
 * Pins how a stored settings document is brought up to schema version 21. The tests check the
 * table of steps, the reading of the version that picks the first step, and the whole migration,
 * which is compared with the same steps run by hand from the table. The step at index n takes a
 * document from version n + 1 to n + 2, so the order and number of the steps must match the
 * versions already stored.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/KeymapPreset.h"
#include "YoruneDomain/Sync/KeymapUpgrade.h"
#include "YoruneDomain/Sync/LegacyKeySettings.h"
#include "YoruneDomain/Sync/MacroPresetUpgrade.h"
#include "YoruneDomain/Sync/SettingsSchema.h"

namespace yorune {
namespace {

// Steps are compared by function address at chosen places. Index 1 is the step that leaves version
// 2, so inserting or dropping a step shifts the later ones and fails here.
TEST(SettingsSchemaTests, MigrationTable) {
  const auto steps = SettingsSchema::migrations();
  // Fatal on purpose: the lines below index up to 19 and would read past the end of a shorter
  // table.
  ASSERT_EQ(steps.size(), 20u);
  EXPECT_EQ(steps[0], &SettingsSchema::unchanged);
  EXPECT_EQ(steps[1], &LegacyKeySettings::upgrade);
  EXPECT_EQ(steps[2], &SettingsSchema::unchanged);
  EXPECT_EQ(steps[3], &AssociationKeyUpgrade::upgrade);
  EXPECT_EQ(steps[12], &MacroPresetUpgrade::upgrade);
  EXPECT_EQ(steps[13], &MacroPresetUpgrade::upgrade);
  EXPECT_EQ(steps[19], &BranchKeyCustomUpgrade::upgrade);
}

TEST(SettingsSchemaTests, VersionOfADocument) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  // A number counts when it is at least 1 and below 10000, and its fraction is cut off: 20.9 gives
  // 20 and 9999.9 gives 9999. Other values, such as 0.99, 10000 or the text "21", fall back to
  // version 1.
  const std::pair<JSONValue, std::int64_t> cases[] = {
      {JSONValue::number(21), 21},
      {JSONValue::number(1), 1},
      {JSONValue::number(20.9), 20},
      {JSONValue::number(9999.9), 9999},
      {JSONValue::number(25), 25},
      {JSONValue::number(0.99), 1},
      {JSONValue::number(0), 1},
      {JSONValue::number(-3), 1},
      {JSONValue::number(10000), 1},
      {JSONValue::string("21"), 1},
      {JSONValue::boolean(true), 1},
      {JSONValue::null(), 1},
      {JSONValue::array({JSONValue::number(21)}), 1},
      {JSONValue::object(), 1},
      // Values only code can build: tested before any conversion to an integer.
      {JSONValue::number(std::nan("")), 1},
      {JSONValue::number(infinity), 1},
      {JSONValue::number(-infinity), 1},
      {JSONValue::number(1e300), 1},
      {JSONValue::number(-1e300), 1},
  };
  for (const auto& [value, version] : cases) {
    SCOPED_TRACE(description(value) + " " + std::to_string(version));
    EXPECT_EQ(SettingsSchema::version({{"schemaVersion", value}}), version);
  }
  EXPECT_EQ(SettingsSchema::version({}), 1);
}

TEST(SettingsSchemaTests, MigrateSetsTheCurrentVersion) {
  // A newer document stays exactly as it is, its version included.
  const SettingsObject newer{{"schemaVersion", JSONValue::number(25.5)},
                             {"keymap", JSONValue::array()},
                             {"macros", JSONValue::array()}};
  SettingsObject settings = newer;
  SettingsSchema::migrate(settings);
  EXPECT_EQ(settings, newer);

  // Version 21 only has its version rewritten.
  settings = {{"schemaVersion", JSONValue::number(21.5)}, {"keymap", JSONValue::array()}};
  SettingsSchema::migrate(settings);
  EXPECT_EQ(settings, (SettingsObject{{"schemaVersion", JSONValue::number(21)},
                                      {"keymap", JSONValue::array()}}));

  // An empty document reads as version 1, so it passes through the whole table, yet it comes out
  // with nothing but its version.
  settings = {};
  SettingsSchema::migrate(settings);
  EXPECT_EQ(settings, (SettingsObject{{"schemaVersion", JSONValue::number(21)}}));
}

TEST(SettingsSchemaTests, MigrateEqualsTheStepsOneByOne) {
  // Keymaps the steps treat differently, with elements no step reads between and after the
  // bindings, a binding that reads back in another form, and keys of early releases beside them.
  const std::string odd =
      R"("unreadable",[1,[2]],{"state":"idle"},{"a":{"b":[true,-0.0]}},)"
      R"({"state":"idle","key":"Shift Ctrl j","command":"toggleInputMode","extra":[1]})";
  const std::string standard = keymap(KeymapPreset::standard).encode().compactText();
  // The substr call strips the outer brackets of the standard keymap, so that its bindings can be
  // spliced between the odd elements as one flat array.
  const std::string keymaps[] = {
      "[" + odd + "]",
      "[" + odd + "," + standard.substr(1, standard.size() - 2) + "," + odd + "]",
      AssociationKeyUpgrade::previousStandard().encode().compactText(),
      R"({"not":"an array"})",
  };
  // A run of members, not a whole object: it ends in a comma because it is pasted in front of
  // "macros".
  const std::string legacy =
      R"("conversionKeys":{"commands":{"nextCandidate":[{"key":{"space":{}},"shift":false,)"
      R"("control":false,"option":false}],"nextSegment":[]}},"modeKeys":{"eisu":"none"},)";
  for (const std::string& keymapText : keymaps) {
    for (const bool withLegacy : {false, true}) {
      for (int version = 1; version <= 21; ++version) {
        SCOPED_TRACE(keymapText.substr(0, 40) + (withLegacy ? " legacy " : " ") +
                     std::to_string(version));
        const std::string text = R"({"schemaVersion":)" + std::to_string(version) + "," +
                                 (withLegacy ? legacy : "") + R"("macros":[],"keymap":)" +
                                 keymapText + "}";
        JSONValue document = JSONValue::parse(text);
        SettingsSchema::migrate(*document.objectValue());
        JSONValue expected = JSONValue::parse(text);
        SettingsObject& stepByStep = *expected.objectValue();
        // Version 20 runs just index 19, and version 21 runs no step at all.
        for (int step = version; step < 21; ++step)
          SettingsSchema::migrations()[step - 1](stepByStep);
        // Set by hand, since migrate writes the version itself and the comparison must not depend
        // on a step doing so.
        stepByStep.insert_or_assign("schemaVersion", JSONValue::number(21));
        EXPECT_EQ(document.compactText(), expected.compactText());
      }
    }
  }
}

}  // namespace
}  // namespace yorune
