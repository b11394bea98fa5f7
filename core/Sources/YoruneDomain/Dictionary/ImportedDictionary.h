#pragma once

// Word lists the user imported as separate dictionaries, the condition under which each is
// active, and the active ones with the cost offset of their words.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// When an imported dictionary is active. Stored as an object with exactly one of the keys
/// "always", "apps", "context": {"always": {}}, {"apps": {"_0": [prefix, ...]}}, {"context": {}}.
struct DictionaryCondition {
  enum class Kind {
    /// In every application.
    always,
    /// Only in applications whose identifier begins with one of `prefixes`.
    apps,
    /// Everywhere, penalised unless it had enough recent hits.
    context,
  };

  Kind kind = Kind::always;
  /// The identifier prefixes of `apps`; empty for the other kinds.
  std::vector<std::string> prefixes;

  static DictionaryCondition always() { return {}; }
  static DictionaryCondition apps(std::vector<std::string> prefixes) {
    return {Kind::apps, std::move(prefixes)};
  }
  static DictionaryCondition context() { return {Kind::context, {}}; }

  /// Looks only at the three keys; throws `DecodingError` with "Invalid number of keys found,
  /// expected one." when the object holds none or more than one of them, and the type-mismatch
  /// failure when the one found holds no object, or "apps" no "_0" array of texts.
  static DictionaryCondition decode(const JSONValue& value);
  JSONValue encode() const;

  /// The kind and, for `apps`, the prefixes in order.
  bool operator==(const DictionaryCondition& other) const;
};

constexpr std::array<std::string_view, 3> caseNames(DictionaryCondition::Kind) {
  return {"always", "apps", "context"};
}

/// The descriptor of one imported dictionary; its words are kept by the application in the file
/// `indexFileName()`.
struct ImportedDictionary {
  /// A UUID text of 36 characters; two letter cases of one UUID are two identifiers.
  std::string id;
  std::string name;
  /// A label of the dictionary's subject; may be empty.
  std::string field;
  bool isEnabled = true;
  DictionaryCondition condition;
  std::int64_t wordCount = 0;
  /// 64 lowercase hexadecimal digits identifying the imported content, when known.
  std::optional<std::string> revision;

  /// True when `id` is a UUID text and `revision` is absent or 64 digits "0"-"9", "a"-"f".
  bool hasValidIdentity() const;

  /// `field` when it is not empty, otherwise `name`.
  const std::string& displayName() const;

  /// `id` followed by ".tsv".
  std::string indexFileName() const;

  /// A new import (`isNew`) is appended and true returned. Otherwise the first descriptor with
  /// the same `id` takes the word count and revision of `descriptor`, keeping its name, field,
  /// switch and condition, and true is returned; false, with the list unchanged, when there is
  /// none. New descriptors are appended without a check for an identifier already listed.
  static bool record(const ImportedDictionary& descriptor, bool isNew,
                     std::vector<ImportedDictionary>& list);

  /// Requires every key but "revision" (absent or null: none); "wordCount" must be a whole
  /// number within 64 bits. Throws `DecodingError` for a missing key or a value of a wrong type.
  static ImportedDictionary decode(const JSONValue& value);
  /// "revision" is written only when present.
  JSONValue encode() const;

  /// All fields; texts other than `id` under canonical equivalence.
  bool operator==(const ImportedDictionary& other) const;
};

/// "ImportedDictionary(condition: K, wordCount: N, isEnabled: B)"; never the texts.
std::string description(const ImportedDictionary& dictionary);
std::ostream& operator<<(std::ostream& out, const ImportedDictionary& dictionary);

/// Which imported dictionaries are active where the user is typing.
namespace DictionaryActivation {

struct Active {
  ImportedDictionary dictionary;
  /// Added to the cost of the dictionary's words: lower for dictionaries further down the list.
  float costOffset = 0;

  bool operator==(const Active&) const = default;
};

/// The enabled dictionaries of `dictionaries` (in the user's order) that apply: `always` ones;
/// `apps` ones when `applicationID` begins with one of their non-empty prefixes (a
/// case-sensitive test; never without an identifier); `context` ones always, 4.0 lower unless
/// `recentHits` counts at least 2 hits under their `id`. The offset is −0.5 per position in the
/// whole list, disabled and skipped dictionaries included. The result keeps the list's order.
std::vector<Active> active(std::span<const ImportedDictionary> dictionaries,
                           std::optional<std::string_view> applicationID,
                           const std::unordered_map<std::string, std::int64_t>& recentHits);

}  // namespace DictionaryActivation

}  // namespace yorune

template <>
struct std::hash<yorune::DictionaryCondition> {
  std::size_t operator()(const yorune::DictionaryCondition& condition) const noexcept;
};

template <>
struct std::hash<yorune::ImportedDictionary> {
  std::size_t operator()(const yorune::ImportedDictionary& dictionary) const noexcept;
};
