/*
 * Converts the descriptor of an association word list to and from JSON, compares it, hashes it and
 * prints it. Reading and writing share the same five keys, so a value that encode writes is one
 * that decode can read back. Equality and hashing both treat the name under canonical equivalence,
 * and they must change together.
 */
#include "YoruneDomain/Association/AssociationDictionary.h"

#include <sstream>

#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Support/UUIDText.h"

namespace yorune {

// Decoding takes any string as the id, so the UUID form is tested separately here.
bool AssociationDictionary::hasValidIdentity() const { return isUUIDText(id); }

std::string AssociationDictionary::indexFileName() const { return id + ".tsv"; }

AssociationDictionary AssociationDictionary::decode(const JSONValue& value) {
  const decoding::Record record(value);
  AssociationDictionary dictionary;
  dictionary.id = record.string("id");
  dictionary.name = record.string("name");
  dictionary.isEnabled = record.optionalBoolean("isEnabled").value_or(true);
  dictionary.groupCount = record.optionalInteger("groupCount").value_or(0);
  dictionary.isBundled = record.optionalBoolean("isBundled").value_or(false);
  return dictionary;
}

JSONValue AssociationDictionary::encode() const {
  return decoding::ObjectBuilder()
      .set("id", id)
      .set("name", name)
      .set("isEnabled", isEnabled)
      .set("groupCount", groupCount)
      .set("isBundled", isBundled)
      .build();
}

// The id is compared byte by byte, so two spellings of one UUID that differ in letter case are
// unequal.
bool AssociationDictionary::operator==(const AssociationDictionary& other) const {
  return id == other.id && text::canonicallyEqual(name, other.name) &&
         isEnabled == other.isEnabled && groupCount == other.groupCount &&
         isBundled == other.isBundled;
}

std::string description(const AssociationDictionary& dictionary) {
  std::ostringstream out;
  out << "AssociationDictionary(groupCount: " << dictionary.groupCount
      << ", isEnabled: " << (dictionary.isEnabled ? "true" : "false")
      << ", isBundled: " << (dictionary.isBundled ? "true" : "false") << ")";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const AssociationDictionary& dictionary) {
  return out << description(dictionary);
}

const AssociationDictionary& DefaultSettings::bundledAssociationDictionary() {
  static const AssociationDictionary dictionary{"8C1F0E2A-5B7D-4E39-9A61-3D2C4B5E6F70",
                                                "日本語 WordNet", true, 0, true};
  return dictionary;
}

}  // namespace yorune

std::size_t std::hash<yorune::AssociationDictionary>::operator()(
    const yorune::AssociationDictionary& dictionary) const noexcept {
  // Equal dictionaries must hash alike, so the name goes through canonicalHash; hashing its raw
  // bytes would separate names that operator== treats as equal.
  std::size_t seed = std::hash<std::string>{}(dictionary.id);
  yorune::hashCombine(seed, yorune::text::canonicalHash(dictionary.name));
  yorune::hashCombine(seed, std::hash<std::int64_t>{}(dictionary.groupCount));
  // Packs both flags into one number from 0 to 3: enabled but not bundled gives 2, both give 3.
  yorune::hashCombine(seed, (dictionary.isEnabled ? 2u : 0u) + (dictionary.isBundled ? 1u : 0u));
  return seed;
}
