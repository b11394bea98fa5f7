#include "YoruneDomain/Sync/SyncMerge.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "YoruneDomain/Dictionary/WordClass.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

namespace {

using DictionaryEntry = SyncDocument::DictionaryEntry;

constexpr std::string_view kUserDictionary = "userDictionary";

// Entry keys are compared under canonical equivalence, as the ledger's and the document's maps
// order them; the views point into strings that outlive the table.
template <class Value>
using KeyTable =
    std::unordered_map<std::string_view, Value, text::CanonicalHash, text::CanonicalEqual>;

/// One element of the settings' "userDictionary" as far as it can be read.
struct LocalEntry {
  const std::string* reading = nullptr;
  const std::string* word = nullptr;
  const std::string* wordClass = nullptr;
  const std::string* comment = nullptr;
};

const std::string* textMember(const JSONObject& object, std::string_view name) {
  const auto member = object.find(name);
  return member == object.end() ? nullptr : member->second.stringValue();
}

/// None for an element that is no object or whose reading or word is no text; a class or a
/// comment that is no text counts as absent.
std::optional<LocalEntry> readLocalEntry(const JSONValue& element) {
  const JSONObject* object = element.objectValue();
  if (object == nullptr) return std::nullopt;
  LocalEntry entry{.reading = textMember(*object, "reading"), .word = textMember(*object, "word")};
  if (entry.reading == nullptr || entry.word == nullptr) return std::nullopt;
  entry.wordClass = textMember(*object, "wordClass");
  entry.comment = textMember(*object, "comment");
  return entry;
}

/// The elements of "userDictionary"; none when it is missing or no array.
std::span<const JSONValue> userDictionary(const SettingsObject& settings) {
  const auto member = settings.find(kUserDictionary);
  if (member == settings.end() || member->second.arrayValue() == nullptr) return {};
  return *member->second.arrayValue();
}

void assignKey(std::string& key, std::string_view reading, std::string_view word) {
  key.assign(reading);
  key += '\t';
  key += word;
}

SyncScope scope(const SyncMerge::Scopes& scopes, SyncGroup group) {
  const auto chosen = scopes.find(group);
  return chosen == scopes.end() ? defaultScope(group) : chosen->second;
}

JSONValue encodeLocalEntry(const DictionaryEntry& entry) {
  // Members in ascending key order, so each goes to the end of the object without a search.
  JSONObject object;
  object.reserve(4);
  if (entry.comment && !entry.comment->empty())
    object.emplace("comment", JSONValue::string(*entry.comment));
  object.emplace("reading", JSONValue::string(entry.reading));
  object.emplace("word", JSONValue::string(entry.word));
  if (entry.wordClass) object.emplace("wordClass", JSONValue::string(*entry.wordClass));
  return JSONValue::object(std::move(object));
}

// MARK: Groups

void mergeGroup(SyncGroup group, const SettingsObject& local, const SyncDocument* remote,
                const SyncMerge::Fields& localFields, SyncMerge::Result& result) {
  const auto dated = result.ledger.groupModifiedAt.find(group);
  const Date localDate =
      dated == result.ledger.groupModifiedAt.end() ? Date::distantPast() : dated->second;
  const SyncDocument::GroupPayload* payload = nullptr;
  if (remote != nullptr) {
    const auto found = remote->groups.find(group);
    if (found != remote->groups.end()) payload = &found->second;
  }

  if (payload != nullptr && payload->modifiedAt > localDate) {
    // A key the newer side lacks goes, so the setting returns to its default here too.
    const auto take = [&](std::string_view key) {
      if (localFields.contains(key)) return;
      const auto value = payload->values.find(key);
      if (value != payload->values.end()) {
        result.settings.insert_or_assign(std::string(key), value->second);
      } else {
        result.settings.erase(key);
      }
    };
    for (std::string_view key : fieldNames(group)) take(key);
    for (std::string_view key : legacyFieldNames(group)) take(key);
    result.ledger.groupModifiedAt.insert_or_assign(group, payload->modifiedAt);
    return;
  }

  SyncDocument::GroupPayload written{.modifiedAt = localDate,
                                     .values = SyncMerge::values(group, local)};
  // A local field keeps whatever the document held for it, so other devices never see ours.
  for (std::string_view key : fieldNames(group)) {
    if (!localFields.contains(key)) continue;
    written.values.erase(key);
    if (payload == nullptr) continue;
    const auto value = payload->values.find(key);
    if (value != payload->values.end()) written.values.emplace(value->first, value->second);
  }
  result.document.groups.insert_or_assign(group, std::move(written));
}

// MARK: Dictionary

/// The tombstones of both sides, each at the later date, without those that have expired, in
/// the maps' order.
SyncDocument::EntryDates mergedTombstones(const SyncDocument::EntryDates& own,
                                          const SyncDocument::EntryDates* shared, Date now) {
  std::vector<std::pair<const std::string*, Date>> merged;
  merged.reserve(own.size() + (shared != nullptr ? shared->size() : 0));
  auto a = own.begin();
  if (shared != nullptr) {
    // Both maps are in canonical order, so one walk pairs the keys they share.
    for (auto b = shared->begin(); b != shared->end(); ++b) {
      while (a != own.end() && text::canonicalCompare(a->first, b->first) < 0) {
        merged.emplace_back(&a->first, a->second);
        ++a;
      }
      if (a != own.end() && text::canonicalCompare(a->first, b->first) == 0) {
        merged.emplace_back(&a->first, std::max(a->second, b->second));
        ++a;
      } else {
        merged.emplace_back(&b->first, b->second);
      }
    }
  }
  for (; a != own.end(); ++a) merged.emplace_back(&a->first, a->second);

  SyncDocument::EntryDates kept;
  for (const auto& [key, date] : merged) {
    // A tombstone dated after `now` stays: a clock ahead of ours keeps it longer.
    if (now.timeIntervalSince1970 - date.timeIntervalSince1970 < SyncMerge::tombstoneLifetime) {
      kept.emplace_hint(kept.end(), *key, date);
    }
  }
  return kept;
}

/// The entries of both sides under their keys, in order of first appearance.
class Gathering {
 public:
  explicit Gathering(std::size_t capacity) {
    // Reserved up front: the table holds views of the keys.
    keys_.reserve(capacity);
    entries_.reserve(capacity);
    index_.reserve(capacity);
  }

  /// A repeated key keeps its position and takes the entry only when it is strictly later.
  void add(std::string key, DictionaryEntry entry) {
    keys_.push_back(std::move(key));
    const auto [position, inserted] = index_.try_emplace(keys_.back(), entries_.size());
    if (inserted) {
      entries_.push_back(std::move(entry));
      return;
    }
    keys_.pop_back();
    DictionaryEntry& stored = entries_[position->second];
    if (entry.addedAt > stored.addedAt) stored = std::move(entry);
  }

  std::vector<std::string>& keys() { return keys_; }
  std::vector<DictionaryEntry>& entries() { return entries_; }

 private:
  std::vector<std::string> keys_;
  std::vector<DictionaryEntry> entries_;
  KeyTable<std::size_t> index_;
};

void mergeDictionary(const SettingsObject& local, const SyncLedger& ledger,
                     const SyncDocument* remote, Date now, SyncMerge::Result& result) {
  SyncDocument::EntryDates tombstones = mergedTombstones(
      ledger.dictionaryTombstones, remote != nullptr ? &remote->tombstones : nullptr, now);

  const std::span<const JSONValue> localList = userDictionary(local);
  const std::span<const DictionaryEntry> remoteList =
      remote != nullptr ? std::span<const DictionaryEntry>(remote->dictionary)
                        : std::span<const DictionaryEntry>();
  Gathering gathering(localList.size() + remoteList.size());
  {
    KeyTable<Date> addedAt;
    addedAt.reserve(ledger.dictionaryAddedAt.size());
    for (const auto& [key, date] : ledger.dictionaryAddedAt) addedAt.emplace(key, date);
    std::string key;
    for (const JSONValue& element : localList) {
      const std::optional<LocalEntry> read = readLocalEntry(element);
      if (!read) continue;
      assignKey(key, *read->reading, *read->word);
      const auto dated = addedAt.find(key);
      DictionaryEntry entry{
          .reading = *read->reading,
          .word = *read->word,
          .wordClass =
              read->wordClass ? std::optional<std::string>(*read->wordClass) : std::nullopt,
          .comment = read->comment ? std::optional<std::string>(*read->comment) : std::nullopt,
          .addedAt = dated == addedAt.end() ? Date::distantPast() : dated->second};
      gathering.add(key, std::move(entry));
    }
  }
  {
    std::string key;
    for (const DictionaryEntry& entry : remoteList) {
      assignKey(key, entry.reading, entry.word);
      gathering.add(key, entry);
    }
  }

  // An entry removed at or after it was added stays removed.
  KeyTable<Date> removedAt;
  removedAt.reserve(tombstones.size());
  for (const auto& [key, date] : tombstones) removedAt.emplace(key, date);
  std::vector<std::size_t> kept;
  kept.reserve(gathering.entries().size());
  for (std::size_t i = 0; i < gathering.entries().size(); ++i) {
    const auto removed = removedAt.find(gathering.keys()[i]);
    if (removed == removedAt.end() || removed->second < gathering.entries()[i].addedAt) {
      kept.push_back(i);
    }
  }

  JSONValue::Array list;
  list.reserve(kept.size());
  for (std::size_t i : kept) list.push_back(encodeLocalEntry(gathering.entries()[i]));
  result.settings.insert_or_assign(std::string(kUserDictionary), JSONValue::array(std::move(list)));

  // The ledger's map orders keys by their NFC form: sorting on the forms found once, and adding
  // each key at the end, spares the map a canonical comparison at every step of its search.
  std::vector<std::string> normalized;
  std::vector<std::pair<std::string_view, std::size_t>> order;
  order.reserve(kept.size());
  for (std::size_t i : kept) {
    const std::string& key = gathering.keys()[i];
    if (text::isNFC(key)) {
      order.emplace_back(key, i);
    } else {
      order.emplace_back(std::string_view(), i);
      normalized.push_back(text::nfc(key));
    }
  }
  for (std::size_t i = 0, next = 0; i < order.size(); ++i) {
    if (order[i].first.data() == nullptr) order[i].first = normalized[next++];
  }
  std::sort(order.begin(), order.end());
  SyncDocument::EntryDates addedAt;
  for (const auto& [form, i] : order) {
    addedAt.emplace_hint(addedAt.end(), std::move(gathering.keys()[i]),
                         gathering.entries()[i].addedAt);
  }

  std::vector<DictionaryEntry> entries;
  entries.reserve(kept.size());
  for (std::size_t i : kept) entries.push_back(std::move(gathering.entries()[i]));

  result.ledger.dictionaryAddedAt = std::move(addedAt);
  result.ledger.dictionaryTombstones = tombstones;
  result.document.tombstones = std::move(tombstones);
  result.document.dictionary = std::move(entries);
}

// MARK: Recording a change

/// Element equality without the work list that a general comparison allocates, for the flat
/// objects a user dictionary holds.
bool sameElement(const JSONValue& a, const JSONValue& b) {
  const JSONObject* left = a.objectValue();
  const JSONObject* right = b.objectValue();
  if (left == nullptr || right == nullptr || left->size() != right->size()) return a == b;
  for (auto l = left->begin(), r = right->begin(); l != left->end(); ++l, ++r) {
    if (!text::canonicallyEqual(l->first, r->first)) return false;
    const std::string* x = l->second.stringValue();
    const std::string* y = r->second.stringValue();
    if (x != nullptr && y != nullptr) {
      if (!text::canonicallyEqual(*x, *y)) return false;
    } else if (!(l->second == r->second)) {
      return false;
    }
  }
  return true;
}

/// What an entry's class and comment amount to: the class ("properNoun" when absent), a TAB,
/// the comment (empty when absent).
std::string classText(const LocalEntry& entry) {
  std::string text(entry.wordClass != nullptr ? std::string_view(*entry.wordClass)
                                              : name(DefaultSettings::legacyUserWordClass));
  text += '\t';
  if (entry.comment != nullptr) text += *entry.comment;
  return text;
}

struct ClassTexts {
  std::optional<std::string> before;
  std::optional<std::string> after;
};

/// The keys whose first entry in `before` and in `after` may differ, with those entries' class
/// texts. Both lists share `prefix` elements at the start and `suffix` at the end: a key found
/// in neither middle has the same first entry in both lists, so only the middles name keys, and
/// the shared parts supply the first entry where a middle is not the first place of its key.
std::unordered_map<std::string, ClassTexts, text::CanonicalHash, text::CanonicalEqual>
changedEntries(std::span<const JSONValue> before, std::span<const JSONValue> after,
               std::size_t prefix, std::size_t suffix) {
  std::unordered_map<std::string, ClassTexts, text::CanonicalHash, text::CanonicalEqual> keys;
  std::string key;
  const auto scan = [&](std::span<const JSONValue> elements, auto&& visit) {
    for (const JSONValue& element : elements) {
      const std::optional<LocalEntry> read = readLocalEntry(element);
      if (!read) continue;
      assignKey(key, *read->reading, *read->word);
      visit(*read);
    }
  };
  scan(before.subspan(prefix, before.size() - prefix - suffix), [&](const LocalEntry& entry) {
    ClassTexts& texts = keys[key];
    if (!texts.before) texts.before = classText(entry);
  });
  scan(after.subspan(prefix, after.size() - prefix - suffix), [&](const LocalEntry& entry) {
    ClassTexts& texts = keys[key];
    if (!texts.after) texts.after = classText(entry);
  });
  if (keys.empty()) return keys;
  // A key first seen in the shared start is first there in both lists: unchanged.
  scan(before.first(prefix), [&](const LocalEntry&) { keys.erase(key); });
  if (keys.empty()) return keys;
  scan(before.last(suffix), [&](const LocalEntry& entry) {
    const auto found = keys.find(key);
    if (found == keys.end()) return;
    if (!found->second.before) found->second.before = classText(entry);
    if (!found->second.after) found->second.after = classText(entry);
  });
  return keys;
}

}  // namespace

// MARK: Operations

JSONValue::Object SyncMerge::values(SyncGroup group, const SettingsObject& settings) {
  JSONValue::Object result;
  for (std::string_view key : fieldNames(group)) {
    const auto member = settings.find(key);
    if (member != settings.end()) result.emplace(member->first, member->second);
  }
  return result;
}

std::string SyncMerge::key(std::string_view reading, std::string_view word) {
  std::string result;
  assignKey(result, reading, word);
  return result;
}

SyncMerge::Result SyncMerge::merge(const SettingsObject& local, const SyncLedger& ledger,
                                   const SyncDocument* remote, const MergeOptions& options) {
  const bool dictionarySynced = scope(options.scopes, SyncGroup::dictionary) == SyncScope::synced;

  // The parts the dictionary merge writes anew are not copied first.
  Result result;
  if (dictionarySynced) {
    result.settings.reserve(local.size() + 1);
    for (const auto& [key, value] : local) {
      if (!text::canonicallyEqual(key, kUserDictionary)) result.settings.emplace(key, value);
    }
  } else {
    result.settings = local;
  }
  result.ledger.groupModifiedAt = ledger.groupModifiedAt;
  if (!dictionarySynced) {
    result.ledger.dictionaryAddedAt = ledger.dictionaryAddedAt;
    result.ledger.dictionaryTombstones = ledger.dictionaryTombstones;
  }
  if (remote != nullptr) {
    result.document.groups = remote->groups;
    result.document.dictionaryModifiedAt = remote->dictionaryModifiedAt;
    if (!dictionarySynced) {
      result.document.dictionary = remote->dictionary;
      result.document.tombstones = remote->tombstones;
    }
  }
  // Whatever release wrote the document, this one writes its own version.
  result.document.version = SyncDocument::currentVersion;

  for (SyncGroup group : syncableCases()) {
    if (group == SyncGroup::dictionary || scope(options.scopes, group) == SyncScope::local) {
      continue;
    }
    mergeGroup(group, local, remote, options.localFields, result);
  }
  if (dictionarySynced) mergeDictionary(local, ledger, remote, options.now, result);

  result.ledger.lastSyncedAt = options.now;
  result.changedLocal = !(result.settings == local);
  result.changedRemote = remote == nullptr || !(result.document == *remote);
  return result;
}

void SyncMerge::noteChange(const SettingsObject& before, const SettingsObject& after,
                           SyncLedger& ledger, const ChangeOptions& options) {
  const std::span<const JSONValue> beforeList = userDictionary(before);
  const std::span<const JSONValue> afterList = userDictionary(after);
  const std::size_t shorter = std::min(beforeList.size(), afterList.size());
  std::size_t prefix = 0;
  while (prefix < shorter && sameElement(beforeList[prefix], afterList[prefix])) ++prefix;
  std::size_t suffix = 0;
  while (suffix < shorter - prefix && sameElement(beforeList[beforeList.size() - 1 - suffix],
                                                  afterList[afterList.size() - 1 - suffix])) {
    ++suffix;
  }
  const bool sameEntries = beforeList.size() == afterList.size() && prefix == beforeList.size();

  for (SyncGroup group : syncableCases()) {
    bool changed = false;
    for (std::string_view key : fieldNames(group)) {
      if (options.localFields.contains(key)) continue;
      const auto a = before.find(key);
      const auto b = after.find(key);
      if ((a == before.end()) != (b == after.end())) {
        changed = true;
      } else if (a == before.end()) {
        continue;
      } else if (key == kUserDictionary && a->second.arrayValue() != nullptr &&
                 b->second.arrayValue() != nullptr) {
        // The lists were compared element by element above.
        changed = !sameEntries;
      } else {
        changed = !(a->second == b->second);
      }
      if (changed) break;
    }
    if (changed) ledger.groupModifiedAt.insert_or_assign(group, options.now);
  }

  if (sameEntries) return;
  for (auto& [key, texts] : changedEntries(beforeList, afterList, prefix, suffix)) {
    if (texts.before && texts.after && text::canonicallyEqual(*texts.before, *texts.after)) {
      continue;
    }
    if (texts.after) {
      ledger.dictionaryAddedAt.insert_or_assign(key, options.now);
      ledger.dictionaryTombstones.erase(key);
    } else {
      ledger.dictionaryAddedAt.erase(key);
      ledger.dictionaryTombstones.insert_or_assign(key, options.now);
    }
  }
}

std::ostream& operator<<(std::ostream& out, const SyncMerge::Result& result) {
  return out << "SyncMerge.Result(settings: " << result.settings.size()
             << ", ledger: " << result.ledger << ", document: " << result.document
             << ", changedLocal: " << (result.changedLocal ? "true" : "false")
             << ", changedRemote: " << (result.changedRemote ? "true" : "false") << ")";
}

}  // namespace yorune
