/*
 * Pins the field-name table behind the sync groups and the JSON forms of the sync document and the
 * ledger. The group test walks the whole enum and checks counts, legacy names, syncability and
 * default scopes. The document and ledger tests encode a value, turn it into text, parse that text
 * and decode it again, so a round trip covers the JSON writer and parser as well as the model. The
 * failure cases pass decoding as a lambda to a helper along with the exact error message expected.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Sync/SyncModel.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

TEST(SyncGroupTests, TheGroupTable) {
  // Indexed by the enum's numeric value, so the entries must follow declaration order, one per
  // group. The thirteen counts add up to the 132 checked below.
  const std::size_t counts[] = {19, 1, 1, 75, 2, 5, 4, 1, 1, 16, 4, 1, 2};
  std::set<std::string_view> keys;
  std::size_t total = 0;
  for (SyncGroup group : allCases<SyncGroup>()) {
    SCOPED_TRACE(group);
    EXPECT_EQ(fieldNames(group).size(), counts[static_cast<std::size_t>(group)]);
    total += fieldNames(group).size();
    // The set drops duplicates while total does not. Both reaching 132 proves that no field name
    // belongs to two groups; a shared name would leave the set smaller.
    keys.insert(fieldNames(group).begin(), fieldNames(group).end());
    EXPECT_EQ(parse<SyncGroup>(name(group)), group);
  }
  EXPECT_EQ(total, 132u);
  EXPECT_EQ(keys.size(), 132u);
  EXPECT_FALSE(keys.contains("schemaVersion"));
  EXPECT_EQ(fieldNames(SyncGroup::conversion).front(), "typoCorrection");
  EXPECT_EQ(fieldNames(SyncGroup::conversion).back(), "quolinModel");
  EXPECT_EQ(fieldNames(SyncGroup::commands)[1], "commands");

  // The parentheses select the iterator-pair constructor; braces would build a vector holding the
  // two iterators instead.
  EXPECT_EQ(std::vector(legacyFieldNames(SyncGroup::keyboard).begin(),
                        legacyFieldNames(SyncGroup::keyboard).end()),
            std::vector<std::string_view>{"modeKeys"});
  EXPECT_EQ(std::vector(legacyFieldNames(SyncGroup::keys).begin(),
                        legacyFieldNames(SyncGroup::keys).end()),
            std::vector<std::string_view>{"conversionKeys"});
  for (SyncGroup group : allCases<SyncGroup>()) {
    if (group != SyncGroup::keyboard && group != SyncGroup::keys) {
      EXPECT_TRUE(legacyFieldNames(group).empty());
    }
  }

  // Twelve of the thirteen groups: commands is the one left out, as the loop below confirms group
  // by group.
  const auto syncable = syncableCases();
  EXPECT_EQ(syncable.size(), 12u);
  EXPECT_EQ(syncable.front(), SyncGroup::input);
  EXPECT_EQ(syncable.back(), SyncGroup::usage);
  for (SyncGroup group : allCases<SyncGroup>()) {
    EXPECT_EQ(isSyncable(group), group != SyncGroup::commands);
  }
  EXPECT_EQ(defaultScope(SyncGroup::input), SyncScope::synced);
  EXPECT_EQ(defaultScope(SyncGroup::keyboard), SyncScope::local);
  EXPECT_EQ(defaultScope(SyncGroup::importedDictionaries), SyncScope::synced);
  EXPECT_EQ(defaultScope(SyncGroup::associationDictionaries), SyncScope::local);
  EXPECT_EQ(parse<SyncGroup>("Input"), std::nullopt);
  EXPECT_EQ(parse<SyncScope>("local"), SyncScope::local);
}

TEST(SyncDocumentTests, NewDocumentWritesAllFiveKeysAndReadsBack) {
  const SyncDocument document;
  const JSONValue encoded = document.encode();
  // A new document still writes its empty containers, because the reader rejects a document
  // without groups. The keys come out in alphabetical order, and the unset modification date is a
  // large negative number, not 0 or an absent key.
  EXPECT_EQ(encoded.compactText(),
            R"({"dictionary":[],"dictionaryModifiedAt":-62135769600,"groups":{},)"
            R"("tombstones":{},"version":1})");
  EXPECT_EQ(SyncDocument::decode(JSONValue::parse(encoded.compactText())), document);
}

TEST(SyncDocumentTests, FullDocumentRoundTrip) {
  SyncDocument document;
  document.version = 7;
  document.groups[SyncGroup::input] = {.modifiedAt = Date{100.5},
                                       .values = {{"inputStyle", JSONValue::string("kana")},
                                                  {"liveConversion", JSONValue::boolean(false)}}};
  document.groups[SyncGroup::keys] = {.modifiedAt = Date{200}, .values = {}};
  document.dictionary = {
      {.reading = "よる", .word = "夜", .wordClass = "noun", .comment = "", .addedAt = Date{5}},
      {.reading = "ね", .word = "寝", .addedAt = Date{6}},
  };
  // The key holds a tab, which JSON text must escape, so this entry also exercises escaping in
  // both directions.
  document.tombstones["か\t蚊"] = Date{7};
  const JSONValue encoded = document.encode();
  const SyncDocument back = SyncDocument::decode(JSONValue::parse(encoded.prettyText()));
  EXPECT_EQ(back, document);
  EXPECT_EQ(back.version, 7);

  // An empty comment is present and written; missing optional members stay absent.
  const JSONValue& entries = *encoded.member("dictionary");
  EXPECT_EQ(*(*entries.arrayValue())[0].member("comment"), JSONValue::string(""));
  EXPECT_EQ((*entries.arrayValue())[1].member("comment"), nullptr);
  EXPECT_EQ((*entries.arrayValue())[1].member("wordClass"), nullptr);
  EXPECT_EQ(back.dictionary[1].comment, std::nullopt);

  EXPECT_EQ(document.description(), "SyncDocument(groups: 2, dictionary: 2 語)");
}

TEST(SyncDocumentTests, StrictReading) {
  // The fragment has no braces and no groups key, so each case can append its own groups or close
  // the object without them.
  const std::string base =
      R"("version":1,"dictionary":[],"dictionaryModifiedAt":0,"tombstones":{})";
  // One unknown group name fails the whole document, even though the input group beside it is
  // valid.
  EXPECT_TRUE(test::failsDecoding(
      [&] {
        return SyncDocument::decode(JSONValue::parse(
            "{" + base +
            R"(,"groups":{"input":{"modifiedAt":0,"values":{}},"fonts":{"modifiedAt":0,"values":{}}}})"));
      },
      "Cannot initialize SyncGroup from invalid String value."));
  // Unknown names are tolerated at the top level: "extra" is ignored and both groups are still
  // read.
  const SyncDocument two = SyncDocument::decode(JSONValue::parse(
      "{" + base +
      R"(,"groups":{"input":{"modifiedAt":0,"values":{}},"keys":{"modifiedAt":1,"values":{"keymap":[]}}},"extra":true})"));
  EXPECT_EQ(two.groups.size(), 2u);
  EXPECT_EQ(two.groups.at(SyncGroup::keys).modifiedAt, Date{1});

  EXPECT_TRUE(
      test::failsDecoding([&] { return SyncDocument::decode(JSONValue::parse("{" + base + "}")); },
                          "No value associated with key \"groups\"."));
  EXPECT_TRUE(test::failsDecoding(
      [&] {
        return SyncDocument::decode(JSONValue::parse(
            R"({"version":1,"groups":{},"dictionary":[{"reading":"a","word":"b"}],"dictionaryModifiedAt":0,"tombstones":{}})"));
      },
      "No value associated with key \"addedAt\"."));
  // A numeric string is not converted to a number. The message gives the string's length, 1 for
  // "1", not its content.
  EXPECT_TRUE(test::failsDecoding(
      [&] {
        return SyncDocument::decode(JSONValue::parse(
            R"({"version":"1","groups":{},"dictionary":[],"dictionaryModifiedAt":0,"tombstones":{}})"));
      },
      "Expected to decode Int but found string(length: 1) instead."));
}

TEST(SyncLedgerTests, JSONForm) {
  const SyncLedger empty;
  // An unset lastSyncedAt is left out of the text, while the three maps are written even when
  // empty.
  EXPECT_EQ(empty.encode().compactText(),
            R"({"dictionaryAddedAt":{},"dictionaryTombstones":{},"groupModifiedAt":{}})");
  EXPECT_EQ(SyncLedger::decode(empty.encode()), empty);

  SyncLedger ledger;
  ledger.groupModifiedAt[SyncGroup::appearance] = Date{3};
  ledger.dictionaryAddedAt["よる\t夜"] = Date{4};
  ledger.dictionaryTombstones["か\t蚊"] = Date{5};
  // The fractional part checks that dates are not cut to whole seconds.
  ledger.lastSyncedAt = Date{6.25};
  EXPECT_EQ(SyncLedger::decode(JSONValue::parse(ledger.encode().compactText())), ledger);

  // Both lastSyncedAt and dictionaryTombstones are absent here, but only the latter is an error.
  EXPECT_TRUE(test::failsDecoding(
      [] {
        return SyncLedger::decode(
            JSONValue::parse(R"({"groupModifiedAt":{},"dictionaryAddedAt":{}})"));
      },
      "No value associated with key \"dictionaryTombstones\"."));
  // Group names used as ledger keys are held to the same rule as those in a document.
  EXPECT_TRUE(test::failsDecoding(
      [] {
        return SyncLedger::decode(JSONValue::parse(
            R"({"groupModifiedAt":{"everything":0},"dictionaryAddedAt":{},"dictionaryTombstones":{}})"));
      },
      "Cannot initialize SyncGroup from invalid String value."));
}

}  // namespace
}  // namespace yorune
