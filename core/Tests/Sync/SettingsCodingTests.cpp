#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Sync/LegacyKeySettings.h"
#include "YoruneDomain/Sync/SettingsCoding.h"
#include "YoruneDomain/Sync/SettingsSchema.h"

#include "Settings/KeymapTestSupport.h"
#include "Support/DecodingAssertions.h"
#include "Sync/OlderKeymaps.h"
#include "Sync/SettingsCodingProperty.h"

namespace yorune {
namespace {

using keymaptest::atSchema;
using keymaptest::bind;
using P = KeymapPreset;
using S = KeymapState;
using C = KeymapCommand;

std::string file(SettingsObject object) {
  return JSONValue::object(std::move(object)).prettyText();
}

/// The keymap's stored array with an unreadable element among its bindings.
JSONValue withUnreadableElement(const Keymap& keymap) {
  JSONValue stored = keymap.encode();
  auto& elements = *stored.arrayValue();
  elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(elements.size() / 2),
                  JSONValue::string("unreadable"));
  return stored;
}

/// Arrays nested `levels` deep around a number.
JSONValue nested(int levels) {
  JSONValue value = JSONValue::number(1);
  for (int i = 0; i < levels; ++i) value = JSONValue::array({std::move(value)});
  return value;
}

/// The parser's own message for bytes it refuses.
std::string parserMessage(std::string_view bytes) {
  try {
    (void)JSONValue::parse(std::string(bytes));
  } catch (const DecodingError& error) {
    return error.what();
  }
  ADD_FAILURE() << "the bytes parse";
  return {};
}

/// The file read the plain way: the parsed document migrated and read where it lies.
Settings readInPlace(std::string_view bytes) {
  JSONValue document = JSONValue::parse(bytes);
  SettingsObject& object = *document.objectValue();
  SettingsSchema::migrate(object);
  LegacyKeySettings::upgrade(object);
  return Settings::decode(object);
}

/// `count` copies of `element`, comma-separated, in brackets.
std::string arrayText(std::string_view element, int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += element;
  }
  return text + "]";
}

constexpr auto kMaximumFileBytes =
    static_cast<std::size_t>(DefaultSettings::maximumSettingsFileBytes);

/// The message `encode` refuses the settings with, or "written" when it writes them.
std::string encodingFailure(const Settings& settings) {
  try {
    (void)SettingsCoding::encode(settings);
  } catch (const EncodingError& error) {
    return error.what();
  }
  return "written";
}

std::string pastTheLimit(std::size_t bytes) {
  return "The settings file would take " + std::to_string(bytes) +
         " bytes, past the limit of 9437184 bytes";
}

bool failsAsNotSettings(std::string_view bytes) {
  try {
    (void)SettingsCoding::decode(bytes);
  } catch (const CodedError<SettingsCoding::CodingError>& error) {
    return error.code() == SettingsCoding::CodingError::notSettings;
  }
  return false;
}

TEST(SettingsCodingTests, AnUntouchedKeymapOfEveryVersionEndsAsTheCurrentPreset) {
  for (P preset : allCases<P>()) {
    for (int version = preset == P::standard ? 1 : 11; version <= 21; ++version) {
      SCOPED_TRACE(std::string(name(preset)) + " schema " + std::to_string(version));
      const Settings settings = SettingsCoding::decode(
          file({{"schemaVersion", JSONValue::number(version)},
                {"keymap", withUnreadableElement(atSchema(preset, version))}}));
      EXPECT_EQ(settings.keymap.entries(), keymap(preset).entries());
      EXPECT_EQ(settings.keymap.unknownEntries(), std::vector{JSONValue::string("unreadable")});
      EXPECT_EQ(settings.schemaVersion, 21);
    }
  }
  EXPECT_EQ(keymap(P::standard).entries().size(), 78u);
}

TEST(SettingsCodingTests, SmallDocuments) {
  EXPECT_EQ(SettingsCoding::decode("{}"), Settings());
  EXPECT_EQ(SettingsCoding::decode(R"({"keymap":[]})").keymap.entries().size(), 34u);

  // The early release's own key for the next candidate, on Space alone: Down moves to composing
  // and the two converting bindings give way to the one stroke, and no later step adds to it.
  const Settings legacy = SettingsCoding::decode(
      R"({"schemaVersion":1,"conversionKeys":{"commands":{"nextCandidate":[)"
      R"({"key":{"space":{}},"shift":false,"control":false,"option":false}]}}})");
  EXPECT_EQ(legacy.keymap.entries().size(), 77u);
  EXPECT_EQ(legacy.keymap.command(keymaptest::stroke("Henkan"), S::converting), std::nullopt);
  EXPECT_EQ(legacy.keymap.command(keymaptest::stroke("Down"), S::composing), C::nextCandidate);
  EXPECT_TRUE(legacy.unknownFields.empty());
}

TEST(SettingsCodingTests, ABindingTheLegacyFoldRemovedReturnsAtTheNavigationStep) {
  // The early release's key for the next uncertain segment, unbound: the fold removes the
  // binding, and the navigation step adds it where its stroke is free, whatever runs the command.
  const std::string bytes =
      R"({"schemaVersion":1,"conversionKeys":{"commands":{"nextUncertainSegment":[]}}})";
  const Settings settings = SettingsCoding::decode(bytes);
  EXPECT_EQ(settings.keymap.entries().size(), 78u);
  EXPECT_EQ(settings.keymap.entries().back(),
            bind(S::converting, "Option Right", C::nextUncertainSegment));
  // From version 3 on the fold runs only after the steps: the binding stays removed.
  EXPECT_EQ(SettingsCoding::decode(
                R"({"schemaVersion":3,"conversionKeys":{"commands":{"nextUncertainSegment":[]}}})")
                .keymap.command(keymaptest::stroke("Option Right"), S::converting),
            std::nullopt);
}

TEST(SettingsCodingTests, TheStepsRunFromTheDocumentsVersion) {
  struct Case {
    JSONValue version;
    std::size_t bindings;
    std::size_t macros;
  };
  // An empty keymap gains 34 bindings from step 4 on, 16 from step 10, 14 from step 12 and 13
  // from step 15; an empty macro list the 14 added built-ins at steps 13 and 14.
  const Case cases[] = {
      {JSONValue::null(), 34, 14},       {JSONValue::number(0), 34, 14},
      {JSONValue::number(-3), 34, 14},   {JSONValue::number(10000), 34, 14},
      {JSONValue::string("21"), 34, 14}, {JSONValue::number(4), 34, 14},
      {JSONValue::number(10), 16, 14},   {JSONValue::number(12.7), 14, 14},
      {JSONValue::number(13), 13, 14},   {JSONValue::number(14), 13, 14},
      {JSONValue::number(15), 13, 0},    {JSONValue::number(21), 0, 0},
      {JSONValue::number(21.5), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version.compactText());
    SettingsObject object{{"keymap", JSONValue::array()}, {"macros", JSONValue::array()}};
    if (!c.version.isNull()) object.emplace("schemaVersion", c.version);
    const Settings settings = SettingsCoding::decode(file(object));
    EXPECT_EQ(settings.keymap.entries().size(), c.bindings);
    EXPECT_EQ(settings.macros.size(), c.macros);
    EXPECT_EQ(settings.schemaVersion, 21);
  }
}

TEST(SettingsCodingTests, ANewerDocumentIsReadAsItIs) {
  const JSONValue future = JSONValue::object(
      {{"list",
        JSONValue::array({JSONValue::number(1), JSONValue::number(2.5), JSONValue::null()})}});
  const Settings newer =
      SettingsCoding::decode(file({{"schemaVersion", JSONValue::number(25)},
                                   {"futureOption", future},
                                   {"keymap", JSONValue::array()},
                                   {"liveConversion", JSONValue::string("on")}}));
  EXPECT_EQ(newer.schemaVersion, 25);
  EXPECT_TRUE(newer.keymap.entries().empty());
  // A known key whose form changed after this release reads as its default.
  EXPECT_TRUE(newer.liveConversion);
  const SettingsObject written = *JSONValue::parse(SettingsCoding::encode(newer)).objectValue();
  EXPECT_EQ(written.at("schemaVersion"), JSONValue::number(25));
  EXPECT_EQ(written.at("futureOption"), future);
  EXPECT_EQ(written.at("liveConversion"), JSONValue::boolean(true));

  // Not migrated, yet no integer either: the version written back is the current one.
  EXPECT_EQ(SettingsCoding::decode(R"({"schemaVersion":25.5})").schemaVersion, 21);

  // Legacy key settings are folded whatever version the document claims.
  const SettingsObject legacy{
      {"schemaVersion", JSONValue::number(30)},
      {"modeKeys", JSONValue::object({{"eisu", JSONValue::string("none")}})}};
  for (const Settings& settings :
       {SettingsCoding::decode(file(legacy)), SettingsCoding::settings(legacy)}) {
    EXPECT_EQ(settings.keymap.command(keymaptest::stroke("Eisu"), S::idle), std::nullopt);
    EXPECT_TRUE(settings.unknownFields.empty());
    EXPECT_EQ(settings.schemaVersion, 30);
  }
}

TEST(SettingsCodingTests, DocumentsThatAreNoSettings) {
  for (const char* bytes : {"[]", "[{}]", "\"settings\"", "1", "null", "true"}) {
    SCOPED_TRACE(bytes);
    EXPECT_TRUE(failsAsNotSettings(bytes));
  }
  const std::string whole = file({{"keymap", keymap(P::standard).encode()}});
  for (std::string_view bytes : {std::string_view(whole).substr(0, whole.size() / 2),
                                 std::string_view(whole).substr(0, whole.size() - 1),
                                 std::string_view(), std::string_view("{\"a\":1} x")}) {
    SCOPED_TRACE(bytes.size());
    EXPECT_TRUE(
        test::failsDecoding([&] { return SettingsCoding::decode(bytes); }, parserMessage(bytes)));
  }
}

TEST(SettingsCodingTests, DeepNestingRoundTripsUpToTheParsersLimit) {
  // The document is the first level and the keymap array the second.
  const std::string deepKey = file({{"deep", nested(511)}});
  const std::string deepElement = file({{"keymap", JSONValue::array({nested(510)})}});
  for (const std::string& bytes : {deepKey, deepElement}) {
    const Settings settings = SettingsCoding::decode(bytes);
    const std::string written = SettingsCoding::encode(settings);
    EXPECT_EQ(SettingsCoding::encode(SettingsCoding::decode(written)), written);
  }
  EXPECT_EQ(SettingsCoding::decode(deepKey).unknownFields.at("deep"), nested(511));
  EXPECT_EQ(SettingsCoding::decode(deepElement).keymap.unknownEntries(), std::vector{nested(510)});

  for (const std::string& bytes :
       {file({{"deep", nested(512)}}), file({{"keymap", JSONValue::array({nested(511)})}})}) {
    EXPECT_TRUE(test::failsDecoding([&] { return SettingsCoding::decode(bytes); },
                                    "JSON nesting is deeper than 512 levels"));
  }
}

TEST(SettingsCodingTests, LargeMembersReadAsTheDocumentHoldsThem) {
  // Members of more than a thousand values each, written in every way the text may put them.
  const std::string deep = arrayText(std::string(300, '[') + "1" + std::string(300, ']'), 4);
  const std::string texts = arrayText(
      R"(["a]\"}{[\\", "\\\"x", "\u00e9\n", 1e300, -0.0, 1.5E+3, null,  123456789012 , true,false])",
      300);
  const std::string binding =
      R"({"state":"idle","stroke":"Ctrl j","command":"toggleInputMode","extra":[1,2]})";
  const std::string legacy = R"({"commands":{"nextCandidate":)" + arrayText("{}", 1100) + "}}";
  const std::string decomposed = "e\\u0301";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"deep", R"({"carried":)" + deep + "}"},
      {"texts beside options", R"({"liveConversion":false,"carried":)" + texts + R"(,"z":1})"},
      {"spaces and a byte order mark",
       "\xEF\xBB\xBF \n{ \"carried\" :\t" + texts + " ,\r\n \"schemaVersion\" : 21 }\n"},
      {"a repeated key", R"({"carried":)" + deep + R"(,"carried":)" + texts + "}"},
      {"canonically equal keys",
       "{\"\xC3\xA9\":" + deep + ",\"e\xCC\x81\":" + texts + ",\"x\":" + deep + "}"},
      {"an escaped key first", R"({"carr\u0069ed":)" + deep + R"(,"carried":)" + texts + "}"},
      {"an escaped key last", R"({"carried":)" + deep + R"(,"carr\u0069ed":)" + texts + "}"},
      {"an escaped decomposed key",
       "{\"\xC3\xA9\":" + deep + ",\"" + decomposed + "\":" + texts + "}"},
      {"a large option and legacy keys of an old file",
       R"({"schemaVersion":1,"conversionKeys":)" + legacy + R"(,"keymap":)" +
           arrayText(binding, 400) + R"(,"carried":)" + deep + "}"},
      {"a newer file", R"({"schemaVersion":30,"modeKeys":)" + legacy + R"(,"carried":)" + texts +
                           R"(,"schemaVersion":31})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings expected = readInPlace(c.bytes);
    const Settings settings = SettingsCoding::decode(c.bytes);
    EXPECT_EQ(settings, expected);
    // Equal settings may still spell a key or a text another way; the bytes may not.
    EXPECT_TRUE(SettingsCoding::encode(settings) == SettingsCoding::encode(expected));
    EXPECT_FALSE(settings.unknownFields.empty());
  }
}

TEST(SettingsCodingTests, LargeKeymapElementsReadAsTheDocumentHoldsThem) {
  // Elements of more than a thousand values each, which the keymap carries, beside bindings.
  const std::string deep = arrayText(std::string(300, '[') + "1" + std::string(300, ']'), 4);
  const std::string large = arrayText(R"({"a]\"}{[\\":[1e300,-0.0,null," x "]})", 300);
  const std::string binding =
      R"({"state":"anywhere","key":"Ctrl Option ,","command":"openSettings"})";
  std::string many;
  for (int i = 0; i < 600; ++i) {
    many += (i > 0 ? "," : "") + std::string(80, '[') + std::to_string(i) + std::string(80, ']');
  }
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t unknownEntries;
  };
  const Case cases[] = {
      {"between bindings", R"({"keymap":[)" + binding + "," + deep + "," + binding + "]}", 1},
      {"spaces and a scalar", "{\"keymap\" : [ " + large + " ,\n 7 ,\t" + deep + " ] }", 3},
      {"beside a large carried member",
       R"({"carried":)" + deep + R"(,"keymap":[)" + large + "," + binding + "]}", 1},
      {"a repeated keymap", R"({"keymap":[)" + deep + R"(],"keymap":[)" + large + "]}", 1},
      // More elements than the reader keeps beside the binding, each its own, of an older file.
      {"past what the reader keeps",
       R"({"schemaVersion":21,"keymap":[)" + binding + "," + many + "]}", 499},
      {"past what the reader keeps, with legacy keys",
       R"({"modeKeys":{"eisu":"none"},"keymap":[)" + many + "," + binding + "]}", 465},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings expected = readInPlace(c.bytes);
    const Settings settings = SettingsCoding::decode(c.bytes);
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(settings.keymap.unknownEntries().size(), c.unknownEntries);
    EXPECT_TRUE(SettingsCoding::encode(settings) == SettingsCoding::encode(expected));
  }
}

TEST(SettingsCodingTests, AFileReadWithinTheSizeLimitIsWrittenWithinIt) {
  const std::string deep = std::string(500, '[') + "1" + std::string(500, ']');
  // Texts whose indentation alone, five bytes an element, takes the file past the limit.
  const std::string nearLimit =
      R"({"carried":)" + arrayText('"' + std::string(40, 'x') + '"', 205'000) + "}";
  struct Case {
    const char* name;
    std::string bytes;
    bool pretty;
  };
  const Case cases[] = {
      // Pretty, 19 KB of arrays 500 deep take 9.5 MB and 100 KB 50 MB.
      {"19 KB nested 500 deep", R"({"carried":)" + arrayText(deep, 19) + "}", false},
      {"100 KB nested 500 deep", R"({"carried":)" + arrayText(deep, 100) + "}", false},
      {"a compact file near the limit", nearLimit, false},
      {"a file whose pretty text fits", R"({"carried":)" + arrayText(deep, 2) + "}", true},
  };
  ASSERT_LT(nearLimit.size(), kMaximumFileBytes - 200'000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.bytes.size(), kMaximumFileBytes);
    const Settings settings = SettingsCoding::decode(c.bytes);
    const std::string written = SettingsCoding::encode(settings);
    EXPECT_LE(written.size(), kMaximumFileBytes);
    const JSONValue reread = JSONValue::parse(written);
    // Files of megabytes are compared, never printed.
    EXPECT_TRUE(written == (c.pretty ? reread.prettyText() : reread.compactText()));
    const Settings again = SettingsCoding::decode(written);
    EXPECT_EQ(again, settings);
    EXPECT_TRUE(SettingsCoding::encode(again) == written);
  }
}

TEST(SettingsCodingTests, AFileReadWithinTheSizeLimitThatNoFormKeepsWithinItIsRefused) {
  // Whole numbers below 1e15 are written in full, and control characters as \u00xx escapes, so
  // either file takes about three times its bytes even compact.
  std::string escapes;
  for (int i = 0; i < 1'750'000; ++i) escapes += "\\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"whole numbers", R"({"unk":)" + arrayText("1e14", 599'999) + "}"},
      {"escaped line feeds", R"({"unk":")" + escapes + "\"}"},
  };
  ASSERT_EQ(cases[0].bytes.size(), 3'000'004u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.bytes.size(), kMaximumFileBytes);
    const Settings settings = SettingsCoding::decode(c.bytes);
    const std::size_t compact = settings.encode().compactText().size();
    EXPECT_GT(compact, kMaximumFileBytes);
    EXPECT_EQ(encodingFailure(settings), pastTheLimit(compact));
  }
}

TEST(SettingsCodingTests, TheSizeLimitHoldsToTheByte) {
  // A carried text of plain letters adds its length to either form.
  const auto carrying = [](std::size_t letters) {
    Settings settings;
    settings.unknownFields.emplace("carried", JSONValue::string(std::string(letters, 'x')));
    return settings;
  };
  const JSONValue bare = carrying(0).encode();
  const std::size_t compact = bare.compactText().size();
  const std::size_t pretty = bare.prettyText().size();
  enum class Written { pretty, compact, refused };
  struct Case {
    const char* name;
    std::size_t letters;
    Written written;
  };
  const Case cases[] = {
      {"pretty at the limit", kMaximumFileBytes - pretty, Written::pretty},
      {"pretty a byte past it", kMaximumFileBytes - pretty + 1, Written::compact},
      {"compact at the limit", kMaximumFileBytes - compact, Written::compact},
      {"compact a byte past it", kMaximumFileBytes - compact + 1, Written::refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings settings = carrying(c.letters);
    if (c.written == Written::refused) {
      EXPECT_EQ(encodingFailure(settings), pastTheLimit(kMaximumFileBytes + 1));
      continue;
    }
    const std::string written = SettingsCoding::encode(settings);
    const JSONValue encoded = settings.encode();
    // Files of megabytes are compared, never printed.
    EXPECT_TRUE(written ==
                (c.written == Written::pretty ? encoded.prettyText() : encoded.compactText()));
    EXPECT_LE(written.size(), kMaximumFileBytes);
  }
}

TEST(SettingsCodingTests, WritesWhatTheRecordCarriesAsTheEncodedValueReads) {
  Settings settings;
  // A decomposed key whose bytes sort before "zeta" and whose NFC form sorts after it, and two
  // keys that an option and the version claim.
  settings.unknownFields.emplace("zeta", nested(3));
  settings.unknownFields.emplace("\xC3\xA9t\xC3\xA9", JSONValue::string("composed"));
  settings.unknownFields.emplace(
      "e\xCC\x81"
      "a",
      JSONValue::string("decomposed"));
  settings.unknownFields.emplace("a", JSONValue::object({{"b", JSONValue::array()}}));
  settings.unknownFields.emplace("keymap", JSONValue::number(1));
  settings.unknownFields.emplace("schemaVersion", JSONValue::number(3));
  settings.keymap.setUnknownEntries({JSONValue::string("unreadable"), nested(2)});
  const JSONValue encoded = settings.encode();
  EXPECT_EQ(SettingsCoding::encode(settings), encoded.prettyText());
  const Settings::EncodedView view(settings);
  const JSONViewText text(view.view());
  EXPECT_EQ(text.compactText(), encoded.compactText());
  EXPECT_EQ(text.prettySize(), encoded.prettyText().size());
}

// The encoded view refers to the record and gives a view of what it holds itself, so neither a
// temporary record nor a temporary encoded view gives one.
template <class Encoded>
concept GivesAView = requires(Encoded&& encoded) {
  std::forward<Encoded>(encoded).view();
};
static_assert(std::is_constructible_v<Settings::EncodedView, const Settings&> &&
              !std::is_constructible_v<Settings::EncodedView, Settings> &&
              !std::is_constructible_v<Settings::EncodedView, const Settings>);
static_assert(GivesAView<const Settings::EncodedView&> && !GivesAView<Settings::EncodedView> &&
              !GivesAView<const Settings::EncodedView>);

TEST(SettingsCodingTests, WholeNumbersReadAsIntegers) {
  const std::int64_t given = 5;
  ASSERT_NE(Settings().listCandidatesPerPage, given);
  for (const auto& [number, expected] :
       {std::pair<double, std::int64_t>{5.0, given}, {5.5, Settings().listCandidatesPerPage}}) {
    SCOPED_TRACE(number);
    const SettingsObject object{{"listCandidatesPerPage", JSONValue::number(number)}};
    EXPECT_EQ(SettingsCoding::settings(object).listCandidatesPerPage, expected);
    EXPECT_EQ(SettingsCoding::decode(file(object)).listCandidatesPerPage, expected);
  }
}

TEST(SettingsCodingTests, WritingAndTheObjectForm) {
  Settings settings;
  settings.liveConversion = false;
  settings.unknownFields.emplace("carried", JSONValue::string("over"));
  const std::string bytes = SettingsCoding::encode(settings);
  EXPECT_EQ(SettingsCoding::encode(Settings(settings)), bytes);
  EXPECT_EQ(JSONValue::parse(bytes).prettyText(), bytes);
  EXPECT_EQ(SettingsCoding::decode(bytes), settings);

  const SettingsObject object = SettingsCoding::object(settings);
  // Every option key but "customThemeID", the version and the carried-over key.
  EXPECT_EQ(object.size(), 131u + 1 + 1);
  EXPECT_FALSE(object.contains("customThemeID"));
  EXPECT_EQ(object.at("schemaVersion"), JSONValue::number(21));
  EXPECT_EQ(SettingsCoding::settings(object), settings);
}

TEST(SettingsCodingTests, ValuesNoFileCanHoldAreRefused) {
  for (double number : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    Settings settings;
    settings.liveConversionDelay = number;
    EXPECT_THROW((void)SettingsCoding::encode(settings), EncodingError);
    EXPECT_THROW((void)SettingsCoding::object(settings), EncodingError);
    settings = Settings();
    settings.unknownFields.emplace("deep", JSONValue::array({JSONValue::number(number)}));
    EXPECT_THROW((void)SettingsCoding::object(settings), EncodingError);
  }
  Settings brokenText;
  brokenText.unknownFields.emplace("carried", JSONValue::string("\xFF"));
  EXPECT_THROW((void)SettingsCoding::object(brokenText), EncodingError);
  EXPECT_THROW((void)SettingsCoding::encode(brokenText), EncodingError);
}

TEST(SettingsCodingTests, ObjectsNoFileCanHoldAreRefused) {
  const JSONValue nan = JSONValue::number(std::nan(""));
  const JSONValue infinity = JSONValue::number(-std::numeric_limits<double>::infinity());
  const JSONValue legacyKeys = JSONValue::object({{"commands", JSONValue::object({})}});
  const SettingsObject objects[] = {
      // An option the reader would repair, a carried-over member and an unreadable keymap entry.
      {{"liveConversionDelay", nan}},
      {{"carried", JSONValue::array({JSONValue::string("ok"), infinity})}},
      {{"keymap", JSONValue::array({JSONValue::object({{"stroke", nan}})})}},
      {{"carried", JSONValue::object({{"text", JSONValue::string("a\xC3")}})}},
      {{"carried", JSONValue::object({{"\xFF", JSONValue::null()}})}},
      {{"\xE3\x81", JSONValue::number(1)}},
      // The legacy keys are folded on a copy, after the check.
      {{std::string(LegacyKeySettings::conversionKeysField), legacyKeys}, {"carried", nan}},
  };
  for (const SettingsObject& object : objects) {
    SCOPED_TRACE(JSONValue::object(object));
    EXPECT_THROW((void)SettingsCoding::settings(object), EncodingError);
  }
  EXPECT_EQ(SettingsCoding::settings({{"carried", JSONValue::array({JSONValue::number(1e308)})}})
                .unknownFields.size(),
            1u);
}

}  // namespace
}  // namespace yorune
