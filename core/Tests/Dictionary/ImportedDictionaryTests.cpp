/*
 * Checks the records kept for imported dictionaries: whether their identity is well formed, how a
 * repeated import updates the list, how records and their conditions pass through JSON, and which
 * dictionaries are active for an application and at what cost offset. The last test covers the
 * on/off switches for term fields, which use the same JSON decoding helpers. Decoding failures are
 * compared by message, so a changed error text breaks these tests as much as a changed rule does.
 */
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Dictionary/ImportedDictionary.h"
#include "YoruneDomain/Dictionary/TermField.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

constexpr const char* kID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
// A well-formed revision: 64 lowercase hexadecimal digits. The identity cases vary its length,
// letter case and digits one at a time.
const std::string kRevision(64, 'a');

// Builds a record with fixed name, empty field, word count 10 and no revision, so a test states
// just what it varies. The initializer is positional and must follow the member order of
// ImportedDictionary.
ImportedDictionary dictionary(std::string id, DictionaryCondition condition = {},
                              bool isEnabled = true) {
  return ImportedDictionary{std::move(id), "辞書", "", isEnabled, std::move(condition), 10, {}};
}

TEST(ImportedDictionary, IdentityDisplayNameAndFileName) {
  struct Case {
    std::string id;
    std::optional<std::string> revision;
    bool valid;
  };
  // The identifier needs its hyphens and no braces, in either letter case. A revision may be
  // absent, but when present it must be exactly 64 lowercase hexadecimal digits: 63, 65, uppercase
  // A or a trailing g each make the identity invalid.
  const Case cases[] = {
      {kID, std::nullopt, true},
      {"6f9619ff-8b86-d011-b42d-00c04fc964ff", kRevision, true},
      {"{6F9619FF-8B86-D011-B42D-00C04FC964FF}", std::nullopt, false},
      {"6F9619FF8B86D011B42D00C04FC964FF", std::nullopt, false},
      {kID, std::string(63, 'a'), false},
      {kID, std::string(65, 'a'), false},
      {kID, std::string(64, 'A'), false},
      {kID, std::string(63, '0') + "g", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ImportedDictionary d = dictionary(c.id);
    d.revision = c.revision;
    EXPECT_EQ(d.hasValidIdentity(), c.valid);
  }
  ImportedDictionary d = dictionary(kID);
  EXPECT_EQ(d.displayName(), "辞書");
  // A non-empty field takes the place of the name for display; the file name depends on the
  // identifier alone.
  d.field = "医学";
  EXPECT_EQ(d.displayName(), "医学");
  EXPECT_EQ(d.indexFileName(), std::string(kID) + ".tsv");
}

TEST(ImportedDictionary, RecordAppendsOrUpdatesCountAndRevision) {
  // The listed entry gets a condition that differs from the update's, so that an update
  // overwriting it would show.
  std::vector<ImportedDictionary> list{dictionary(kID, DictionaryCondition::context())};
  ImportedDictionary update = dictionary(kID);
  update.name = "別名";
  update.wordCount = 99;
  update.revision = kRevision;

  // An update for an identifier that is not listed returns false and leaves the list as it was, so
  // a dictionary is added only when the flag marks the import as new.
  ImportedDictionary other = update;
  other.id = "00000000-0000-0000-0000-000000000000";
  EXPECT_FALSE(ImportedDictionary::record(other, false, list));
  EXPECT_EQ(list, std::vector<ImportedDictionary>{dictionary(kID, DictionaryCondition::context())});

  // Updating a listed entry copies the word count and revision but keeps the name and condition
  // already in the list.
  EXPECT_TRUE(ImportedDictionary::record(update, false, list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "辞書");
  EXPECT_EQ(list[0].condition, DictionaryCondition::context());
  EXPECT_EQ(list[0].wordCount, 99);
  EXPECT_EQ(list[0].revision, kRevision);

  // A new import is appended as it is, even with an identifier already listed.
  EXPECT_TRUE(ImportedDictionary::record(update, true, list));
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1], update);
}

TEST(ImportedDictionary, JSONRoundTripAndFailures) {
  // The empty prefix is stored as given, although it never activates a dictionary. With no
  // revision set, the key is left out of the JSON rather than written as null.
  ImportedDictionary d = dictionary(kID, DictionaryCondition::apps({"com.example.", ""}));
  EXPECT_EQ(d.encode().compactText(),
            "{\"condition\":{\"apps\":{\"_0\":[\"com.example.\",\"\"]}},\"field\":\"\",\"id\":\"" +
                std::string(kID) + "\",\"isEnabled\":true,\"name\":\"辞書\",\"wordCount\":10}");
  EXPECT_EQ(ImportedDictionary::decode(d.encode()), d);
  d.revision = kRevision;
  d.condition = DictionaryCondition::always();
  EXPECT_EQ(ImportedDictionary::decode(d.encode()), d);

  // A null revision reads the same as an absent one, and unknown keys are ignored.
  JSONValue value = d.encode();
  (*value.objectValue())["revision"] = JSONValue::null();
  (*value.objectValue())["extra"] = JSONValue::number(1);
  d.revision.reset();
  EXPECT_EQ(ImportedDictionary::decode(value), d);

  JSONValue missing = d.encode();
  missing.objectValue()->erase("field");
  EXPECT_TRUE(test::failsDecoding([&] { return ImportedDictionary::decode(missing); },
                                  decoding::missingKeyMessage("field")));
  JSONValue fraction = d.encode();
  (*fraction.objectValue())["wordCount"] = JSONValue::number(1.5);
  EXPECT_TRUE(test::failsDecoding([&] { return ImportedDictionary::decode(fraction); },
                                  decoding::numberDoesNotFitMessage(1.5)));
  // 1e19 is a whole number but lies above the largest signed 64-bit value, about 9.22e18, so it
  // fails with the same message as a fraction.
  JSONValue huge = d.encode();
  (*huge.objectValue())["wordCount"] = JSONValue::number(1e19);
  EXPECT_TRUE(test::failsDecoding([&] { return ImportedDictionary::decode(huge); },
                                  decoding::numberDoesNotFitMessage(1e19)));
  JSONValue badCondition = d.encode();
  (*badCondition.objectValue())["condition"] = JSONValue::object();
  EXPECT_TRUE(test::failsDecoding([&] { return ImportedDictionary::decode(badCondition); },
                                  "Invalid number of keys found, expected one."));
}

TEST(DictionaryCondition, ReadsExactlyOneKnownKey) {
  const char* const invalidCount = "Invalid number of keys found, expected one.";
  struct Case {
    const char* json;
    std::optional<DictionaryCondition> expected;
    std::string message;
  };
  const JSONValue trueValue = JSONValue::boolean(true);
  // Only the known keys are counted: an extra note is ignored beside always, yet note alone counts
  // as zero keys and always with context as two. The value must be an object, whose contents
  // matter only for apps, where _0 must hold an array of strings.
  const Case cases[] = {
      {R"({"always": {}, "note": 1})", DictionaryCondition::always(), ""},
      {R"({"context": {"x": 1}})", DictionaryCondition::context(), ""},
      {R"({"apps": {"_0": ["a", "b"]}})", DictionaryCondition::apps({"a", "b"}), ""},
      {R"({})", std::nullopt, invalidCount},
      {R"({"note": {}})", std::nullopt, invalidCount},
      {R"({"always": {}, "context": {}})", std::nullopt, invalidCount},
      {R"({"always": true})", std::nullopt,
       decoding::typeMismatchMessage(decoding::kObjectType, trueValue)},
      {R"({"apps": {}})", std::nullopt, decoding::missingKeyMessage("_0")},
      {R"({"apps": {"_0": [1]}})", std::nullopt,
       decoding::typeMismatchMessage(decoding::kStringType, JSONValue::number(1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const JSONValue value = JSONValue::parse(c.json);
    // Accepted conditions are also encoded and read back, so the writer is held to the shape the
    // reader expects.
    if (c.expected) {
      EXPECT_EQ(DictionaryCondition::decode(value), *c.expected);
      EXPECT_EQ(DictionaryCondition::decode(c.expected->encode()), *c.expected);
    } else {
      EXPECT_TRUE(
          test::failsDecoding([&] { return DictionaryCondition::decode(value); }, c.message));
    }
  }
  EXPECT_EQ(DictionaryCondition::always().encode().compactText(), "{\"always\":{}}");
  // Equality compares the prefixes in order, not as a set.
  EXPECT_NE(DictionaryCondition::apps({"a", "b"}), DictionaryCondition::apps({"b", "a"}));
}

TEST(DictionaryActivation, OffsetsFollowPositionsInTheWholeList) {
  const std::vector<ImportedDictionary> list{
      dictionary("A"),
      dictionary("B", {}, false),
      dictionary("C", DictionaryCondition::context()),
      dictionary("D", DictionaryCondition::apps({"", "com.example."})),
      dictionary("E", DictionaryCondition::apps({""})),
      dictionary("F", DictionaryCondition::apps({"COM.example."})),
  };
  // The offset falls by 0.5 per position, and disabled entries still take up a position: the
  // fourth entry gets 3 * -0.5 = -1.5. The context entry at position 2 has no hits, so it gets
  // -1.0 and a further -4.0, making -5.0. E has just the empty prefix and F differs in letter
  // case, so neither is active.
  const auto active = DictionaryActivation::active(list, "com.example.mail", {});
  ASSERT_EQ(active.size(), 3u);
  EXPECT_EQ(active[0], (DictionaryActivation::Active{list[0], 0.0f}));
  EXPECT_EQ(active[1], (DictionaryActivation::Active{list[2], -5.0f}));
  EXPECT_EQ(active[2], (DictionaryActivation::Active{list[3], -1.5f}));

  // Without an application, apps dictionaries are off; the empty prefix never matches.
  EXPECT_EQ(DictionaryActivation::active(list, std::nullopt, {}).size(), 2u);
  EXPECT_EQ(DictionaryActivation::active(std::vector{list[4]}, "", {}).size(), 0u);

  // Hits are looked up by dictionary identifier. At position 0 the offset shows the context part
  // alone: one hit keeps the full -4.0, two hits remove it.
  for (const auto& [hits, offset] : {std::pair{1, -4.0f}, std::pair{2, 0.0f}}) {
    SCOPED_TRACE(hits);
    const auto context =
        DictionaryActivation::active(std::vector{list[2]}, std::nullopt,
                                     std::unordered_map<std::string, std::int64_t>{{"C", hits}});
    ASSERT_EQ(context.size(), 1u);
    EXPECT_EQ(context[0].costOffset, offset);
  }
}

TEST(TermField, TableSwitchesAndJSON) {
  const auto fields = allCases<TermField>();
  // The number of fields is repeated in the checks below as 24 and 23, so adding a field means
  // changing them together.
  ASSERT_EQ(fields.size(), 24u);
  EXPECT_EQ(name(fields.front()), "computing");
  EXPECT_EQ(termFieldName(TermField::computing), "情報技術");
  EXPECT_EQ(name(fields.back()), "history");
  EXPECT_EQ(termFieldName(TermField::history), "歴史・考古学");
  EXPECT_EQ(termFieldName(TermField::games), "囲碁・将棋・ゲーム");

  TermFieldSettings settings;
  EXPECT_EQ(settings.enabledFields().size(), 24u);
  // Each subscript reaches its own member and no other.
  for (const TermField field : fields) {
    SCOPED_TRACE(name(field));
    TermFieldSettings one;
    one[field] = false;
    EXPECT_EQ(one.enabledFields().size(), 23u);
    EXPECT_FALSE(one.enabledFields().contains(field));
    EXPECT_EQ(TermFieldSettings::decode(one.encode()), one);
  }
  // The named member and the subscript reach the same switch.
  settings.medicine = false;
  EXPECT_FALSE(settings[TermField::medicine]);

  // Reading is lenient per field: a string, a null or a missing key leaves that switch on, so only
  // medicine ends up off. A value that is not an object at all still fails.
  const TermFieldSettings read = TermFieldSettings::decode(
      JSONValue::parse(R"({"medicine": false, "law": "no", "music": null, "other": false})"));
  EXPECT_EQ(read, settings);
  EXPECT_EQ(TermFieldSettings().encode().objectValue()->size(), 24u);
  EXPECT_TRUE(test::failsDecoding(
      [] { return TermFieldSettings::decode(JSONValue::array()); },
      decoding::typeMismatchMessage(decoding::kObjectType, JSONValue::array())));
}

}  // namespace
}  // namespace yorune
