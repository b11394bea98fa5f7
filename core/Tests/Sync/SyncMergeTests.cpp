/*
 * Tests how settings are synchronised between devices through one shared document. A local edit
 * goes through noteChange, which writes dates into the device's ledger; merge then weighs the
 * settings and those dates against the document and returns new settings, a new ledger, a new
 * document and two flags for what changed. A caller has to note an edit before it merges and has
 * to carry both the settings and the ledger into the next merge. Option groups are decided whole
 * by date, dictionary words one by one with tombstones for removals. Two tests check the word
 * rules against a plain second implementation.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Sync/SettingsCoding.h"
#include "YoruneDomain/Sync/SyncMerge.h"

namespace yorune {
namespace {

using Entry = SyncDocument::DictionaryEntry;

// The text must hold a JSON object, as the result of objectValue is dereferenced unchecked.
// Returning by value copies the object out before the parsed temporary dies.
SettingsObject object(std::string_view json) { return *JSONValue::parse(json).objectValue(); }

JSONValue json(std::string_view text) { return JSONValue::parse(text); }

// Gives null for a missing key. The pointer leads into the given settings, so it must not outlive
// them.
const JSONValue* member(const SettingsObject& settings, std::string_view key) {
  const auto found = settings.find(key);
  return found == settings.end() ? nullptr : &found->second;
}

// Small enough that the dates of the cases below lie within a tombstone's lifetime of it.
constexpr Date kNow{1'000'000};

// A time that decides what is kept has no default: an options aggregate without it is no value.
static_assert(!std::is_default_constructible_v<SyncMerge::MergeOptions>);
static_assert(!std::is_default_constructible_v<SyncMerge::ChangeOptions>);

// A word's key is its reading, a tab and the word. The lifetime is 180 days in seconds, 180 ×
// 86400 = 15552000. A group's values are the settings that belong to it; the legacy
// "conversionKeys" and keys of no group, such as "schemaVersion", are left out, and a group with
// nothing set gives an empty object.
TEST(SyncMergeTests, KeysValuesAndLifetime) {
  EXPECT_EQ(SyncMerge::key("よる", "夜"), "よる\t夜");
  EXPECT_EQ(SyncMerge::tombstoneLifetime, 15552000);

  const SettingsObject settings = object(
      R"({"keymap":[1],"conversionKeys":{},"inputStyle":"romaji","schemaVersion":21,"x":1})");
  EXPECT_EQ(SyncMerge::values(SyncGroup::keys, settings), object(R"({"keymap":[1]})"));
  EXPECT_EQ(SyncMerge::values(SyncGroup::input, settings), object(R"({"inputStyle":"romaji"})"));
  EXPECT_TRUE(SyncMerge::values(SyncGroup::usage, settings).empty());
}

TEST(SyncMergeTests, FirstMergeWritesANewDocument) {
  const SettingsObject local = object(R"({
    "inputStyle": "kana", "keymap": [], "conversionKeys": {"a": 1}, "keyboardLayout": "us",
    "englishTerms": ["x"], "launcherCommands": [], "schemaVersion": 21,
    "userDictionary": [{"reading": "よる", "word": "夜", "wordClass": "noun"},
                       {"reading": "か", "word": "蚊"}]})");
  // The ledger dates one group and one word. "か" has a tombstone but no added date, and the
  // tombstone of "ね" is exactly one lifetime old, which already counts as expired.
  SyncLedger ledger;
  ledger.groupModifiedAt[SyncGroup::input] = Date{100};
  ledger.dictionaryAddedAt["よる\t夜"] = Date{50};
  ledger.dictionaryTombstones["か\t蚊"] = Date{10};
  ledger.dictionaryTombstones["ね\t根"] = Date{kNow.timeIntervalSince1970 - 15552000};

  // A null document stands for a first synchronisation, where nothing has been written yet.
  const SyncMerge::Result result = SyncMerge::merge(local, ledger, nullptr, {.now = kNow});

  // The synchronised groups but the dictionary, at the ledger's dates or the distant past.
  std::vector<SyncGroup> groups;
  for (const auto& [group, payload] : result.document.groups) groups.push_back(group);
  // "keyboardLayout", "englishTerms" and "launcherCommands" are set locally, yet their groups do
  // not appear. A synchronised group without any value still gets a payload, as conversion shows
  // below.
  EXPECT_EQ(groups, (std::vector{SyncGroup::input, SyncGroup::keys, SyncGroup::conversion,
                                 SyncGroup::correction, SyncGroup::symbols,
                                 SyncGroup::importedDictionaries}));
  EXPECT_EQ(result.document.groups.at(SyncGroup::input).modifiedAt, Date{100});
  EXPECT_EQ(result.document.groups.at(SyncGroup::input).values,
            object(R"({"inputStyle": "kana"})"));
  // No legacy key travels.
  EXPECT_EQ(result.document.groups.at(SyncGroup::keys).values, object(R"({"keymap": []})"));
  // A group the ledger does not date is written with the distant past, so any real date from
  // another device will beat it.
  EXPECT_EQ(result.document.groups.at(SyncGroup::keys).modifiedAt, Date::distantPast());
  EXPECT_TRUE(result.document.groups.at(SyncGroup::conversion).values.empty());

  // The undated local word falls to its tombstone; the expired tombstone is forgotten.
  EXPECT_EQ(result.document.dictionary,
            (std::vector<Entry>{
                {.reading = "よる", .word = "夜", .wordClass = "noun", .addedAt = Date{50}}}));
  EXPECT_EQ(result.document.tombstones, (SyncDocument::EntryDates{{"か\t蚊", Date{10}}}));
  EXPECT_EQ(result.document.version, 1);
  EXPECT_EQ(result.document.dictionaryModifiedAt, Date::distantPast());

  // Apart from the dropped word the settings come back untouched, including the legacy key and the
  // groups that stay out of the document.
  SettingsObject expected = local;
  expected["userDictionary"] = json(R"([{"reading": "よる", "word": "夜", "wordClass": "noun"}])");
  EXPECT_EQ(result.settings, expected);
  EXPECT_TRUE(result.changedLocal);
  EXPECT_TRUE(result.changedRemote);

  // Undated groups stay undated in the ledger, although the document carries the distant past for
  // them.
  EXPECT_EQ(result.ledger.groupModifiedAt, ledger.groupModifiedAt);
  EXPECT_EQ(result.ledger.dictionaryAddedAt, (SyncDocument::EntryDates{{"よる\t夜", Date{50}}}));
  EXPECT_EQ(result.ledger.dictionaryTombstones, result.document.tombstones);
  EXPECT_EQ(result.ledger.lastSyncedAt, kNow);

  // Merged again with its own document, nothing changes on either side.
  const SyncMerge::Result again =
      SyncMerge::merge(result.settings, result.ledger, &result.document, {.now = kNow});
  // Guards against endless writing: if a merge with its own result reported a change, devices
  // would keep rewriting the document.
  EXPECT_FALSE(again.changedLocal);
  EXPECT_FALSE(again.changedRemote);
  EXPECT_EQ(again.document, result.document);
}

// An option group is taken whole from one side, never mixed field by field. The payload must be
// strictly later than the ledger's date to win, and a group without a ledger date counts as the
// distant past.
TEST(SyncMergeTests, TheLaterSideWinsEachGroup) {
  const SettingsObject local =
      object(R"({"inputStyle": "kana", "liveConversion": true, "yenKey": "yen"})");
  struct Case {
    const char* name;
    std::optional<Date> ledgerDate;
    Date payloadDate;
    bool remoteWins;
  };
  // With the ledger at 200, a payload at 200 loses and one at 201 wins. Without a ledger date even
  // Date{0} wins, because it lies after the distant past, while a payload in the distant past is a
  // tie and loses.
  const Case cases[] = {
      {"earlier payload", Date{200}, Date{100}, false},
      {"equal dates keep the local side", Date{200}, Date{200}, false},
      {"later payload", Date{200}, Date{201}, true},
      {"undated here, payload in the distant past", std::nullopt, Date::distantPast(), false},
      {"undated here, any real payload date", std::nullopt, Date{0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SyncLedger ledger;
    // The entry is left out rather than set to the distant past, so that the undated path itself
    // is tested.
    if (c.ledgerDate) ledger.groupModifiedAt[SyncGroup::input] = *c.ledgerDate;
    SyncDocument remote;
    remote.groups[SyncGroup::input] = {
        .modifiedAt = c.payloadDate,
        .values = object(R"({"inputStyle": "romaji", "liveConversion": true})")};

    const SyncMerge::Result result = SyncMerge::merge(local, ledger, &remote, {.now = kNow});
    const auto& payload = result.document.groups.at(SyncGroup::input);
    if (c.remoteWins) {
      // "yenKey", missing from the newer payload, goes back to its default.
      EXPECT_EQ(SyncMerge::values(SyncGroup::input, result.settings),
                remote.groups[SyncGroup::input].values);
      // The payload passes through with its own date, and the ledger takes that date over.
      // Stamping it with the time of the merge would make this device look like the author of the
      // change.
      EXPECT_EQ(payload, remote.groups[SyncGroup::input]);
      EXPECT_EQ(result.ledger.groupModifiedAt.at(SyncGroup::input), c.payloadDate);
      EXPECT_TRUE(result.changedLocal);
    } else {
      EXPECT_EQ(SyncMerge::values(SyncGroup::input, result.settings),
                SyncMerge::values(SyncGroup::input, local));
      EXPECT_EQ(payload.values, SyncMerge::values(SyncGroup::input, local));
      EXPECT_EQ(payload.modifiedAt, c.ledgerDate.value_or(Date::distantPast()));
      // Keeping the local side does not invent a date: an undated group is still missing from the
      // ledger afterwards.
      EXPECT_EQ(result.ledger.groupModifiedAt, ledger.groupModifiedAt);
    }
    // True even where the remote side wins, because that document held just the input group and
    // the merge adds the other synchronised ones.
    EXPECT_TRUE(result.changedRemote);
  }
}

// The legacy key belongs with the keys group on the receiving side: a newer payload without it
// removes the local one, and a payload that carries it puts its value in place.
TEST(SyncMergeTests, LegacyKeysFollowANewerGroup) {
  const SettingsObject local = object(R"({"keymap": [1], "conversionKeys": {"old": true}})");
  SyncDocument remote;
  remote.groups[SyncGroup::keys] = {.modifiedAt = Date{5}, .values = object(R"({"keymap": [2]})")};
  // The empty ledger makes the local group undated, so Date{5} is enough to win. The merge also
  // writes the word list, here empty, which the local settings did not have.
  EXPECT_EQ(SyncMerge::merge(local, {}, &remote, {.now = kNow}).settings,
            object(R"({"keymap": [2], "userDictionary": []})"));

  remote.groups[SyncGroup::keys].values = object(R"({"keymap": [2], "conversionKeys": 3})");
  EXPECT_EQ(SyncMerge::merge(local, {}, &remote, {.now = kNow}).settings,
            object(R"({"keymap": [2], "conversionKeys": 3, "userDictionary": []})"));
}

// Local fields are exempt from the whole-group rule in both directions, whichever side wins.
TEST(SyncMergeTests, LocalFieldsNeverTravel) {
  const SettingsObject local = object(R"({"inputStyle": "kana", "yenKey": "mine", "slash": "/"})");
  const SyncMerge::Fields localFields{"yenKey", "slash"};
  SyncDocument remote;
  remote.groups[SyncGroup::input] = {
      .modifiedAt = Date{300}, .values = object(R"({"inputStyle": "romaji", "yenKey": "theirs"})")};

  // The newer payload leaves both local fields as they are, the missing one included.
  SyncLedger older;
  older.groupModifiedAt[SyncGroup::input] = Date{100};
  // The payload at 300 beats the ledger's 100, so "inputStyle" changes. "yenKey" stays "mine"
  // against "theirs", and "slash" survives although the payload lacks it.
  const SyncMerge::Result taken =
      SyncMerge::merge(local, older, &remote, {.localFields = localFields, .now = kNow});
  EXPECT_EQ(SyncMerge::values(SyncGroup::input, taken.settings),
            object(R"({"inputStyle": "romaji", "yenKey": "mine", "slash": "/"})"));

  // When this side wins, the document keeps the other device's value for them, or none.
  SyncLedger newer;
  newer.groupModifiedAt[SyncGroup::input] = Date{400};
  const SyncMerge::Result kept =
      SyncMerge::merge(local, newer, &remote, {.localFields = localFields, .now = kNow});
  // The local side wins with 400 against 300, yet "yenKey" keeps "theirs" and "slash" is not
  // added. Writing the local values here would leak them to the other devices.
  EXPECT_EQ(kept.document.groups.at(SyncGroup::input).values,
            object(R"({"inputStyle": "kana", "yenKey": "theirs"})"));
  EXPECT_EQ(kept.document.groups.at(SyncGroup::input).modifiedAt, Date{400});
}

TEST(SyncMergeTests, ScopesChooseTheGroups) {
  const SettingsObject local = object(
      R"({"inputStyle": "kana", "keyboardLayout": "jis", "launcherCommands": [1],
          "englishTerms": ["mine"], "userDictionary": []})");
  SyncDocument remote;
  remote.version = 4;
  remote.dictionaryModifiedAt = Date{77};
  // Each payload is dated 500 against an empty ledger, so it would win if its group took part in
  // the merge. That the local values stay can therefore only come from the scopes.
  const auto payload = [](std::string_view values) {
    return SyncDocument::GroupPayload{.modifiedAt = Date{500}, .values = object(values)};
  };
  remote.groups[SyncGroup::input] = payload(R"({"inputStyle": "romaji"})");
  remote.groups[SyncGroup::keyboard] = payload(R"({"keyboardLayout": "us"})");
  remote.groups[SyncGroup::commands] = payload(R"({"launcherCommands": [2]})");
  remote.groups[SyncGroup::dictionary] = payload(R"({"englishTerms": ["theirs"]})");

  // Asking for commands to be synced has no effect, whereas the local scope for input is honoured.
  // Keyboard and dictionary are not named and follow their defaults.
  const SyncMerge::Result result = SyncMerge::merge(
      local, {}, &remote,
      {.scopes = {{SyncGroup::commands, SyncScope::synced}, {SyncGroup::input, SyncScope::local}},
       .now = kNow});
  // `commands` never merges, `keyboard` is local by default, `input` by choice; the other
  // dictionary keys never travel: the document keeps what other devices wrote for them all.
  EXPECT_EQ(result.settings, local);
  EXPECT_FALSE(result.changedLocal);
  // Payloads of groups that do not merge must be passed on unchanged. Dropping them would delete
  // what other devices share through the same document.
  for (SyncGroup group :
       {SyncGroup::input, SyncGroup::keyboard, SyncGroup::commands, SyncGroup::dictionary}) {
    SCOPED_TRACE(group);
    EXPECT_EQ(result.document.groups.at(group), remote.groups.at(group));
  }
  // Groups that do merge are still added, and the document's version 4 is replaced by 1. Either
  // difference makes the document count as changed.
  EXPECT_TRUE(result.document.groups.contains(SyncGroup::keys));
  EXPECT_EQ(result.document.version, 1);
  EXPECT_EQ(result.document.dictionaryModifiedAt, Date{77});
  EXPECT_TRUE(result.changedRemote);
}

// With the dictionary kept local, words and tombstones of each side stay where they are. No empty
// list is written into the settings either, unlike in a merge that includes the dictionary.
TEST(SyncMergeTests, DictionaryScopeLocalTouchesNoWord) {
  const SettingsObject local = object(R"({"inputStyle": "kana"})");
  SyncLedger ledger;
  ledger.dictionaryAddedAt["a\tb"] = Date{1};
  ledger.dictionaryTombstones["c\td"] = Date{1};
  SyncDocument remote;
  remote.dictionary = {{.reading = "e", .word = "f", .addedAt = Date{2}}};
  remote.tombstones["g\th"] = Date{1};
  const SyncMerge::Result result = SyncMerge::merge(
      local, ledger, &remote, {.scopes = {{SyncGroup::dictionary, SyncScope::local}}, .now = kNow});
  EXPECT_EQ(result.settings, local);
  EXPECT_EQ(result.document.dictionary, remote.dictionary);
  EXPECT_EQ(result.document.tombstones, remote.tombstones);
  EXPECT_EQ(result.ledger.dictionaryAddedAt, ledger.dictionaryAddedAt);
  EXPECT_EQ(result.ledger.dictionaryTombstones, ledger.dictionaryTombstones);
}

// The dictionary merge over one key "か\t蚊", present or not on each side.
TEST(SyncMergeTests, EntriesAndTombstones) {
  // Kept as a plain number so that the table can place tombstones just before, at and after the
  // end of their lifetime.
  constexpr double now = kNow.timeIntervalSince1970;
  const std::string key = "か\t蚊";
  // One row sets up a single word on both sides. The three optional dates for the other inputs
  // mean absence when empty, and an expected tombstone of none means that both the document and
  // the ledger end without one.
  struct Case {
    const char* name;
    std::optional<Date> localAddedAt;  // none: the ledger holds no date for the local entry
    bool hasLocal;
    std::optional<Date> remoteAddedAt;  // none: not in the document
    std::optional<Date> ledgerTombstone;
    std::optional<Date> remoteTombstone;
    std::optional<Date> expectedAddedAt;  // none: the entry is dropped
    std::optional<Date> expectedTombstone;
  };
  const Date past = Date::distantPast();
  // Three rules meet here: the later entry wins, the later tombstone wins, and an entry survives
  // just when it is later than the tombstone. A tombstone at 10 removes an entry dated 10 but not
  // one dated 11. Expired tombstones go before entries are tested, so the one exactly 180 days old
  // no longer removes even an entry from the distant past.
  const Case cases[] = {
      {"undated local entry, any tombstone", std::nullopt, true, std::nullopt, std::nullopt,
       Date{-1e6}, std::nullopt, Date{-1e6}},
      {"a later remote entry outlives the tombstone", std::nullopt, true, Date{20}, Date{10},
       std::nullopt, Date{20}, Date{10}},
      {"a tombstone at the entry's date removes it", Date{10}, true, std::nullopt, Date{10},
       std::nullopt, std::nullopt, Date{10}},
      {"a tombstone before the entry's date does not", Date{11}, true, std::nullopt, Date{10},
       std::nullopt, Date{11}, Date{10}},
      {"the later tombstone of both sides", Date{15}, true, std::nullopt, Date{10}, Date{20},
       std::nullopt, Date{20}},
      {"the later tombstone of both sides, the other way", Date{15}, true, std::nullopt, Date{20},
       Date{10}, std::nullopt, Date{20}},
      {"a remote entry removed here", std::nullopt, false, Date{5}, Date{6}, std::nullopt,
       std::nullopt, Date{6}},
      {"an equal remote date keeps the local entry", Date{30}, true, Date{30}, std::nullopt,
       std::nullopt, Date{30}, std::nullopt},
      {"a tombstone exactly 180 days old is forgotten", past, true, std::nullopt,
       Date{now - 15552000}, std::nullopt, past, std::nullopt},
      {"one a second younger stays", past, true, std::nullopt, Date{now - 15551999}, std::nullopt,
       std::nullopt, Date{now - 15551999}},
      {"a tombstone from the future stays", past, true, std::nullopt, std::nullopt, Date{now + 1e9},
       std::nullopt, Date{now + 1e9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsObject local;
    if (c.hasLocal) {
      // The comment differs from the remote one and the class exists on this side alone, so the
      // result shows which entry was kept and that the two are not blended.
      local["userDictionary"] =
          json(R"([{"reading": "か", "word": "蚊", "comment": "here", "wordClass": "noun"}])");
    }
    SyncLedger ledger;
    if (c.localAddedAt) ledger.dictionaryAddedAt[key] = *c.localAddedAt;
    if (c.ledgerTombstone) ledger.dictionaryTombstones[key] = *c.ledgerTombstone;
    SyncDocument remote;
    if (c.remoteAddedAt) {
      remote.dictionary = {
          {.reading = "か", .word = "蚊", .comment = "there", .addedAt = *c.remoteAddedAt}};
    }
    if (c.remoteTombstone) remote.tombstones[key] = *c.remoteTombstone;

    const SyncMerge::Result result = SyncMerge::merge(local, ledger, &remote, {.now = kNow});
    // Safe to dereference in the rows without a local word too, because the merge writes the list
    // even when it is empty.
    const JSONValue& list = *member(result.settings, "userDictionary");
    if (c.expectedAddedAt) {
      ASSERT_EQ(result.document.dictionary.size(), 1u);
      EXPECT_EQ(result.document.dictionary[0].addedAt, *c.expectedAddedAt);
      // The remote entry replaces a local one only when strictly later: 30 against 30 keeps
      // "here", while 20 against an undated entry gives "there". The replacement is whole, so the
      // local class "noun" disappears with it.
      const bool remoteTaken =
          c.remoteAddedAt && (!c.hasLocal || *c.remoteAddedAt > c.localAddedAt.value_or(past));
      EXPECT_EQ(list, json(remoteTaken ? R"([{"reading": "か", "word": "蚊", "comment": "there"}])"
                                       : R"([{"reading": "か", "word": "蚊", "comment": "here",
                                      "wordClass": "noun"}])"));
      // The ledger takes the date of the surviving entry. That is how a word received from another
      // device can be compared correctly next time.
      EXPECT_EQ(result.ledger.dictionaryAddedAt,
                (SyncDocument::EntryDates{{key, *c.expectedAddedAt}}));
    } else {
      EXPECT_TRUE(result.document.dictionary.empty());
      EXPECT_EQ(list, json("[]"));
      // A dropped word leaves no added date behind; its tombstone is the remaining trace.
      EXPECT_TRUE(result.ledger.dictionaryAddedAt.empty());
    }
    // The document and the ledger must end with the same tombstones. One that failed to remove its
    // entry is kept as well, since it may still have to remove an older copy elsewhere.
    SyncDocument::EntryDates tombstones;
    if (c.expectedTombstone) tombstones[key] = *c.expectedTombstone;
    EXPECT_EQ(result.document.tombstones, tombstones);
    EXPECT_EQ(result.ledger.dictionaryTombstones, tombstones);
  }
}

// Covers the order and the cleaning of the list. Local words keep their order and come first, then
// words known just to the document follow in its order; a newer version of a word replaces it in
// place instead of moving it.
TEST(SyncMergeTests, EntriesKeepTheirFirstPlace) {
  // Malformed elements and unknown members go; a repeat collapses to the first; an empty comment
  // is not written; a class that is no text counts as none.
  const SettingsObject local = object(R"({"userDictionary": [
      {"reading": "あ", "word": "亜", "id": 7, "comment": ""},
      "text", {"reading": 1, "word": "x"}, {"word": "y"},
      {"reading": "い", "word": "胃", "wordClass": 3, "comment": "胃腸"},
      {"reading": "あ", "word": "亜", "comment": "second"},
      {"reading": "う", "word": "宇"}]})");
  // "あ" has no date here, so it counts as the distant past in the results below.
  SyncLedger ledger;
  ledger.dictionaryAddedAt["い\t胃"] = Date{10};
  ledger.dictionaryAddedAt["う\t宇"] = Date{10};
  ledger.dictionaryAddedAt["ゆ\t湯"] = Date{10};  // a stale date with no entry goes
  SyncDocument remote;
  // "う" at 11 beats the local 10, while "い" at 10 ties and stays local. "え" is listed twice, and
  // the second, dated 2, replaces the first without taking a second place.
  remote.dictionary = {
      {.reading = "え", .word = "絵", .addedAt = Date{1}},
      {.reading = "う", .word = "宇", .wordClass = "verb", .addedAt = Date{11}},
      {.reading = "い", .word = "胃", .wordClass = "verb", .addedAt = Date{10}},
      {.reading = "え", .word = "絵", .comment = "later", .addedAt = Date{2}},
  };

  const SyncMerge::Result result = SyncMerge::merge(local, ledger, &remote, {.now = kNow});
  // "い" loses its unreadable class and does not borrow "verb" from the remote entry that lost the
  // tie.
  EXPECT_EQ(*member(result.settings, "userDictionary"), json(R"([
      {"reading": "あ", "word": "亜"},
      {"reading": "い", "word": "胃", "comment": "胃腸"},
      {"reading": "う", "word": "宇", "wordClass": "verb"},
      {"reading": "え", "word": "絵", "comment": "later"}])"));
  // The document entry of "あ" keeps its empty comment, which the settings list above leaves out.
  // The two outputs therefore cannot be compared member by member.
  EXPECT_EQ(result.document.dictionary,
            (std::vector<Entry>{
                {.reading = "あ", .word = "亜", .comment = "", .addedAt = Date::distantPast()},
                {.reading = "い", .word = "胃", .comment = "胃腸", .addedAt = Date{10}},
                {.reading = "う", .word = "宇", .wordClass = "verb", .addedAt = Date{11}},
                {.reading = "え", .word = "絵", .comment = "later", .addedAt = Date{2}}}));
  // The result holds one date for each surviving word, with the undated one now written as the
  // distant past.
  EXPECT_EQ(result.ledger.dictionaryAddedAt,
            (SyncDocument::EntryDates{{"あ\t亜", Date::distantPast()},
                                      {"い\t胃", Date{10}},
                                      {"う\t宇", Date{11}},
                                      {"え\t絵", Date{2}}}));

  // No words at all still writes the list.
  EXPECT_EQ(*member(SyncMerge::merge({}, {}, nullptr, {.now = kNow}).settings, "userDictionary"),
            json("[]"));
}

// Keys are matched by canonical equivalence, not by bytes. A byte comparison would show the same
// word twice after a device with the other spelling had synchronised.
TEST(SyncMergeTests, KeysMeetUnderCanonicalEquivalence) {
  // "が" written as か + U+3099 on one side and precomposed on the other is one entry.
  const std::string decomposed = "\xE3\x81\x8B\xE3\x82\x99";
  SettingsObject local;
  local["userDictionary"] = JSONValue::array({JSONValue::object(
      {{"reading", JSONValue::string(decomposed)}, {"word", JSONValue::string("蛾")}})});
  SyncLedger ledger;
  ledger.dictionaryAddedAt["が\t蛾"] = Date{5};
  SyncDocument remote;
  // The first entry is dated 6 against the ledger's 5 and replaces the local one across the two
  // spellings. The second is dated 1 and must fall to a tombstone dated 2 that spells its key
  // differently.
  remote.dictionary = {{.reading = "が", .word = "蛾", .comment = "new", .addedAt = Date{6}},
                       {.reading = "ぎ", .word = "義", .addedAt = Date{1}}};
  remote.tombstones["\xE3\x81\x8D\xE3\x82\x99\t義"] = Date{2};  // ぎ as き + U+3099

  const SyncMerge::Result result = SyncMerge::merge(local, ledger, &remote, {.now = kNow});
  ASSERT_EQ(result.document.dictionary.size(), 1u);
  EXPECT_EQ(result.document.dictionary[0].comment, "new");
  // One date, not one for each spelling, and it can be looked up by the precomposed form.
  EXPECT_EQ(result.ledger.dictionaryAddedAt.size(), 1u);
  EXPECT_EQ(result.ledger.dictionaryAddedAt.at("が\t蛾"), Date{6});
}

// Many small dictionaries, with keys in two spellings, against the merge done the plain way: NFC
// keys in ordered maps, step by step.
TEST(SyncMergeTests, DictionaryMergeMatchesThePlainWay) {
  const std::string decomposedGa = "\xE3\x81\x8B\xE3\x82\x99";  // か + U+3099
  // The second and third pairs are the same word in two spellings, so repeats across spellings
  // come up often.
  const std::pair<std::string, std::string> words[] = {
      {"か", "蚊"}, {"が", "蛾"}, {decomposedGa, "蛾"}, {"き", "木"}};
  // The first three dates are well within the lifetime. The last is exactly expired and is drawn
  // for tombstones alone, as entries pick with next(3).
  const Date dates[] = {Date{1}, Date{2}, Date{3},
                        Date{kNow.timeIntervalSince1970 - SyncMerge::tombstoneLifetime}};
  // A fixed seed makes each run draw the same dictionaries, so a reported round can be repeated.
  std::uint32_t seed = 7;
  // A linear congruential generator whose unsigned arithmetic wraps at 32 bits; the upper half is
  // used, as the low bits of such a generator repeat quickly. Seed 7 becomes 3429651764, its upper
  // half is 52332, and next(5) gives 2, so the first round starts with two local words.
  const auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  for (int round = 0; round < 3000; ++round) {
    JSONValue::Array localList;
    SyncLedger ledger;
    SyncDocument remote;
    // Up to four words are drawn with repeats. The comments "L0", "L1" and so on mark the origin
    // of each entry, so the comparison can tell which copy was kept.
    for (std::uint32_t i = 0, n = next(5); i < n; ++i) {
      const auto& [reading, word] = words[next(4)];
      localList.push_back(
          JSONValue::object({{"reading", JSONValue::string(reading)},
                             {"word", JSONValue::string(word)},
                             {"comment", JSONValue::string("L" + std::to_string(i))}}));
    }
    // Added dates are left undrawn about half the time, which mixes undated local words into the
    // rounds.
    for (const auto& [reading, word] : words) {
      if (next(2) == 0) ledger.dictionaryAddedAt[SyncMerge::key(reading, word)] = dates[next(3)];
      if (next(3) == 0) ledger.dictionaryTombstones[SyncMerge::key(reading, word)] = dates[next(4)];
      if (next(3) == 0) remote.tombstones[SyncMerge::key(reading, word)] = dates[next(4)];
    }
    for (std::uint32_t i = 0, n = next(5); i < n; ++i) {
      const auto& [reading, word] = words[next(4)];
      remote.dictionary.push_back({.reading = reading,
                                   .word = word,
                                   .comment = "R" + std::to_string(i),
                                   .addedAt = dates[next(3)]});
    }
    SettingsObject local{{"userDictionary", JSONValue::array(localList)}};

    // The plain way.
    std::map<std::string, std::pair<std::string, Date>> tombstones;  // NFC key to spelling, date
    // The ledger goes in first, so its spelling of a key is the one kept.
    for (const auto& [key, date] : ledger.dictionaryTombstones)
      tombstones[text::nfc(key)] = {key, date};
    // For a key held by both sides only the date may move, to the later of the two; the spelling
    // already stored stays.
    for (const auto& [key, date] : remote.tombstones) {
      const auto [found, inserted] = tombstones.try_emplace(text::nfc(key), key, date);
      if (!inserted) found->second.second = std::max(found->second.second, date);
    }
    // This has to run before the entries are tested, otherwise an expired tombstone could still
    // remove a word. An age equal to the lifetime counts as expired.
    std::erase_if(tombstones, [](const auto& t) {
      return kNow.timeIntervalSince1970 - t.second.second.timeIntervalSince1970 >=
             SyncMerge::tombstoneLifetime;
    });
    // The map sorts by key, so the order of first appearance needs its own list.
    std::vector<std::string> order;
    std::map<std::string, std::pair<std::string, Entry>> gathered;  // NFC key to spelling, entry
    // The first appearance fixes the place and the spelling of the key. A strictly later entry
    // replaces the content, and with it the spelling of its own reading, but not the key's.
    const auto add = [&](const std::string& key, const Entry& entry) {
      const auto [found, inserted] = gathered.try_emplace(text::nfc(key), key, entry);
      if (inserted) {
        order.push_back(text::nfc(key));
      } else if (entry.addedAt > found->second.second.addedAt) {
        found->second.second = entry;
      }
    };
    // Local words are added before remote ones. That order gives them the earlier places and makes
    // them win ties.
    for (const JSONValue& element : localList) {
      Entry entry{.reading = std::string(*element.member("reading")->stringValue()),
                  .word = std::string(*element.member("word")->stringValue()),
                  .comment = std::string(*element.member("comment")->stringValue()),
                  .addedAt = Date::distantPast()};
      const std::string key = SyncMerge::key(entry.reading, entry.word);
      // A word the ledger does not know keeps the distant past set above.
      const auto dated = ledger.dictionaryAddedAt.find(key);
      if (dated != ledger.dictionaryAddedAt.end()) entry.addedAt = dated->second;
      add(key, entry);
    }
    for (const Entry& entry : remote.dictionary)
      add(SyncMerge::key(entry.reading, entry.word), entry);
    std::vector<Entry> kept;
    SyncDocument::EntryDates addedAt;
    JSONValue::Array list;
    for (const std::string& form : order) {
      const auto& [spelling, entry] = gathered.at(form);
      const auto removed = tombstones.find(form);
      // A tombstone at the entry's own date removes it, hence >= and not >.
      if (removed != tombstones.end() && removed->second.second >= entry.addedAt) continue;
      kept.push_back(entry);
      // Stored under the spelling of the first appearance, which may differ from the reading in
      // the entry itself.
      addedAt[spelling] = entry.addedAt;
      // The class is left out because no entry drawn here has one. The comment can be dereferenced
      // because each of them was given one.
      list.push_back(JSONValue::object({{"reading", JSONValue::string(entry.reading)},
                                        {"word", JSONValue::string(entry.word)},
                                        {"comment", JSONValue::string(*entry.comment)}}));
    }
    SyncDocument::EntryDates keptTombstones;
    for (const auto& [form, tombstone] : tombstones)
      keptTombstones[tombstone.first] = tombstone.second;

    const SyncMerge::Result result = SyncMerge::merge(local, ledger, &remote, {.now = kNow});
    // Copying into plain string pairs makes the comparison see the exact spelling. Comparing the
    // containers directly would treat two spellings of a key as equal.
    const auto spelled = [](const SyncDocument::EntryDates& dates) {
      return std::vector<std::pair<std::string, Date>>(dates.begin(), dates.end());
    };
    // A single condition instead of separate expectations, so that a mismatch prints the whole
    // input of its round once and ends the test rather than flooding the log.
    if (!(result.document.dictionary == kept) ||
        spelled(result.ledger.dictionaryAddedAt) != spelled(addedAt) ||
        spelled(result.document.tombstones) != spelled(keptTombstones) ||
        !(result.settings.at("userDictionary") == JSONValue::array(list))) {
      ADD_FAILURE() << "round " << round << ": " << JSONValue::array(localList).compactText()
                    << " with " << ledger.encode().compactText() << " and "
                    << remote.encode().compactText();
      return;
    }
  }
}

// MARK: Recording changes

TEST(SyncMergeTests, NoteChangeDatesTheChangedGroups) {
  // Compares settings before and after an edit. A group is dated when one of its own values was
  // changed, added or removed, and the other groups keep what the ledger said.
  const SettingsObject before = object(
      R"({"inputStyle": "kana", "yenKey": "yen", "keymap": [1], "englishTerms": ["a"],
          "launcherCommands": [], "schemaVersion": 20})");
  struct Case {
    const char* name;
    const char* key;
    const char* value;  // null: removed
    std::vector<SyncGroup> dated;
  };
  // "yenKey" is a local field in the call below, so changing it dates nothing. "englishTerms" does
  // date the dictionary group although it does not travel, while commands and keys outside the
  // groups leave no date.
  const Case cases[] = {
      {"an option", "inputStyle", R"("romaji")", {SyncGroup::input}},
      {"a removed option", "keymap", nullptr, {SyncGroup::keys}},
      {"an added option", "theme", R"("dark")", {SyncGroup::appearance}},
      {"a local field", "yenKey", R"("backslash")", {}},
      {"another dictionary key", "englishTerms", R"(["b"])", {SyncGroup::dictionary}},
      {"a key of commands", "launcherCommands", "[1]", {}},
      {"a key of no group", "schemaVersion", "21", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsObject after = before;
    if (c.value != nullptr) {
      after.insert_or_assign(c.key, json(c.value));
    } else {
      after.erase(c.key);
    }
    SyncLedger ledger;
    // Earlier entries are put in to show that they survive: noting a change must neither touch
    // other groups nor pretend that a synchronisation took place.
    ledger.groupModifiedAt[SyncGroup::conversion] = Date{1};
    ledger.lastSyncedAt = Date{2};
    SyncLedger expected = ledger;
    for (SyncGroup group : c.dated) expected.groupModifiedAt[group] = kNow;
    SyncMerge::noteChange(before, after, ledger, {.localFields = {"yenKey"}, .now = kNow});
    EXPECT_EQ(ledger, expected);
  }
}

TEST(SyncMergeTests, NoteChangeDatesTheChangedWords) {
  // Three words that differ in what they carry: one bare, one with a class and a comment, one with
  // a class.
  const SettingsObject before = object(R"({"userDictionary": [
      {"reading": "あ", "word": "亜"},
      {"reading": "い", "word": "胃", "wordClass": "noun", "comment": "c"},
      {"reading": "う", "word": "宇", "wordClass": "verb"}]})");
  struct Case {
    const char* name;
    const char* list;
    std::vector<std::string> added;
    std::vector<std::string> removed;
  };
  // Words are compared by key, class and comment after defaults are filled in, so an empty comment
  // equals none and a missing class equals "properNoun". Another reading makes another key, which
  // counts as one removal and one addition. With repeats the first entry speaks for the word: "う"
  // without a class in front of the "verb" one counts as changed.
  const Case cases[] = {
      {"an empty comment is none",
       R"([{"reading": "あ", "word": "亜", "comment": ""},
          {"reading": "い", "word": "胃", "wordClass": "noun", "comment": "c"},
          {"reading": "う", "word": "宇", "wordClass": "verb"}])",
       {},
       {}},
      {"no class is properNoun",
       R"([{"reading": "あ", "word": "亜", "wordClass": "properNoun"},
          {"reading": "い", "word": "胃", "wordClass": "noun", "comment": "c"},
          {"reading": "う", "word": "宇", "wordClass": "verb"}])",
       {},
       {}},
      {"a changed comment",
       R"([{"reading": "あ", "word": "亜"},
          {"reading": "い", "word": "胃", "wordClass": "noun", "comment": "d"},
          {"reading": "う", "word": "宇", "wordClass": "verb"}])",
       {"い\t胃"},
       {}},
      {"a changed reading",
       R"([{"reading": "あ", "word": "亜"},
          {"reading": "え", "word": "胃", "wordClass": "noun", "comment": "c"},
          {"reading": "う", "word": "宇", "wordClass": "verb"}])",
       {"え\t胃"},
       {"い\t胃"}},
      {"an added word and a repeat that does not count",
       R"([{"reading": "あ", "word": "亜"}, {"reading": "お", "word": "尾"},
          {"reading": "い", "word": "胃", "wordClass": "noun", "comment": "c"},
          {"reading": "う", "word": "宇", "wordClass": "verb"},
          {"reading": "あ", "word": "亜", "comment": "later"}])",
       {"お\t尾"},
       {}},
      {"the first of a repeat counts",
       R"([{"reading": "う", "word": "宇"},
          {"reading": "あ", "word": "亜"},
          {"reading": "い", "word": "胃", "wordClass": "noun", "comment": "c"},
          {"reading": "う", "word": "宇", "wordClass": "verb"}])",
       {"う\t宇"},
       {}},
      {"everything removed", "[]", {}, {"あ\t亜", "い\t胃", "う\t宇"}},
      {"no list at all", nullptr, {}, {"あ\t亜", "い\t胃", "う\t宇"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsObject after;
    if (c.list != nullptr) after["userDictionary"] = json(c.list);
    SyncLedger ledger;
    // The words start out dated 1, so a word that was not changed must still show 1 and not the
    // time of the call.
    for (const char* key : {"あ\t亜", "い\t胃", "う\t宇"}) ledger.dictionaryAddedAt[key] = Date{1};
    // Tombstones for two words that some rows add again, to check that adding a word clears its
    // tombstone.
    ledger.dictionaryTombstones["お\t尾"] = Date{1};
    ledger.dictionaryTombstones["え\t胃"] = Date{1};
    SyncLedger expected = ledger;
    // The group is dated by the raw difference of the lists. In the first two rows that leaves a
    // dated group without a single dated word.
    if (!(after == before)) expected.groupModifiedAt[SyncGroup::dictionary] = kNow;
    // A changed word is handled like an added one: it gets a new date, so that its new class or
    // comment wins on the other devices.
    for (const std::string& key : c.added) {
      expected.dictionaryAddedAt[key] = kNow;
      expected.dictionaryTombstones.erase(key);
    }
    // Removal moves the word from the added dates to the tombstones. Without the tombstone the
    // next merge would bring the word back from the document.
    for (const std::string& key : c.removed) {
      expected.dictionaryAddedAt.erase(key);
      expected.dictionaryTombstones[key] = kNow;
    }
    SyncMerge::noteChange(before, after, ledger, {.now = kNow});
    EXPECT_EQ(ledger, expected);
  }
}

// Every pair of short lists over a few elements, against the first-entry maps that decide a
// change: a word's first entry in the list, with its class and comment.
TEST(SyncMergeTests, NoteChangeMatchesFirstEntriesOfEveryShortList) {
  // The first two share a key but differ in class, so the order inside a list matters. The last
  // has no reading and must be ignored.
  const JSONValue elements[] = {
      json(R"({"reading": "か", "word": "蚊"})"),
      json(R"({"reading": "か", "word": "蚊", "wordClass": "verb"})"),
      json(R"({"reading": "き", "word": "木", "comment": "x"})"),
      json(R"({"word": "木"})"),
  };
  // Starts with the empty list, which the loop extends and which is itself one of the cases.
  std::vector<JSONValue::Array> lists{{}};
  // Each pass appends every element to the lists of the previous length, which lie between from
  // and to. The end is fixed before the pass, as the vector grows meanwhile, and the list is
  // copied before push_back can move the storage.
  for (std::size_t length = 1, from = 0; length <= 3; ++length) {
    const std::size_t to = lists.size();
    for (std::size_t i = from; i < to; ++i) {
      for (const JSONValue& element : elements) {
        JSONValue::Array longer = lists[i];
        longer.push_back(element);
        lists.push_back(std::move(longer));
      }
    }
    from = to;
  }
  // 1 + 4 + 16 + 64 = 85 lists, which makes 7225 ordered pairs below.
  ASSERT_EQ(lists.size(), 85u);
  // Reduces a list to what decides a change: for each key, the class and comment of its first
  // entry with the defaults filled in. try_emplace ignores later repeats.
  const auto firstEntries = [](const JSONValue::Array& list) {
    std::map<std::string, std::string> first;
    for (const JSONValue& element : list) {
      if (element.member("reading") == nullptr) continue;
      const JSONValue* wordClass = element.member("wordClass");
      const JSONValue* comment = element.member("comment");
      // The text for an absent member is passed in, because a class defaults to "properNoun" and a
      // comment to nothing.
      const auto text = [](const JSONValue* value, std::string_view absent) {
        return value != nullptr ? std::string(*value->stringValue()) : std::string(absent);
      };
      first.try_emplace(
          text(element.member("reading"), "") + "\t" + text(element.member("word"), ""),
          text(wordClass, "properNoun") + "\t" + text(comment, ""));
    }
    return first;
  };
  // Keeps each list with its reduced form, so that the form is worked out once per list and not
  // once per pair.
  struct Side {
    SettingsObject settings;
    std::map<std::string, std::string> first;
  };
  std::vector<Side> sides;
  for (const JSONValue::Array& list : lists) {
    sides.push_back({{{"userDictionary", JSONValue::array(list)}}, firstEntries(list)});
  }
  for (const Side& a : sides) {
    for (const Side& b : sides) {
      // A fresh ledger for each pair, so whatever it holds afterwards comes from this one call.
      SyncLedger ledger;
      SyncMerge::noteChange(a.settings, b.settings, ledger, {.now = kNow});
      SyncDocument::EntryDates added;
      SyncDocument::EntryDates removed;
      // New keys and keys whose first entry reads differently are expected with an added date.
      for (const auto& [key, texts] : b.first) {
        const auto old = a.first.find(key);
        if (old == a.first.end() || old->second != texts) added[key] = kNow;
      }
      // Only keys missing from the new list become tombstones; a changed word must not appear
      // among them.
      for (const auto& [key, texts] : a.first) {
        if (!b.first.contains(key)) removed[key] = kNow;
      }
      // Stops at the first wrong pair, since one broken rule would otherwise fail in thousands of
      // them.
      if (ledger.dictionaryAddedAt != added || ledger.dictionaryTombstones != removed) {
        ADD_FAILURE() << "from " << a.settings.at("userDictionary").compactText() << " to "
                      << b.settings.at("userDictionary").compactText();
        return;
      }
    }
  }
}

// MARK: Two devices

TEST(SyncMergeTests, TwoDevicesConverge) {
  // Both devices start from the same settings, each with a fresh ledger.
  SettingsObject a = SettingsCoding::object(Settings());
  SettingsObject b = SettingsCoding::object(Settings());
  // Each device has a ledger of its own. The ledgers are never exchanged; dates reach the other
  // device through the document.
  SyncLedger ledgerA;
  SyncLedger ledgerB;

  // A changes an option and adds a word, then merges with no document yet.
  Settings changed = SettingsCoding::settings(a);
  changed.liveConversion = false;
  UserDictionaryEntry word;
  word.reading = "よるね";
  word.word = "夜音";
  changed.userDictionary.push_back(word);
  SettingsObject next = SettingsCoding::object(changed);
  // Must come before the merge and needs the state before the edit. Without it the option would
  // stay undated and the word would have no date to win with.
  SyncMerge::noteChange(a, next, ledgerA, {.now = Date{1000}});
  a = next;
  SyncMerge::Result mergedA = SyncMerge::merge(a, ledgerA, nullptr, {.now = Date{1001}});
  // Nothing came in from outside, so the settings are unchanged; the document is new and has to be
  // written.
  EXPECT_FALSE(mergedA.changedLocal);
  EXPECT_TRUE(mergedA.changedRemote);
  // Both results are taken over together. Settings with an older ledger would be judged by the
  // wrong dates next time.
  a = mergedA.settings;
  ledgerA = mergedA.ledger;

  // B takes both, changes an option of another group, removes the word and merges.
  SyncMerge::Result mergedB = SyncMerge::merge(b, ledgerB, &mergedA.document, {.now = Date{2000}});
  // The ledger of B is empty, so the date 1000 of A's edit beats B's untouched option.
  EXPECT_TRUE(mergedB.changedLocal);
  b = mergedB.settings;
  ledgerB = mergedB.ledger;
  changed = SettingsCoding::settings(b);
  EXPECT_FALSE(changed.liveConversion);
  ASSERT_EQ(changed.userDictionary.size(), 1u);
  EXPECT_EQ(changed.userDictionary[0], word);
  changed.predictionDelay = 0.5;
  changed.userDictionary.clear();
  next = SettingsCoding::object(changed);
  // Clearing the list turns into a tombstone dated 2001, which is later than the word's 1000 and
  // will remove it wherever it is still held.
  SyncMerge::noteChange(b, next, ledgerB, {.now = Date{2001}});
  b = next;
  // The document still contains the word. The tombstone in the ledger keeps this merge from
  // restoring it.
  mergedB = SyncMerge::merge(b, ledgerB, &mergedA.document, {.now = Date{2002}});
  EXPECT_TRUE(mergedB.changedRemote);
  b = mergedB.settings;
  ledgerB = mergedB.ledger;

  // A merges again and ends where B is.
  mergedA = SyncMerge::merge(a, ledgerA, &mergedB.document, {.now = Date{3000}});
  // A gets the option changed on B and loses its own word, whose date 1000 lies before the
  // tombstone's 2001.
  EXPECT_TRUE(mergedA.changedLocal);
  a = mergedA.settings;
  ledgerA = mergedA.ledger;
  const Settings settingsA = SettingsCoding::settings(a);
  EXPECT_EQ(settingsA, SettingsCoding::settings(b));
  EXPECT_TRUE(settingsA.userDictionary.empty());
  EXPECT_FALSE(settingsA.liveConversion);
  EXPECT_EQ(settingsA.predictionDelay, 0.5);
  // The tombstone outlasts the word on A as well, so a third device with an old copy would not
  // bring it back.
  EXPECT_TRUE(ledgerA.dictionaryTombstones.contains("よるね\t夜音"));

  // One more merge on either side changes nothing.
  for (const auto& [settings, ledger] : {std::pair{a, ledgerA}, std::pair{b, ledgerB}}) {
    // Both devices are merged with the same document, which shows that settings, ledgers and
    // document have reached a common state.
    const SyncMerge::Result again =
        SyncMerge::merge(settings, ledger, &mergedA.document, {.now = Date{4000}});
    EXPECT_FALSE(again.changedLocal);
    EXPECT_FALSE(again.changedRemote);
  }
}

TEST(SyncMergeTests, DevicesThatStartApartSettleOnceTheirFirstSettingsAreDated) {
  // The point of reference for noteChange below: what a device set before its first merge is
  // whatever differs from these defaults.
  const SettingsObject defaults = SettingsCoding::object(Settings());
  Settings settingsA;
  settingsA.liveConversion = false;
  Settings settingsB;
  settingsB.predictionDelay = 0.5;
  UserDictionaryEntry word;
  word.reading = "よるね";
  word.word = "夜音";
  settingsB.userDictionary.push_back(word);

  struct Device {
    SettingsObject settings;
    SyncLedger ledger;
  };
  // Two devices and the one document they pass between them. The document is empty until the first
  // merge has written it.
  struct Devices {
    Device a;
    Device b;
    std::optional<SyncDocument> document{};
    double clock = 1000;

    // Merges each device in turn; true when neither changed its settings or the document.
    bool mergeRound() {
      bool settled = true;
      for (Device* device : {&a, &b}) {
        // Time moves on by 10 before each merge, so no two merges happen at the same moment. It
        // starts above the dates 500 and 600 used below, which keeps those in the past.
        clock += 10;
        // A null pointer stands for the missing document of the first merge.
        SyncMerge::Result merged =
            SyncMerge::merge(device->settings, device->ledger, document ? &*document : nullptr,
                             {.now = Date{clock}});
        // Read before the parts of the result are moved out. Both devices have to be quiet for the
        // round to count as settled.
        settled = settled && !merged.changedLocal && !merged.changedRemote;
        device->settings = std::move(merged.settings);
        device->ledger = std::move(merged.ledger);
        document = std::move(merged.document);
      }
      return settled;
    }
  };

  // Undated, each device keeps its own side and rewrites the document, round after round.
  Devices undated{{SettingsCoding::object(settingsA), {}}, {SettingsCoding::object(settingsB), {}}};
  // Undated groups tie at the distant past, and a tie keeps the local side. Each device therefore
  // writes its own values over those of the other, and no number of rounds ends that.
  for (int round = 0; round < 4; ++round) EXPECT_FALSE(undated.mergeRound());

  // Dated against the defaults before the first merge, they settle on both changes.
  Devices devices{{SettingsCoding::object(settingsA), {}}, {SettingsCoding::object(settingsB), {}}};
  // Just the groups that differ from the defaults get a date, so each device wins with its own
  // change and yields on the other's.
  SyncMerge::noteChange(defaults, devices.a.settings, devices.a.ledger, {.now = Date{500}});
  SyncMerge::noteChange(defaults, devices.b.settings, devices.b.ledger, {.now = Date{600}});
  // In the first round A writes the document and B takes A's option and adds its own changes.
  EXPECT_FALSE(devices.mergeRound());
  // A receives B's option and word here, so this round still changes something. The next one has
  // to be quiet.
  devices.mergeRound();
  EXPECT_TRUE(devices.mergeRound());
  const Device& a = devices.a;
  const Device& b = devices.b;
  const Settings merged = SettingsCoding::settings(a.settings);
  EXPECT_EQ(merged, SettingsCoding::settings(b.settings));
  EXPECT_FALSE(merged.liveConversion);
  EXPECT_EQ(merged.predictionDelay, 0.5);
  // The word was dated by noteChange too, and it reaches A with the date 600.
  EXPECT_EQ(merged.userDictionary, std::vector{word});
}

TEST(SyncMergeTests, TombstonesInTwoSpellingsLeaveTheDocumentAlone) {
  // Every group but the dictionary stays local, so only the tombstones could differ.
  SyncMerge::Scopes scopes;
  // Leaves out the option groups, which would otherwise be added to the nearly empty document and
  // make it count as changed.
  for (SyncGroup group : syncableCases()) {
    if (group != SyncGroup::dictionary) scopes[group] = SyncScope::local;
  }
  SyncLedger ledger;
  // é as one code point here and as e with a combining accent in the document below, with equal
  // dates ten seconds before the time of the merge.
  ledger.dictionaryTombstones["\u00e9\tx"] = Date{999'999'990};
  SyncDocument remote;
  remote.tombstones["e\u0301\tx"] = Date{999'999'990};
  const SettingsObject local = object(R"({"userDictionary": []})");

  const SyncMerge::Result result =
      SyncMerge::merge(local, ledger, &remote, {.scopes = scopes, .now = Date{1'000'000'000}});
  // If the spellings counted as a difference, two devices with different ones would take turns
  // rewriting the document.
  EXPECT_FALSE(result.changedRemote);
  EXPECT_FALSE(result.changedLocal);
  // The two tombstones fall together into one. The test leaves open which spelling is kept and
  // checks the date alone.
  ASSERT_EQ(result.document.tombstones.size(), 1u);
  EXPECT_EQ(result.document.tombstones.begin()->second, Date{999'999'990});

  // The same spelling rule holds for the ledger, and a date that differs still counts.
  SyncLedger respelt = ledger;
  respelt.dictionaryTombstones = remote.tombstones;
  EXPECT_EQ(respelt, ledger);
  // One second apart is enough to differ, so the tolerance covers the spelling and never the date.
  respelt.dictionaryTombstones.begin()->second = Date{999'999'991};
  EXPECT_NE(respelt, ledger);
  SyncDocument later = remote;
  later.tombstones.begin()->second = Date{999'999'991};
  EXPECT_NE(later, remote);
}

}  // namespace
}  // namespace yorune
