/*
 * Checks, stores and compares the user's own words and edits the list that holds them. Two entries
 * are the same word when reading and word are canonically equal; class and comment count only for
 * full equality. Adding trims and checks one entry and may replace a stored one, while merging
 * takes many as they are and leaves stored ones alone. Both respect the same size limit. The list
 * belongs to the caller and is changed in place, with lookup sets built anew for each removal or
 * merge.
 */
#include "YoruneDomain/Settings/UserDictionaryEntry.h"

#include <algorithm>
#include <sstream>
#include <unordered_set>
#include <utility>

#include "YoruneDomain/Dictionary/ReadingNormalization.h"
#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/StoredText.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// Both bounds are included: a minimum of 1 refuses an empty text, while 0 lets an empty comment
// through.
bool hasLengthIn(std::string_view text, std::int64_t minimum, std::int64_t maximum) {
  const auto length = text::count(text);
  return length >= minimum && length <= maximum;
}

// The identity of an entry for removing and merging: its reading and word in NFC, so that the
// byte comparison of the set is canonical equivalence.
struct Key {
  std::string reading;
  std::string word;

  explicit Key(const UserDictionaryEntry& entry)
      : reading(text::nfc(entry.reading)), word(text::nfc(entry.word)) {}
  bool operator==(const Key&) const = default;
};

// Hashes the same two members that `operator==` compares. Plain byte hashes are enough because the
// constructor has already brought both to NFC.
struct KeyHash {
  std::size_t operator()(const Key& key) const noexcept {
    std::size_t seed = std::hash<std::string>{}(key.reading);
    hashCombine(seed, std::hash<std::string>{}(key.word));
    return seed;
  }
};

using KeySet = std::unordered_set<Key, KeyHash>;

// Tests for "at least" because a list may arrive already above the limit.
bool isFull(const std::vector<UserDictionaryEntry>& list) {
  return static_cast<std::int64_t>(list.size()) >= DefaultSettings::maximumUserDictionaryEntries;
}

}  // namespace

bool UserDictionaryEntry::isValid() const {
  if (!hasLengthIn(reading, 1, DefaultSettings::maximumUserDictionaryReadingLength)) return false;
  if (!hasLengthIn(word, 1, DefaultSettings::maximumUserDictionaryWordLength)) return false;
  if (!hasLengthIn(comment, 0, DefaultSettings::maximumUserDictionaryCommentLength) ||
      hasTabOrLineBreak(comment)) {
    return false;
  }
  // Length alone is not enough: a reading that does not normalise would leave `lookupReading` with
  // nothing to look up.
  return ReadingNormalization::normalized(reading).has_value();
}

std::optional<std::string> UserDictionaryEntry::lookupReading() const {
  return ReadingNormalization::normalized(reading);
}

bool UserDictionaryEntry::hasKanaReading() const {
  const auto normalized = lookupReading();
  if (!normalized) return false;
  // Checks the normalised text, not the one entered, so romaji that turns wholly into kana passes,
  // while one ASCII character left over fails.
  for (std::string_view character : text::Characters(*normalized)) {
    if (text::isASCII(character)) return false;
  }
  return true;
}

bool UserDictionaryEntry::isSameWord(const UserDictionaryEntry& as) const {
  return text::canonicallyEqual(reading, as.reading) && text::canonicallyEqual(word, as.word);
}

UserDictionaryEntry UserDictionaryEntry::decode(const JSONValue& value) {
  const decoding::Record record(value);
  UserDictionaryEntry entry;
  entry.reading = record.string("reading");
  entry.word = record.string("word");
  // Two fallbacks are kept apart: an entry with no class gets the legacy class, while one with an
  // unknown class name gets the current default. Merging them would change the class of stored
  // entries.
  if (const auto name = record.optionalString("wordClass")) {
    entry.wordClass = parse<WordClass>(*name).value_or(DefaultSettings::userWordClass);
  } else {
    entry.wordClass = DefaultSettings::legacyUserWordClass;
  }
  entry.comment = record.optionalString("comment").value_or("");
  return entry;
}

JSONValue UserDictionaryEntry::encode() const {
  decoding::ObjectBuilder builder;
  builder.set("reading", reading).set("word", word).set("wordClass", wordClass);
  // `decode` reads a missing comment as empty, so leaving it out loses nothing.
  if (!comment.empty()) builder.set("comment", comment);
  return builder.build();
}

bool UserDictionaryEntry::operator==(const UserDictionaryEntry& other) const {
  return wordClass == other.wordClass && isSameWord(other) &&
         text::canonicallyEqual(comment, other.comment);
}

// Gives the lengths and the class but not the texts, so printing an entry does not reveal the
// user's words.
std::string description(const UserDictionaryEntry& entry) {
  std::ostringstream out;
  out << "UserDictionaryEntry(readingLength: " << text::characterCount(entry.reading)
      << ", wordLength: " << text::characterCount(entry.word)
      << ", class: " << name(entry.wordClass)
      << ", commentLength: " << text::characterCount(entry.comment) << ")";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const UserDictionaryEntry& entry) {
  return out << description(entry);
}

UserDictionaryEditing::AddResult UserDictionaryEditing::add(
    const UserDictionaryEntry& entry, std::vector<UserDictionaryEntry>& list) {
  const UserDictionaryEntry added{trimmed(entry.reading), trimmed(entry.word), entry.wordClass,
                                  trimmed(entry.comment)};
  // Runs on the trimmed copy, so a reading made only of spaces has become empty and is refused
  // here.
  if (!added.isValid()) return AddResult::invalid;
  // The new texts are brought to NFC once, so that a stored text in NFC (nearly all are) is
  // compared by its bytes alone.
  const std::string reading = text::nfc(added.reading);
  const std::string word = text::nfc(added.word);
  const auto equals = [](const std::string& stored, const std::string& normalized) {
    // A stored text already in NFC that differs in bytes is a different text, so only one not in
    // NFC is normalised and compared again.
    return stored == normalized || (!text::isNFC(stored) && text::nfc(stored) == normalized);
  };
  const auto same = std::find_if(list.begin(), list.end(), [&](const UserDictionaryEntry& stored) {
    return equals(stored.reading, reading) && equals(stored.word, word);
  });
  if (same != list.end()) {
    // Must come before the assignment, after which the two would always be equal. A change of
    // class or comment alone counts as `added`.
    if (*same == added) return AddResult::alreadyRegistered;
    *same = added;
    return AddResult::added;
  }
  // Tested only after the search, so a word already present can still be replaced in a full list.
  if (isFull(list)) return AddResult::full;
  list.push_back(added);
  return AddResult::added;
}

void UserDictionaryEditing::remove(std::span<const UserDictionaryEntry> entries,
                                   std::vector<UserDictionaryEntry>& list) {
  KeySet keys;
  keys.reserve(entries.size());
  for (const UserDictionaryEntry& entry : entries) keys.emplace(entry);
  // Building the set first means one pass over the list with a hash lookup per entry, instead of
  // comparing every pair.
  std::erase_if(list,
                [&](const UserDictionaryEntry& stored) { return keys.contains(Key(stored)); });
}

std::int64_t UserDictionaryEditing::merge(std::span<const UserDictionaryEntry> entries,
                                          std::vector<UserDictionaryEntry>& list) {
  KeySet keys;
  keys.reserve(list.size() + entries.size());
  for (const UserDictionaryEntry& stored : list) keys.emplace(stored);
  std::int64_t appended = 0;
  for (const UserDictionaryEntry& entry : entries) {
    // The limit is checked on every pass because the list grows inside the loop.
    if (!entry.isValid() || isFull(list)) continue;
    // One insertion both tests and records the key, so a repeat within `entries` is caught like
    // one already in the list. With A stored, merging B, B, A appends B once and returns 1.
    if (!keys.emplace(entry).second) continue;
    list.push_back(entry);
    ++appended;
  }
  return appended;
}

}  // namespace yorune

std::size_t std::hash<yorune::UserDictionaryEntry>::operator()(
    const yorune::UserDictionaryEntry& entry) const noexcept {
  std::size_t seed = static_cast<std::size_t>(entry.wordClass);
  for (const std::string* text : {&entry.reading, &entry.word, &entry.comment}) {
    // Uses the canonical hash because equality is canonical too; hashing raw bytes could give
    // equal entries different hashes and break lookups in unordered containers.
    yorune::hashCombine(seed, yorune::text::canonicalHash(*text));
  }
  return seed;
}
