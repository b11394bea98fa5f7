#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/KeymapPreset.h"
#include "YoruneDomain/Sync/LegacyKeySettings.h"

#include "Settings/KeymapTestSupport.h"

namespace yorune {
namespace {

using keymaptest::bind;
using keymaptest::stroke;
using S = KeymapState;
using C = KeymapCommand;

SettingsObject object(std::string_view json) { return *JSONValue::parse(json).objectValue(); }

std::vector<KeymapEntry> standardEntries() { return keymap(KeymapPreset::standard).entries(); }

/// The keymap the upgrade left, read back.
std::vector<KeymapEntry> upgradedEntries(std::string_view json) {
  SettingsObject settings = object(json);
  LegacyKeySettings::upgrade(settings);
  EXPECT_FALSE(settings.contains("conversionKeys"));
  EXPECT_FALSE(settings.contains("modeKeys"));
  const auto keymap = LegacyKeySettings::decode<Keymap>(settings.at("keymap"));
  EXPECT_TRUE(keymap.has_value());
  return keymap ? keymap->entries() : std::vector<KeymapEntry>{};
}

std::string oldKey(std::string_view kind, std::string_view payload = "{}") {
  return "{\"" + std::string(kind) + "\":" + std::string(payload) + "}";
}

std::string oldStroke(std::string_view key, bool shift = false, bool control = false,
                      bool option = false) {
  return "{\"key\":" + std::string(key) + ",\"shift\":" + (shift ? "true" : "false") +
         ",\"control\":" + (control ? "true" : "false") +
         ",\"option\":" + (option ? "true" : "false") + "}";
}

std::string character(std::string_view text) {
  return oldKey("character", "{\"_0\":\"" + std::string(text) + "\"}");
}

std::string conversionKeys(std::string_view name, const std::vector<std::string>& strokes) {
  std::string list;
  for (const std::string& s : strokes) list += (list.empty() ? "" : ",") + s;
  return R"({"conversionKeys":{"commands":{")" + std::string(name) + "\":[" + list + "]}}}";
}

TEST(LegacyKeySettingsTests, WithoutLegacyMembersNothingChanges) {
  for (std::string_view json : {R"({"a":1})", R"({"keymap":{"x":1}})", R"({"keymap":[1,2]})"}) {
    SCOPED_TRACE(json);
    SettingsObject settings = object(json);
    LegacyKeySettings::upgrade(settings);
    EXPECT_EQ(JSONValue::object(settings), JSONValue::parse(json));
  }
}

TEST(LegacyKeySettingsTests, UnchangedLegacyValuesLeaveTheKeymap) {
  // Only the legacy member: the standard preset is filled in.
  EXPECT_EQ(upgradedEntries(R"({"modeKeys":{"eisu":"direct"}})"), standardEntries());

  // The old default strokes in another order.
  EXPECT_EQ(upgradedEntries(conversionKeys(
                "nextCandidate", {oldStroke(oldKey("space")), oldStroke(oldKey("down"))})),
            standardEntries());

  // A stored keymap is kept, written back normalised: notations canonical, the unreadable
  // element behind the bindings.
  SettingsObject settings =
      object(R"({"modeKeys":{},"keymap":[{"state":"idle","key":"F1","command":"commit"},7,)"
             R"({"state":"idle","key":"ctrl x","command":"commit"}],"other":true})");
  LegacyKeySettings::upgrade(settings);
  EXPECT_EQ(settings.at("keymap").compactText(),
            R"([{"command":"commit","key":"F1","state":"idle"},)"
            R"({"command":"commit","key":"Ctrl x","state":"idle"},7])");
  EXPECT_EQ(settings.at("other"), JSONValue::boolean(true));
  EXPECT_EQ(settings.size(), 2u);
}

TEST(LegacyKeySettingsTests, ConversionKeysReplaceTheCommandInItsState) {
  // "nextCandidate" on Space alone: the anywhere Down binding splits into the other state where
  // the command is available, and the new binding stands where the first removed one stood.
  std::vector<KeymapEntry> expected = standardEntries();
  expected[29] = bind(S::composing, "Down", C::nextCandidate);
  ASSERT_EQ(expected[41], bind(S::converting, "Space", C::nextCandidate));
  ASSERT_EQ(expected[42], bind(S::converting, "Henkan", C::nextCandidate));
  expected.erase(expected.begin() + 42);
  EXPECT_EQ(upgradedEntries(conversionKeys("nextCandidate", {oldStroke(oldKey("space"))})),
            expected);

  // "nextSegment" on Shift n: the Tab binding gives way to it.
  expected = standardEntries();
  ASSERT_EQ(expected[46], bind(S::converting, "Tab", C::nextSegment));
  expected[46] = bind(S::converting, "Shift n", C::nextSegment);
  EXPECT_EQ(upgradedEntries(conversionKeys("nextSegment", {oldStroke(character("N"), true)})),
            expected);

  // Every stroke dropped: the command loses its bindings in its state.
  expected = standardEntries();
  expected.erase(expected.begin() + 55);
  EXPECT_EQ(upgradedEntries(conversionKeys(
                "splitSegment", {oldStroke(oldKey("enter")), oldStroke(character("ab"))})),
            expected);

  // A command of `anywhere` keeps its place; a name the tables do not hold is skipped.
  expected = standardEntries();
  expected[0] = bind(S::anywhere, "Ctrl Option s", C::openSettings);
  EXPECT_EQ(upgradedEntries(R"({"conversionKeys":{"commands":{"openSettings":[)" +
                            oldStroke(character("s"), false, true, true) + R"(],"unknown":[]}}})"),
            expected);
}

TEST(LegacyKeySettingsTests, LaterNamesTakeOverStrokesOfEarlierOnes) {
  // "extendSegment" (sorted before "nextSegment") takes Shift Right; "nextSegment" then takes
  // the same stroke from it.
  const std::string json = R"({"conversionKeys":{"commands":{"nextSegment":[)" +
                           oldStroke(oldKey("right"), true) + R"(],"extendSegment":[)" +
                           oldStroke(oldKey("right"), true) + "]}}}";
  const auto entries = upgradedEntries(json);
  const Keymap keymap(entries);
  EXPECT_EQ(keymap.command(stroke("Shift Right"), S::converting), C::nextSegment);
  EXPECT_TRUE(keymap.strokes(C::extendSegment, S::converting).empty());
}

TEST(LegacyKeySettingsTests, OldStrokes) {
  struct Case {
    std::string stroke;
    std::optional<std::string_view> notation;
  };
  const Case cases[] = {
      {oldStroke(character("A"), true), "Shift a"},
      {oldStroke(character("!"), true), "!"},
      {oldStroke(character("x"), false, true, true), "Ctrl Option x"},
      {oldStroke(oldKey("left", R"({"ignored":1})"), true, true), "Ctrl Shift Left"},
      {oldStroke(oldKey("tab"), false, false, true), "Option Tab"},
      {oldStroke(oldKey("enter")), std::nullopt},
      {oldStroke(character("ab")), std::nullopt},
      {oldStroke(character("")), std::nullopt},
      {oldStroke(oldKey("character", R"({"_1":"a"})")), std::nullopt},
      {oldStroke(oldKey("character", R"({"_0":1})")), std::nullopt},
      {oldStroke(oldKey("character", R"(["a"])")), std::nullopt},
      {oldStroke(R"({"space":{},"tab":{}})"), std::nullopt},
      {oldStroke("{}"), std::nullopt},
      // Whitespace gives no stroke, as from a key event: its notation would not read back.
      {oldStroke(character(" ")), std::nullopt},
      {oldStroke(character("\\u3000")), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stroke);
    // Bound to "insertBoundary" (composing), the stroke shows as the one binding of the command.
    const auto entries = upgradedEntries(conversionKeys("insertBoundary", {c.stroke}));
    const auto strokes = Keymap(entries).strokes(C::insertBoundary, S::composing);
    if (c.notation) {
      ASSERT_EQ(strokes.size(), 1u);
      EXPECT_EQ(strokes[0].notation(), *c.notation);
      EXPECT_FALSE(strokes[0].command);
    } else {
      EXPECT_TRUE(strokes.empty());
    }
  }
}

TEST(LegacyKeySettingsTests, UnreadableLegacyValuesAreDroppedWithoutEffect) {
  for (
      std::string_view json : {
          R"({"conversionKeys":{"commands":{"nextSegment":[{"key":{"tab":{}},"shift":false,"control":false}]}}})",
          R"({"conversionKeys":[]})",
          R"({"modeKeys":{"henkan":1}})",
          R"({"modeKeys":{"henkan":"sometimes"}})",
          R"({"modeKeys":{"yen":"toggle"}})",
          R"({"modeKeys":{"eisu":"direct"},"keymap":{"broken":true}})",
      }) {
    SCOPED_TRACE(json);
    EXPECT_EQ(upgradedEntries(json), standardEntries());
  }
}

TEST(LegacyKeySettingsTests, ModeKeys) {
  // Henkan toggles: its three bare bindings give way to one, Ctrl Henkan stays.
  std::vector<KeymapEntry> expected = standardEntries();
  ASSERT_EQ(expected[14], bind(S::idle, "Henkan", C::reconvert));
  expected[14] = bind(S::anywhere, "Henkan", C::toggleMode);
  std::erase(expected, bind(S::composing, "Henkan", C::convert));
  std::erase(expected, bind(S::converting, "Henkan", C::nextCandidate));
  EXPECT_EQ(upgradedEntries(R"({"modeKeys":{"henkan":"toggle"}})"), expected);

  // Eisu does nothing; Option Kana is not the bare key and stays.
  expected = standardEntries();
  std::erase(expected, bind(S::anywhere, "Eisu", C::directMode));
  EXPECT_EQ(upgradedEntries(R"({"modeKeys":{"eisu":"none","kana":"japanese"}})"), expected);

  expected = standardEntries();
  expected[10] = bind(S::anywhere, "Kana", C::toggleMode);
  EXPECT_EQ(upgradedEntries(R"({"modeKeys":{"kana":"toggle"}})"), expected);
}

TEST(LegacyKeySettingsTests, OldBindingsComeBeforeModeKeys) {
  // The old bindings put Henkan on splitSegment; the mode key then takes every bare Henkan.
  const std::string json =
      R"({"modeKeys":{"henkan":"direct"},"conversionKeys":{"commands":{"splitSegment":[)" +
      oldStroke(oldKey("character", R"({"_0":"x"})")) + "]}}}";
  const Keymap keymap(upgradedEntries(json));
  EXPECT_EQ(keymap.command(stroke("Henkan"), S::converting), C::directMode);
  EXPECT_EQ(keymap.command(stroke("x"), S::converting), C::splitSegment);
}

// Only the types it reads are offered: any other is refused where it is named, not at link time.
template <class T>
concept DecodesAs = requires(const JSONValue& value) {
  LegacyKeySettings::decode<T>(value);
};
static_assert(DecodesAs<Keymap> && DecodesAs<LegacyKeySettings::TextMap>);
static_assert(!DecodesAs<int> && !DecodesAs<KeyStroke> && !DecodesAs<std::string>);

TEST(LegacyKeySettingsTests, DecodeAndEncode) {
  EXPECT_EQ(LegacyKeySettings::decode<Keymap>(JSONValue::object()), std::nullopt);
  EXPECT_EQ(LegacyKeySettings::decode<Keymap>(JSONValue::array())->entries().size(), 0u);
  const auto map = LegacyKeySettings::decode<LegacyKeySettings::TextMap>(
      JSONValue::parse(R"({"a":"b","c":"d"})"));
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->at("c"), "d");
  EXPECT_EQ(LegacyKeySettings::decode<LegacyKeySettings::TextMap>(JSONValue::parse(R"({"a":1})")),
            std::nullopt);
  const Keymap standard = keymap(KeymapPreset::standard);
  EXPECT_EQ(LegacyKeySettings::decode<Keymap>(*LegacyKeySettings::encode(standard)), standard);
}

}  // namespace
}  // namespace yorune
