/*
 * Fixes the stored JSON form of Settings: which keys exist, what kind of value each takes, and how
 * reading and writing treat bad, missing and unknown data. Reading is lenient, in that an
 * unreadable option falls back to a default and numbers are clamped, yet a document that is not an
 * object fails. The first tests compare a hand-written key table with the field list in
 * SettingsFields.inc and with the sync groups, so a new option has to be entered in each. The
 * later ones read small documents and write records back, down to identical bytes.
 */
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Sync/SyncModel.h"

#include "SettingsFixture.h"
#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

// The shapes an option can take in JSON. Integer and number are apart because an integer option
// refuses a fraction, while a number option also reads a whole value.
enum class JSONKind { boolean, integer, number, optionalText, enumeration, structured };

struct KeyKind {
  std::string_view key;
  JSONKind kind;
};

// The option keys in the order the stored form lists them, each with the JSON form its value
// takes.
constexpr KeyKind kKeyKinds[] = {
    {"inputStyle", JSONKind::enumeration},
    {"keyboardLayout", JSONKind::enumeration},
    {"customRomaji", JSONKind::structured},
    {"liveConversion", JSONKind::boolean},
    {"englishInputLiveConversion", JSONKind::boolean},
    {"wordLanguage", JSONKind::structured},
    {"yenKey", JSONKind::enumeration},
    {"punctuation", JSONKind::enumeration},
    {"brackets", JSONKind::enumeration},
    {"slash", JSONKind::enumeration},
    {"spaceWidth", JSONKind::enumeration},
    {"numberWidth", JSONKind::enumeration},
    {"punctuationCommits", JSONKind::boolean},
    {"keymap", JSONKind::structured},
    {"keypadDirect", JSONKind::boolean},
    {"questionExclamationCommits", JSONKind::boolean},
    {"keypadCalculation", JSONKind::boolean},
    {"cyclesLetterCase", JSONKind::boolean},
    {"symbolRules", JSONKind::structured},
    {"correction", JSONKind::structured},
    {"okuriganaStyle", JSONKind::enumeration},
    {"calculation", JSONKind::boolean},
    {"postalCodeConversion", JSONKind::boolean},
    {"handwriting", JSONKind::boolean},
    {"misreadings", JSONKind::boolean},
    {"prefersKatakana", JSONKind::boolean},
    {"alphabetWidth", JSONKind::enumeration},
    {"shiftStartsAlphabet", JSONKind::boolean},
    {"numberSeparators", JSONKind::boolean},
    {"alphanumericHyphen", JSONKind::boolean},
    {"listCandidatesPerPage", JSONKind::integer},
    {"branchCandidatesPerPage", JSONKind::integer},
    {"candidateGridColumns", JSONKind::integer},
    {"expandsGridOnPaging", JSONKind::boolean},
    {"liveConversionDelay", JSONKind::number},
    {"liveConversionSkipLength", JSONKind::integer},
    {"englishSkipLength", JSONKind::integer},
    {"correctionDelay", JSONKind::number},
    {"correctionSensitivity", JSONKind::enumeration},
    {"showsSuggestions", JSONKind::boolean},
    {"modeIndicatorDuration", JSONKind::number},
    {"customThemes", JSONKind::structured},
    {"customThemeID", JSONKind::optionalText},
    {"terminalCommands", JSONKind::boolean},
    {"reviewCorrectionTimeout", JSONKind::number},
    {"lateCorrectionTimeout", JSONKind::number},
    {"remembersRejectedCorrections", JSONKind::boolean},
    {"typoCorrection", JSONKind::enumeration},
    {"candidatePresentation", JSONKind::enumeration},
    {"initialFocus", JSONKind::enumeration},
    {"suggestionDisplay", JSONKind::enumeration},
    {"predictionDisplay", JSONKind::enumeration},
    {"predictionDelay", JSONKind::number},
    {"predictionKeepsComposing", JSONKind::boolean},
    {"suggestionSkipCount", JSONKind::integer},
    {"predictionPrefersHistory", JSONKind::boolean},
    {"predictionFromCorrection", JSONKind::boolean},
    {"hiddenPredictions", JSONKind::structured},
    {"showsVariantRow", JSONKind::boolean},
    {"showsKeyHints", JSONKind::boolean},
    {"alwaysShowsBranchHints", JSONKind::boolean},
    {"showsFewerItems", JSONKind::boolean},
    {"branchSegmentsPerGroup", JSONKind::integer},
    {"branchWindowWidth", JSONKind::enumeration},
    {"branchStartsOnTrunk", JSONKind::boolean},
    {"numberKeySelection", JSONKind::boolean},
    {"dateConversion", JSONKind::boolean},
    {"homophoneNotes", JSONKind::boolean},
    {"meaningPlacement", JSONKind::enumeration},
    {"meaningSenseLimit", JSONKind::integer},
    {"showsPartOfSpeech", JSONKind::boolean},
    {"showsUsageExamples", JSONKind::boolean},
    {"showsHomophones", JSONKind::boolean},
    {"misuseNotes", JSONKind::boolean},
    {"proofreading", JSONKind::boolean},
    {"symbolConversion", JSONKind::boolean},
    {"emojiConversion", JSONKind::boolean},
    {"emojiWordConversion", JSONKind::boolean},
    {"emojiCandidatePosition", JSONKind::integer},
    {"emojiCandidateCount", JSONKind::integer},
    {"showsEmojiNames", JSONKind::boolean},
    {"latexConversion", JSONKind::boolean},
    {"numberFormConversion", JSONKind::boolean},
    {"numberFormCircled", JSONKind::boolean},
    {"numberFormParenthesized", JSONKind::boolean},
    {"numberFormKanji", JSONKind::boolean},
    {"numberFormRoman", JSONKind::boolean},
    {"association", JSONKind::boolean},
    {"associationLimit", JSONKind::integer},
    {"showsAssociationHint", JSONKind::boolean},
    {"vorpelModel", JSONKind::enumeration},
    {"contextualSegmentCandidates", JSONKind::boolean},
    {"listSegmentAlternatives", JSONKind::boolean},
    {"candidateReranking", JSONKind::boolean},
    {"quolinModel", JSONKind::enumeration},
    {"learning", JSONKind::enumeration},
    {"userDictionary", JSONKind::structured},
    {"importedDictionaries", JSONKind::structured},
    {"associationDictionaries", JSONKind::structured},
    {"termDictionary", JSONKind::boolean},
    {"termFields", JSONKind::structured},
    {"recordsUsage", JSONKind::boolean},
    {"theme", JSONKind::enumeration},
    {"candidateFontSize", JSONKind::number},
    {"showsModeIndicator", JSONKind::boolean},
    {"escapeSwitchesToDirect", JSONKind::boolean},
    {"restrainsLiveConversionInCode", JSONKind::boolean},
    {"profileRules", JSONKind::structured},
    {"handShiftCorrection", JSONKind::boolean},
    {"looseReadings", JSONKind::boolean},
    {"phoneticSpelling", JSONKind::boolean},
    {"dynamicDictionary", JSONKind::boolean},
    {"conversionMacros", JSONKind::boolean},
    {"macros", JSONKind::structured},
    {"macroSkipsSameReading", JSONKind::boolean},
    {"launcherCommands", JSONKind::boolean},
    {"commands", JSONKind::structured},
    {"englishTermCandidates", JSONKind::boolean},
    {"englishTerms", JSONKind::structured},
    {"palette", JSONKind::boolean},
    {"paletteClosesAfterInsert", JSONKind::boolean},
    {"paletteRecordsHistory", JSONKind::boolean},
    {"paletteColumns", JSONKind::integer},
    {"paletteRows", JSONKind::integer},
    {"paletteCellSize", JSONKind::number},
    {"paletteShowsPreview", JSONKind::boolean},
    {"paletteFrequentRows", JSONKind::integer},
    {"paletteShowsUnicodeName", JSONKind::boolean},
    {"paletteShowsReadings", JSONKind::boolean},
    {"paletteShowsShortcodes", JSONKind::boolean},
    {"paletteShowsCodePoints", JSONKind::boolean},
    {"paletteScale", JSONKind::number},
};

// Maps a field's C++ type to its JSON form at compile time. Whatever is not listed ends as
// structured, so a field declared as int or float would count as structured and disagree with a
// table entry of integer or number.
template <class T>
constexpr JSONKind kindOf() {
  if constexpr (std::is_same_v<T, bool>) {
    return JSONKind::boolean;
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return JSONKind::integer;
  } else if constexpr (std::is_same_v<T, double>) {
    return JSONKind::number;
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return JSONKind::optionalText;
  } else if constexpr (std::is_enum_v<T>) {
    return JSONKind::enumeration;
  } else {
    return JSONKind::structured;
  }
}

JSONValue parsed(std::string_view text) { return JSONValue::parse(text); }

// Parses and decodes in one step, so the result has been through the clamping that is part of
// decoding.
Settings read(std::string_view text) { return Settings::decode(parsed(text)); }

// What a document without any options should give: the defaults after clamping.
Settings clampedDefault() {
  Settings settings;
  settings.clampToValidRanges();
  return settings;
}

TEST(SettingsJSONTests, EveryOptionKeyHasTheFormOfItsFieldType) {
  // The keys are views of string literals produced by the macro below, so they remain valid for
  // the whole program.
  std::map<std::string_view, JSONKind> fromTable;
// The field list is included inside this function, and each option expands to one assignment: a
// bool field named learning, for instance, would become fromTable["learning"] = kindOf<bool>().
#define YORUNE_SETTINGS_FIELD(name, type, initial) fromTable[#name] = kindOf<type>();
// Fields of the record that are not options expand to nothing, which keeps them out of the map and
// out of the count of 132.
#define YORUNE_SETTINGS_RECORD_FIELD(name, type, initial)
#include "YoruneDomain/Settings/SettingsFields.inc"
#undef YORUNE_SETTINGS_FIELD
#undef YORUNE_SETTINGS_RECORD_FIELD
  std::map<JSONKind, int> counts;
  std::set<std::string_view> keys;
  for (const KeyKind& entry : kKeyKinds) {
    SCOPED_TRACE(entry.key);
    // This has to stop the test before the lookup below, because operator[] on a missing key would
    // insert JSONKind::boolean and so hide the gap and change the map's size.
    ASSERT_TRUE(fromTable.contains(entry.key));
    EXPECT_EQ(fromTable[entry.key], entry.kind);
    ++counts[entry.kind];
    keys.insert(entry.key);
  }
  // The six counts add up to the number of options: 71 + 14 + 9 + 1 + 22 + 15 = 132. Adding or
  // removing an option means changing its count here, the totals below, and the totals in the sync
  // group and record size tests.
  EXPECT_EQ(counts[JSONKind::boolean], 71);
  EXPECT_EQ(counts[JSONKind::integer], 14);
  EXPECT_EQ(counts[JSONKind::number], 9);
  EXPECT_EQ(counts[JSONKind::optionalText], 1);
  EXPECT_EQ(counts[JSONKind::enumeration], 22);
  EXPECT_EQ(counts[JSONKind::structured], 15);
  EXPECT_EQ(fromTable.size(), 132u);
  EXPECT_EQ(Settings::fieldNames().size(), 132u);
  // Comparing sets finds a key present on one side only. A key entered twice in the table is not
  // seen here but raises one of the counts above.
  EXPECT_EQ(
      std::set<std::string_view>(Settings::fieldNames().begin(), Settings::fieldNames().end()),
      keys);
  // The schema version is stored next to the options without being one of them.
  EXPECT_FALSE(Settings::fieldNames().contains("schemaVersion"));
}

TEST(SettingsJSONTests, SyncGroupsTogetherHoldEveryOptionKeyOnce) {
  // A multiset keeps repeats, so a key claimed by two groups shows as a count of 2. The total size
  // also catches a grouped key that is no option at all.
  std::multiset<std::string_view> grouped;
  for (const SyncGroup group : allCases<SyncGroup>()) {
    for (const std::string_view key : fieldNames(group)) grouped.insert(key);
  }
  EXPECT_EQ(grouped.size(), 132u);
  for (const std::string_view key : Settings::fieldNames()) {
    SCOPED_TRACE(key);
    EXPECT_EQ(grouped.count(key), 1u);
  }
}

TEST(SettingsJSONTests, EmptyObjectReadsAsTheClampedDefault) {
  const Settings settings = read("{}");
  // Together with the last check of this test, this shows that the initial values already lie
  // inside their valid ranges: clamping leaves them as they are.
  EXPECT_EQ(settings, clampedDefault());
  EXPECT_EQ(settings.schemaVersion, 21);
  EXPECT_TRUE(settings.unknownFields.empty());
  // The default is its own fixed point.
  EXPECT_EQ(clampedDefault(), Settings());
}

TEST(SettingsJSONTests, NonObjectDocumentFailsWithTheTypeMessage) {
  // Leniency stops at the outermost level: without an object there are no keys to fall back on, so
  // decoding fails with this exact message.
  EXPECT_TRUE(test::failsDecoding([] { return read("[]"); },
                                  "Expected to decode Dictionary<String, Any> but found array(0) "
                                  "instead."));
}

TEST(SettingsJSONTests, OptionsReadOnlyValuesOfTheirType) {
  struct Case {
    std::string_view document;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    bool (*holds)(const Settings&);
  };
  // A value of the wrong type gives the default, while a readable one out of range is clamped. For
  // associationLimit, 1e15 is a whole number within 64 bits and is cut to 300, but 1e19 does not
  // fit and gives the default 60. In the same way 7.0 reads as 7, whereas 7.5 and "7" leave the
  // default 9. For lists, an empty array is a real, empty value; an object or null brings back the
  // 35 default rules.
  const Case cases[] = {
      {R"({"liveConversion": 1})", [](const Settings& s) { return s.liveConversion; }},
      {R"({"liveConversion": null})", [](const Settings& s) { return s.liveConversion; }},
      {R"({"liveConversion": false})", [](const Settings& s) { return !s.liveConversion; }},
      {R"({"listCandidatesPerPage": 7.5})",
       [](const Settings& s) { return s.listCandidatesPerPage == 9; }},
      {R"({"listCandidatesPerPage": 7.0})",
       [](const Settings& s) { return s.listCandidatesPerPage == 7; }},
      // Whole numbers anywhere in 64 bits read, and are then clamped.
      {R"({"associationLimit": 1e15})",
       [](const Settings& s) { return s.associationLimit == 300; }},
      {R"({"associationLimit": 1e19})", [](const Settings& s) { return s.associationLimit == 60; }},
      {R"({"listCandidatesPerPage": "7"})",
       [](const Settings& s) { return s.listCandidatesPerPage == 9; }},
      {R"({"liveConversionDelay": 1})",
       [](const Settings& s) { return s.liveConversionDelay == 1.0; }},
      {R"({"inputStyle": "Kana"})",
       [](const Settings& s) { return s.inputStyle == InputStyle::romaji; }},
      {R"({"inputStyle": "kana"})",
       [](const Settings& s) { return s.inputStyle == InputStyle::kana; }},
      {R"({"profileRules": []})", [](const Settings& s) { return s.profileRules.empty(); }},
      {R"({"profileRules": {}})", [](const Settings& s) { return s.profileRules.size() == 35; }},
      {R"({"profileRules": null})", [](const Settings& s) { return s.profileRules.size() == 35; }},
      {R"({"englishTerms": ["Swift", 3, "Rust"]})",
       [](const Settings& s) {
         // One bad element does not spoil the list: the number is dropped and the strings around
         // it keep their order.
         return s.englishTerms == std::vector<std::string>{"Swift", "Rust"};
       }},
      {R"({"customRomaji": [{"keys": "qa", "kana": "くぁ"}, {"keys": "qi"}, 4]})",
       [](const Settings& s) { return s.customRomaji.size() == 1; }},
      {R"({"keymap": {}})", [](const Settings& s) { return s.keymap == Settings().keymap; }},
      {R"({"keymap": []})", [](const Settings& s) { return s.keymap.entries().empty(); }},
      {R"({"correction": [], "wordLanguage": 3})",
       [](const Settings& s) {
         // Each structured option falls back by itself when its JSON has the wrong shape, here an
         // array for one and a number for the other.
         return s.correction == CorrectionCustomization() &&
                s.wordLanguage == WordLanguageSettings();
       }},
      {R"({"customThemeID": null})",
       [](const Settings& s) { return !s.customThemeID.has_value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_TRUE(c.holds(read(c.document)));
  }
}

TEST(SettingsJSONTests, PredictionDisplayFallsBackOnSuggestionDisplay) {
  struct Case {
    std::string_view document;
    PredictionDisplay expected;
  };
  // The option's own value wins when it can be read. If it is missing or unreadable,
  // suggestionDisplay decides, so "sometimes" beside "always" gives always. If that cannot be read
  // either, as with "never", the result is whenLiveConversionOff, the same as for an empty
  // document.
  const Case cases[] = {
      {R"({})", PredictionDisplay::whenLiveConversionOff},
      {R"({"suggestionDisplay": "always"})", PredictionDisplay::always},
      {R"({"suggestionDisplay": "off"})", PredictionDisplay::off},
      {R"({"suggestionDisplay": "always", "predictionDisplay": "afterPause"})",
       PredictionDisplay::afterPause},
      {R"({"suggestionDisplay": "always", "predictionDisplay": "sometimes"})",
       PredictionDisplay::always},
      {R"({"suggestionDisplay": "never", "predictionDisplay": 2})",
       PredictionDisplay::whenLiveConversionOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(read(c.document).predictionDisplay, c.expected);
  }
}

TEST(SettingsJSONTests, ImportedDictionariesWithABrokenIdentityAreDropped) {
  // Building the JSON through encode keeps the other members well formed, so only the identifier
  // or the revision can be the reason for a drop.
  const auto dictionary = [](std::string id, std::string name,
                             std::optional<std::string> revision) {
    ImportedDictionary descriptor;
    descriptor.id = std::move(id);
    descriptor.name = std::move(name);
    descriptor.revision = std::move(revision);
    return descriptor.encode();
  };
  const std::string revision(64, 'a');
  std::string upper = revision;
  // One capital letter is enough to make the revision invalid, although its length is still 64.
  upper[10] = 'A';
  // The three well-formed identifiers differ in their last digit, so no entry can be dropped as a
  // repeat of another. Entry a fails on its identifier and b on its revision; c shows that a
  // revision may be absent, and d that a lowercase one is accepted.
  const JSONValue document = JSONValue::object(
      {{"importedDictionaries",
        JSONValue::array({dictionary("not-a-uuid", "a", std::nullopt),
                          dictionary("6F9619FF-8B86-D011-B42D-00C04FC964FF", "b", upper),
                          dictionary("6F9619FF-8B86-D011-B42D-00C04FC964FE", "c", std::nullopt),
                          dictionary("6F9619FF-8B86-D011-B42D-00C04FC964FD", "d", revision)})}});
  const Settings settings = Settings::decode(document);
  std::vector<std::string> names;
  for (const ImportedDictionary& dictionary : settings.importedDictionaries) {
    names.push_back(dictionary.name);
  }
  // The dictionaries that remain keep their order.
  EXPECT_EQ(names, (std::vector<std::string>{"c", "d"}));
}

TEST(SettingsJSONTests, SchemaVersionReadsAndWritesAtLeastTheCurrentOne) {
  struct Case {
    std::string_view document;
    std::int64_t read;
  };
  // Versions below 21 are raised to 21, and a higher one such as 37 is kept. Text and fractions
  // count as unreadable and also give 21, even 22.5, which is not rounded.
  const Case cases[] = {
      {R"({"schemaVersion": 5})", 21},    {R"({"schemaVersion": -3})", 21},
      {R"({"schemaVersion": 37})", 37},   {R"({"schemaVersion": "21"})", 21},
      {R"({"schemaVersion": 22.5})", 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const Settings settings = read(c.document);
    EXPECT_EQ(settings.schemaVersion, c.read);
    EXPECT_EQ(*settings.encode().member("schemaVersion"), JSONValue::number(c.read));
    // The key is consumed even when its value cannot be used, so it does not come back as an
    // unknown field.
    EXPECT_TRUE(settings.unknownFields.empty());
  }
  Settings old;
  // Set directly, without decoding or clamping, so the raise to 21 seen below must come from
  // encode itself.
  old.schemaVersion = 3;
  EXPECT_EQ(*old.encode().member("schemaVersion"), JSONValue::number(21));
}

TEST(SettingsJSONTests, UnknownKeysTravelThroughUnchanged) {
  // Keys are matched by exact letter case: "LiveConversion" is carried along as unknown, while
  // "liveConversion" in the same object sets the option.
  const Settings settings =
      read(R"({"later": {"list": [1, 2.5, null, 2.0]}, "LiveConversion": false,)"
           R"( "liveConversion": false})");
  EXPECT_FALSE(settings.liveConversion);
  ASSERT_EQ(settings.unknownFields.size(), 2u);
  EXPECT_TRUE(settings.unknownFields.contains("LiveConversion"));
  const JSONValue written = settings.encode();
  // Unchanged refers to the value and not its spelling, as 2.0 is written as 2. The nested null
  // survives too.
  EXPECT_EQ(written.member("later")->compactText(), R"({"list":[1,2.5,null,2]})");
  EXPECT_EQ(*written.member("LiveConversion"), JSONValue::boolean(false));
}

TEST(SettingsJSONTests, OptionsWinOverCarriedKeysOfTheirName) {
  Settings settings;
  // These entries are put in by hand, since decoding takes both keys for itself and would not
  // leave them among the unknown fields.
  settings.unknownFields.emplace("keymap", JSONValue::string("stray"));
  settings.unknownFields.emplace("schemaVersion", JSONValue::number(99));
  const JSONValue written = settings.encode();
  // The record's own values are written and the carried ones of the same name are lost, so a stray
  // entry cannot replace an option or raise the version to 99.
  EXPECT_EQ(*written.member("keymap"), settings.keymap.encode());
  EXPECT_EQ(*written.member("schemaVersion"), JSONValue::number(21));
}

TEST(SettingsJSONTests, DefaultRecordWritesEveryOptionButTheThemeSelection) {
  const JSONValue written = Settings().encode();
  // Refers into written, which therefore has to stay alive for the rest of the test.
  const JSONValue::Object& object = *written.objectValue();
  // This 132 is not the option count again: 131 options are written, because the unset
  // customThemeID is left out instead of being written as null, and schemaVersion makes up the
  // difference.
  EXPECT_EQ(object.size(), 132u);
  EXPECT_FALSE(object.contains("customThemeID"));
  EXPECT_TRUE(object.contains("schemaVersion"));
  for (const std::string_view key : Settings::fieldNames()) {
    SCOPED_TRACE(key);
    EXPECT_EQ(object.contains(key), key != "customThemeID");
  }
}

TEST(SettingsJSONTests, FullRecordReadsBackEqualAndWritesIdenticalBytes) {
  const Settings& full = bench::fullSettings();
  // The record must already be within its ranges. Decoding clamps, so a value outside them would
  // come back changed and the comparison with full would fail for that reason alone.
  Settings clamped = full;
  clamped.clampToValidRanges();
  EXPECT_EQ(clamped, full);
  EXPECT_EQ(full.keymap.entries().size(), 300u);
  EXPECT_TRUE(full.customThemeID.has_value());
  // With customThemeID set, all 132 options are written, and schemaVersion makes 133.
  EXPECT_EQ(full.encode().objectValue()->size(), 133u);

  const std::string& text = bench::fullSettingsText();
  const Settings back = read(text);
  EXPECT_EQ(back, full);
  // Stronger than the equality above: reading and writing again must reproduce the text byte for
  // byte, including key order and number format.
  EXPECT_EQ(back.encode().prettyText(), text);
  // Equal records give identical bytes, however their texts are spelt apart from that.
  Settings copy = full;
  EXPECT_EQ(copy.encode().prettyText(), text);
}

TEST(SettingsJSONTests, MacrosAndCommandsWithoutAnIdentifierGetAFreshOne) {
  // The adjacent raw literals join into a single document. Neither entry has an id, and the macro
  // gives only its pattern, so its other members have to be filled in while reading.
  const std::string document =
      R"({"macros": [{"pattern": "《{text}》"}], "commands": [{"reading": "めーる",)"
      R"( "title": "メール", "kind": "openApplication", "target": "Mail"}]})";
  const Settings first = read(document);
  const Settings second = read(document);
  // The sizes are asserted first because the checks below index element 0.
  ASSERT_EQ(first.macros.size(), 1u);
  ASSERT_EQ(first.commands.size(), 1u);
  // Two reads of the same text give different identifiers, so such records do not compare equal.
  // An identifier becomes lasting only once the settings are written back.
  EXPECT_NE(first.macros[0].id, second.macros[0].id);
  EXPECT_NE(first.commands[0].id, second.commands[0].id);
  // Written back, the identifier stays.
  EXPECT_EQ(Settings::decode(first.encode()), first);
}

}  // namespace
}  // namespace yorune
