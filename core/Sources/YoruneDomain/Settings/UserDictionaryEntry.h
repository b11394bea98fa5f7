#pragma once

// The user's own words: the entry with its validity rules and stored form, and the three edits
// the application makes to the list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Dictionary/WordClass.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// One word of the user dictionary. Stored as {"reading", "word", "wordClass", "comment"}.
struct UserDictionaryEntry {
  /// As the user entered it: kana, or romaji that normalises to kana.
  std::string reading;
  std::string word;
  WordClass wordClass = DefaultSettings::userWordClass;
  /// May be empty.
  std::string comment;

  /// True when the reading has 1 to 32 characters and normalises, the word 1 to 64 characters,
  /// and the comment at most 128 characters with no tab or line break. The reading and the word
  /// are not scanned for tabs or line breaks.
  bool isValid() const;

  /// The reading the entry is looked up by; none when the reading does not normalise.
  std::optional<std::string> lookupReading() const;

  /// True when the reading normalises to a text with no ASCII character (romaji letters left
  /// over, digits, "-"); false when it does not normalise.
  bool hasKanaReading() const;

  /// Equal reading and equal word, whatever the class and comment.
  bool isSameWord(const UserDictionaryEntry& as) const;

  /// Throws `DecodingError` when "reading" or "word" is missing or not a text, or when
  /// "wordClass" or "comment" holds a value of another type. An absent or null class gives
  /// `DefaultSettings::legacyUserWordClass`, a class name that names no class
  /// `DefaultSettings::userWordClass`; an absent or null comment the empty one.
  static UserDictionaryEntry decode(const JSONValue& value);
  /// "comment" is written only when it is not empty.
  JSONValue encode() const;

  /// All four fields; texts under canonical equivalence.
  bool operator==(const UserDictionaryEntry& other) const;
};

/// "UserDictionaryEntry(readingLength: N, wordLength: M, class: C, commentLength: K)".
std::string description(const UserDictionaryEntry& entry);
std::ostream& operator<<(std::ostream& out, const UserDictionaryEntry& entry);

/// The edits of a user dictionary list, each changing the list in place.
namespace UserDictionaryEditing {

enum class [[nodiscard]] AddResult{added, alreadyRegistered, invalid, full};

constexpr std::array<std::string_view, 4> caseNames(AddResult) {
  return {"added", "alreadyRegistered", "invalid", "full"};
}

/// Adds the word the user typed: its reading, word and comment trimmed of spaces, ideographic
/// spaces and tabs at both ends. An entry of the same reading and word is replaced in place
/// (`alreadyRegistered` when it is equal in all four fields); a new word is appended, unless the
/// list already holds `DefaultSettings::maximumUserDictionaryEntries` or more (`full`).
AddResult add(const UserDictionaryEntry& entry, std::vector<UserDictionaryEntry>& list);

/// Removes every entry with the reading and word of one of `entries`, whatever its class and
/// comment; the rest keep their order.
void remove(std::span<const UserDictionaryEntry> entries, std::vector<UserDictionaryEntry>& list);

/// Appends, in order, the valid entries of `entries` whose reading and word are neither in the
/// list nor earlier among `entries`, while the list holds fewer than
/// `DefaultSettings::maximumUserDictionaryEntries`. Nothing is trimmed, and no entry already in
/// the list is changed or moved. Returns the number appended.
std::int64_t merge(std::span<const UserDictionaryEntry> entries,
                   std::vector<UserDictionaryEntry>& list);

}  // namespace UserDictionaryEditing

}  // namespace yorune

template <>
struct std::hash<yorune::UserDictionaryEntry> {
  /// Equal entries hash alike.
  std::size_t operator()(const yorune::UserDictionaryEntry& entry) const noexcept;
};
