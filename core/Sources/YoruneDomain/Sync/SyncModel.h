#pragma once

// What travels between the user's devices: the settings divided into groups, the shared document
// with the user dictionary and its removals, and each device's own bookkeeping.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Date.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

/// Whether a group travels between devices or stays on this one.
enum class SyncScope { synced, local };

constexpr std::array<std::string_view, 2> caseNames(SyncScope) { return {"synced", "local"}; }

/// The groups the settings keys fall into; every settings key belongs to exactly one, while
/// "schemaVersion" and unrecognised keys belong to none. Declaration order is display order.
enum class SyncGroup {
  input,
  keyboard,
  keys,
  conversion,
  correction,
  symbols,
  dictionary,
  importedDictionaries,
  associationDictionaries,
  appearance,
  exclusions,
  usage,
  commands,
};

constexpr std::array<std::string_view, 13> caseNames(SyncGroup) {
  return {"input",
          "keyboard",
          "keys",
          "conversion",
          "correction",
          "symbols",
          "dictionary",
          "importedDictionaries",
          "associationDictionaries",
          "appearance",
          "exclusions",
          "usage",
          "commands"};
}

/// Every group but `commands`, which never travels whatever scope it is given.
constexpr std::array<SyncGroup, 12> syncableCases() {
  std::array<SyncGroup, 12> cases{};
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i] = static_cast<SyncGroup>(i);
  return cases;
}
/// False only for `commands`.
constexpr bool isSyncable(SyncGroup group) { return group != SyncGroup::commands; }
SyncScope defaultScope(SyncGroup group);
/// The group's settings keys, in their fixed order.
std::span<const std::string_view> fieldNames(SyncGroup group);
/// Keys of the older settings layout that the group replaces along with its own: "modeKeys" for
/// `keyboard`, "conversionKeys" for `keys`, none elsewhere.
std::span<const std::string_view> legacyFieldNames(SyncGroup group);

/// The document shared between devices.
struct SyncDocument {
  /// The values of one group's settings keys and when they last changed.
  struct GroupPayload {
    Date modifiedAt{};
    /// Settings key to its JSON value; a key the writing device lacks is absent.
    JSONValue::Object values{};

    static GroupPayload decode(const JSONValue& value);
    JSONValue encode() const;

    /// The values compare as JSON objects do, member by member.
    bool operator==(const GroupPayload& other) const;
  };

  /// One user-dictionary entry as it travels.
  struct DictionaryEntry {
    std::string reading;
    std::string word;
    /// As the settings entry holds it; none when it has none.
    std::optional<std::string> wordClass{};
    /// As the settings entry holds it, possibly empty; none when it has none.
    std::optional<std::string> comment{};
    Date addedAt{};

    /// "wordClass" and "comment" may be missing.
    static DictionaryEntry decode(const JSONValue& value);
    JSONValue encode() const;

    bool operator==(const DictionaryEntry& other) const;
  };

  /// Keyed by an entry key: the reading, a TAB and the word.
  using EntryDates = std::map<std::string, Date, text::CanonicalLess>;

  static constexpr std::int64_t currentVersion = 1;

  std::int64_t version = currentVersion;
  std::map<SyncGroup, GroupPayload> groups;
  std::vector<DictionaryEntry> dictionary;
  Date dictionaryModifiedAt = Date::distantPast();
  /// When each removed entry was removed.
  EntryDates tombstones;

  /// Decoded whole; any whole "version" is taken, a "groups" member naming no group fails.
  static SyncDocument decode(const JSONValue& value);
  /// All five keys, always.
  JSONValue encode() const;

  /// "SyncDocument(groups: 3, dictionary: 12 語)".
  std::string description() const;

  /// Field by field; entry keys compare as the maps order them, under canonical equivalence.
  bool operator==(const SyncDocument& other) const;
};

/// This device's bookkeeping.
struct SyncLedger {
  /// When this device last changed each group or took a newer one from the document.
  std::map<SyncGroup, Date> groupModifiedAt;
  SyncDocument::EntryDates dictionaryAddedAt;
  SyncDocument::EntryDates dictionaryTombstones;
  std::optional<Date> lastSyncedAt;

  /// Decoded whole; only "lastSyncedAt" may be missing.
  static SyncLedger decode(const JSONValue& value);
  /// "lastSyncedAt" only when present.
  JSONValue encode() const;

  /// Field by field; entry keys compare as the maps order them, under canonical equivalence.
  bool operator==(const SyncLedger& other) const;
};

std::ostream& operator<<(std::ostream& out, SyncGroup group);
std::ostream& operator<<(std::ostream& out, SyncScope scope);
std::ostream& operator<<(std::ostream& out, const SyncDocument& document);
std::ostream& operator<<(std::ostream& out, const SyncDocument::GroupPayload& payload);
std::ostream& operator<<(std::ostream& out, const SyncDocument::DictionaryEntry& entry);
std::ostream& operator<<(std::ostream& out, const SyncLedger& ledger);

}  // namespace yorune
