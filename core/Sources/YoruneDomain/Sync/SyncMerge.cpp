#include "YoruneDomain/Sync/SyncMerge.h"

#include <algorithm>
#include <cstddef>
#include <deque>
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

/// One element of the settings' "userDictionary" as far as it can be read.
struct LocalEntry {
  const JSONValue::String* reading = nullptr;
  const JSONValue::String* word = nullptr;
  const JSONValue::String* wordClass = nullptr;
  const JSONValue::String* comment = nullptr;
  /// The element holds exactly what the merge writes back for it, so it can be copied as is.
  bool isWrittenForm = false;
};

/// None for an element that is no object or whose reading or word is no text; a class or a
/// comment that is no text counts as absent.
std::optional<LocalEntry> readLocalEntry(const JSONValue& element) {
  const JSONObject* object = element.objectValue();
  if (object == nullptr) return std::nullopt;
  // One pass over the members, matching names by their bytes: these four names are ASCII
  // without "K", "`" or ";", the only ASCII characters another character decomposes to, so no
  // other spelling is canonically equivalent to them.
  LocalEntry entry;
  std::size_t written = 0;
  for (const auto& [name, value] : *object) {
    const JSONValue::String* text = value.stringValue();
    if (name == "reading") {
      entry.reading = text;
    } else if (name == "word") {
      entry.word = text;
    } else if (name == "wordClass") {
      entry.wordClass = text;
    } else if (name == "comment") {
      entry.comment = text;
      if (text != nullptr && text->empty()) continue;
    } else {
      continue;
    }
    if (text != nullptr) ++written;
  }
  if (entry.reading == nullptr || entry.word == nullptr) return std::nullopt;
  entry.isWrittenForm = written == object->size();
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

/// True for the groups whose payload the later side decides: synchronised ones but `commands`,
/// which never travels, and `dictionary`, whose words merge one by one.
bool mergesByGroup(SyncGroup group, const SyncMerge::Scopes& scopes) {
  return isSyncable(group) && group != SyncGroup::dictionary &&
         scope(scopes, group) == SyncScope::synced;
}

JSONValue encodeLocalEntry(const DictionaryEntry& entry) {
  // Members in ascending key order, so each goes to the end of the object without a search.
  JSONObject object;
  object.reserve(2 + (entry.wordClass ? 1 : 0) +
                 (entry.comment && !entry.comment->empty() ? 1 : 0));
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
    result.document.groups.insert_or_assign(group, *payload);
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

/// Stores entry keys and their NFC forms for the length of a merge: texts appended to blocks
/// that never grow, so the views handed out stay valid, with no allocation per key.
class KeyStore {
 public:
  std::string_view store(std::string_view key) {
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < key.size()) {
      blocks_.emplace_back().reserve(std::max<std::size_t>(kBlockBytes, key.size()));
    }
    std::string& block = blocks_.back();
    const std::size_t at = block.size();
    block += key;
    return std::string_view(block).substr(at, key.size());
  }

  /// Takes back `stored` when it is the text stored last, as for a key found already known.
  void dropLast(std::string_view stored) {
    std::string& block = blocks_.back();
    if (stored.data() + stored.size() == block.data() + block.size()) {
      block.resize(block.size() - stored.size());
    }
  }

  /// The NFC form of a stored key, found once: hashing and ordering the forms by their bytes
  /// agrees with canonical equivalence and spares a normalisation check at every step. A key in
  /// NFC is its own form.
  std::string_view form(std::string_view stored) {
    return text::isNFC(stored) ? stored : store(text::nfc(stored));
  }

 private:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  std::deque<std::string> blocks_;
};

/// What the merge knows of one entry key: its dates in the ledger and among the tombstones, and
/// where its entry was gathered.
struct KeyFacts {
  std::string_view form;
  std::size_t hash = 0;
  std::optional<Date> addedAt{};
  std::optional<Date> removedAt{};
  std::size_t gathered = 0;
  bool isGathered = false;
  bool isKept = false;
};

/// The facts of every key a merge meets, found by the bytes of the key's NFC form. Open
/// addressing in one array sized once for the most keys the merge can meet: no allocation per
/// key, and a search touches one slot and the facts it names.
class FactsTable {
 public:
  explicit FactsTable(std::size_t bound) {
    std::size_t capacity = 16;
    while (capacity < 2 * bound) capacity *= 2;
    slots_.assign(capacity, 0);
    facts_.reserve(bound);
  }

  /// The facts of `form`, made empty when it is new (and then kept with a view of `form`, which
  /// must outlive the table); true when new. At most `bound` forms are ever added.
  std::pair<KeyFacts*, bool> find(std::string_view form) {
    const std::size_t hash = std::hash<std::string_view>{}(form);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      if (slots_[i] == 0) {
        facts_.push_back(KeyFacts{.form = form, .hash = hash});
        slots_[i] = facts_.size();
        return {&facts_.back(), true};
      }
      KeyFacts& facts = facts_[slots_[i] - 1];
      if (facts.hash == hash && facts.form == form) return {&facts, false};
    }
  }

 private:
  std::vector<std::size_t> slots_;  // 1 + the index of the facts; 0 for an empty slot
  std::vector<KeyFacts> facts_;
};

/// The entries of both sides under their keys, in order of first appearance, with one table of
/// everything known per key: each key is normalised and looked up once.
class Gathering {
 public:
  struct Key {
    std::string_view key;
    std::string_view form;
    KeyFacts* facts = nullptr;
    /// The local element the entry was read from, while it is the one kept.
    const JSONValue* element = nullptr;
  };

  Gathering(const SyncLedger& ledger, const SyncDocument::EntryDates& tombstones,
            std::size_t localCount, std::size_t remoteCount)
      : facts_(ledger.dictionaryAddedAt.size() + tombstones.size() + localCount + remoteCount) {
    keys_.reserve(localCount + remoteCount);
    entries_.reserve(std::max(localCount, remoteCount));
    ledgerKeys_.reserve(ledger.dictionaryAddedAt.size());
    for (const auto& [key, date] : ledger.dictionaryAddedAt) {
      KeyFacts* facts = facts_.find(store_.form(key)).first;
      facts->addedAt = date;
      ledgerKeys_.push_back(facts);
    }
    for (const auto& [key, date] : tombstones)
      facts_.find(store_.form(key)).first->removedAt = date;
  }

  /// The NFC form of `key` as the table holds it, and the facts of the key, made empty when
  /// none are known.
  std::pair<std::string_view, KeyFacts*> find(std::string_view key) {
    const std::string_view form =
        text::isNFC(key) ? store_.store(key) : store_.store(text::nfc(key));
    const auto [facts, inserted] = facts_.find(form);
    if (!inserted) store_.dropLast(form);
    return {facts->form, facts};
  }

  /// Adds the entry that `make` builds, dated `addedAt`, under `key`. A repeated key keeps its
  /// position and spelling and takes the entry only when it is strictly later; nothing is built
  /// for an entry that is not taken.
  template <class Make>
  void add(std::string_view key, std::string_view form, KeyFacts& facts, Date addedAt,
           const JSONValue* element, Make&& make) {
    if (!facts.isGathered) {
      const std::string_view stored = form == key ? form : store_.store(key);
      facts.isGathered = true;
      facts.gathered = keys_.size();
      keys_.push_back(Key{stored, form, &facts, element});
      entries_.push_back(make());
      return;
    }
    if (addedAt > entries_[facts.gathered].addedAt) {
      entries_[facts.gathered] = make();
      keys_[facts.gathered].element = element;
    }
  }

  std::vector<Key>& keys() { return keys_; }
  std::vector<DictionaryEntry>& entries() { return entries_; }
  /// The facts of the ledger's dated keys, in the ledger's order.
  std::span<KeyFacts* const> ledgerKeys() const { return ledgerKeys_; }

 private:
  KeyStore store_;
  FactsTable facts_;
  std::vector<KeyFacts*> ledgerKeys_;
  std::vector<Key> keys_;
  std::vector<DictionaryEntry> entries_;
};

std::optional<std::string> copied(const JSONValue::String* text) {
  return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

void mergeDictionary(const SettingsObject& local, const SyncLedger& ledger,
                     const SyncDocument* remote, Date now, SyncMerge::Result& result) {
  SyncDocument::EntryDates tombstones = mergedTombstones(
      ledger.dictionaryTombstones, remote != nullptr ? &remote->tombstones : nullptr, now);

  const std::span<const JSONValue> localList = userDictionary(local);
  const std::span<const DictionaryEntry> remoteList =
      remote != nullptr ? std::span<const DictionaryEntry>(remote->dictionary)
                        : std::span<const DictionaryEntry>();
  Gathering gathering(ledger, tombstones, localList.size(), remoteList.size());
  std::string key;
  for (const JSONValue& element : localList) {
    const std::optional<LocalEntry> read = readLocalEntry(element);
    if (!read) continue;
    assignKey(key, *read->reading, *read->word);
    const auto [form, facts] = gathering.find(key);
    const Date date = facts->addedAt.value_or(Date::distantPast());
    gathering.add(key, form, *facts, date, read->isWrittenForm ? &element : nullptr, [&] {
      return DictionaryEntry{.reading = std::string(*read->reading),
                             .word = std::string(*read->word),
                             .wordClass = copied(read->wordClass),
                             .comment = copied(read->comment),
                             .addedAt = date};
    });
  }
  // The document mostly lists the words in the order of some device's list, often this one's:
  // a key spelled exactly as the next local one is that one, found without a search.
  std::size_t cursor = 0;
  for (const DictionaryEntry& entry : remoteList) {
    assignKey(key, entry.reading, entry.word);
    std::vector<Gathering::Key>& keys = gathering.keys();
    if (cursor < keys.size() && keys[cursor].key == key) {
      const Gathering::Key& same = keys[cursor++];
      gathering.add(key, same.form, *same.facts, entry.addedAt, nullptr, [&] { return entry; });
      continue;
    }
    const auto [form, facts] = gathering.find(key);
    if (facts->isGathered && facts->gathered >= cursor) cursor = facts->gathered + 1;
    gathering.add(key, form, *facts, entry.addedAt, nullptr, [&] { return entry; });
  }

  // An entry removed at or after it was added stays removed; the kept ones close up in place.
  std::vector<Gathering::Key>& keys = gathering.keys();
  std::vector<DictionaryEntry>& entries = gathering.entries();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::optional<Date>& removedAt = keys[i].facts->removedAt;
    if (removedAt && *removedAt >= entries[i].addedAt) continue;
    if (kept != i) {
      keys[kept] = keys[i];
      entries[kept] = std::move(entries[i]);
    }
    ++kept;
  }
  keys.resize(kept);
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());

  JSONValue::Array list;
  list.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    list.push_back(keys[i].element != nullptr ? *keys[i].element : encodeLocalEntry(entries[i]));
  }
  result.settings.insert_or_assign(std::string(kUserDictionary), JSONValue::array(std::move(list)));

  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i].facts->isKept = true;
    keys[i].facts->gathered = i;
  }
  // The ledger's dates change in place: only the keys it lacks are searched for, in its order,
  // each next to the one before, so few keys are compared under canonical equivalence.
  SyncDocument::EntryDates addedAt = ledger.dictionaryAddedAt;
  std::vector<std::pair<std::string_view, std::size_t>> added;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!keys[i].facts->addedAt) added.emplace_back(keys[i].form, i);
  }
  std::sort(added.begin(), added.end());
  auto next = added.begin();
  auto node = addedAt.begin();
  const auto insert = [&](auto position, std::size_t i) {
    return addedAt.emplace_hint(position, std::string(keys[i].key), entries[i].addedAt);
  };
  for (KeyFacts* facts : gathering.ledgerKeys()) {
    // The forms of the ledger's keys and of the added ones order alike by their bytes.
    for (; next != added.end() && next->first < facts->form; ++next) insert(node, next->second);
    if (!facts->isKept) {
      node = addedAt.erase(node);
      continue;
    }
    const std::size_t i = facts->gathered;
    if (node->first != keys[i].key) {
      // The entry kept spells its key otherwise than the ledger did.
      node = addedAt.erase(node);
      node = insert(node, i);
    } else {
      node->second = entries[i].addedAt;
    }
    ++node;
  }
  for (; next != added.end(); ++next) insert(addedAt.end(), next->second);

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
    const JSONValue::String* x = l->second.stringValue();
    const JSONValue::String* y = r->second.stringValue();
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
  // The shared end matters only for a key that one of the middles lacks.
  if (std::all_of(keys.begin(), keys.end(),
                  [](const auto& texts) { return texts.second.before && texts.second.after; })) {
    return keys;
  }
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
    // The payloads of the groups that merge are written as each merges; the others stay.
    for (const auto& [group, payload] : remote->groups) {
      if (!mergesByGroup(group, options.scopes)) result.document.groups.emplace(group, payload);
    }
    result.document.dictionaryModifiedAt = remote->dictionaryModifiedAt;
    if (!dictionarySynced) {
      result.document.dictionary = remote->dictionary;
      result.document.tombstones = remote->tombstones;
    }
  }
  // Whatever release wrote the document, this one writes its own version.
  result.document.version = SyncDocument::currentVersion;

  for (SyncGroup group : syncableCases()) {
    if (mergesByGroup(group, options.scopes)) {
      mergeGroup(group, local, remote, options.localFields, result);
    }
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
