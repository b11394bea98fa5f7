#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// The descriptor of an association word list: the one that comes with the application or one
/// the user added. Stored as {"id", "name", "isEnabled", "groupCount", "isBundled"}.
struct AssociationDictionary {
  /// A UUID text of 36 characters.
  std::string id;
  std::string name;
  bool isEnabled = true;
  /// The number of groups in its word list.
  std::int64_t groupCount = 0;
  /// True only for the list that comes with the application.
  bool isBundled = false;

  /// True when `id` is a UUID text.
  bool hasValidIdentity() const;

  /// `id` followed by ".tsv".
  std::string indexFileName() const;

  /// Requires "id" and "name"; an absent or null "isEnabled" reads as true, "groupCount" as 0
  /// and "isBundled" as false. Throws `DecodingError` for a missing key or a wrong type.
  static AssociationDictionary decode(const JSONValue& value);
  /// All five keys, always.
  JSONValue encode() const;

  /// All fields; the name under canonical equivalence.
  bool operator==(const AssociationDictionary& other) const;
};

/// "AssociationDictionary(groupCount: N, isEnabled: B, isBundled: B)"; never the texts.
std::string description(const AssociationDictionary& dictionary);
std::ostream& operator<<(std::ostream& out, const AssociationDictionary& dictionary);

namespace DefaultSettings {
/// The list that comes with the application ("日本語 WordNet", enabled, bundled), whose words
/// are in `bundledAssociationFileName`. Built once on first use.
const AssociationDictionary& bundledAssociationDictionary();
}  // namespace DefaultSettings

}  // namespace yorune

template <>
struct std::hash<yorune::AssociationDictionary> {
  std::size_t operator()(const yorune::AssociationDictionary& dictionary) const noexcept;
};
