/*
 * Turns descriptors of imported dictionaries to and from JSON, updates them in a list and picks
 * those that apply in the current application. Decoding checks the shape of the JSON and throws
 * when it does not fit; `active` walks the list in order, reads each descriptor's condition and
 * copies the ones that apply together with a cost offset. Equality and the hashes at the end share
 * one notion of sameness, canonical equivalence for names, labels and prefixes but exact bytes for
 * identifiers and revisions, so they have to change together.
 */
#include "YoruneDomain/Dictionary/ImportedDictionary.h"

#include <sstream>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Support/UUIDText.h"

namespace yorune {
namespace {

constexpr std::string_view kPayloadKey = "_0";

bool isLowercaseHexDigest(std::string_view text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

DictionaryCondition DictionaryCondition::decode(const JSONValue& value) {
  const decoding::Record record(value);
  std::optional<Kind> found;
  int keys = 0;
  // Goes through all kinds instead of stopping at the first hit, so {"always": {}, "context": {}}
  // counts 2 and is refused. Other keys are not counted.
  for (const Kind kind : allCases<Kind>()) {
    if (record.contains(name(kind))) {
      found = kind;
      ++keys;
    }
  }
  if (keys != 1) decoding::fail("Invalid number of keys found, expected one.");
  // `found` holds a value here, since a count of 1 means it was set exactly once.
  const JSONValue& payload = record.required(name(*found));
  switch (*found) {
    // The payload carries no data but still has to be an object; the call is made for that check
    // and its result dropped.
    case Kind::always:
      (void)decoding::object(payload);
      return always();
    case Kind::context:
      (void)decoding::object(payload);
      return context();
    case Kind::apps:
      break;
  }
  // Only `apps` gets this far, the other kinds having returned above.
  const decoding::Record members(payload);
  return apps(members.decode(
      kPayloadKey, [](const JSONValue& list) { return decoding::list(list, decoding::string); }));
}

// The key is the same `name(kind)` text that `decode` looks up, so renaming a case changes the
// stored form. Kinds without prefixes write an empty object, because `decode` insists on an object
// there.
JSONValue DictionaryCondition::encode() const {
  JSONValue payload = JSONValue::object();
  if (kind == Kind::apps) {
    payload = decoding::ObjectBuilder()
                  .set(std::string(kPayloadKey), decoding::encodeList(prefixes, JSONValue::string))
                  .build();
  }
  return decoding::ObjectBuilder().set(std::string(name(kind)), std::move(payload)).build();
}

bool DictionaryCondition::operator==(const DictionaryCondition& other) const {
  if (kind != other.kind) return false;
  // Prefixes left on another kind do not count; the hash skips them as well.
  if (kind != Kind::apps) return true;
  return std::equal(
      prefixes.begin(), prefixes.end(), other.prefixes.begin(), other.prefixes.end(),
      [](const std::string& a, const std::string& b) { return text::canonicallyEqual(a, b); });
}

// A separate test from `decode`, which checks only the JSON types of these fields.
bool ImportedDictionary::hasValidIdentity() const {
  return isUUIDText(id) && (!revision || isLowercaseHexDigest(*revision));
}

// The reference points into this descriptor and must not outlive it.
const std::string& ImportedDictionary::displayName() const { return field.empty() ? name : field; }

std::string ImportedDictionary::indexFileName() const { return id + ".tsv"; }

bool ImportedDictionary::record(const ImportedDictionary& descriptor, bool isNew,
                                std::vector<ImportedDictionary>& list) {
  if (isNew) {
    list.push_back(descriptor);
    return true;
  }
  for (ImportedDictionary& stored : list) {
    if (stored.id != descriptor.id) continue;
    stored.wordCount = descriptor.wordCount;
    stored.revision = descriptor.revision;
    return true;
  }
  return false;
}

ImportedDictionary ImportedDictionary::decode(const JSONValue& value) {
  const decoding::Record record(value);
  ImportedDictionary dictionary;
  dictionary.id = record.string("id");
  dictionary.name = record.string("name");
  dictionary.field = record.string("field");
  dictionary.isEnabled = record.boolean("isEnabled");
  dictionary.condition = record.decode("condition", DictionaryCondition::decode);
  dictionary.wordCount = record.integer("wordCount");
  dictionary.revision = record.optionalString("revision");
  return dictionary;
}

JSONValue ImportedDictionary::encode() const {
  return decoding::ObjectBuilder()
      .set("id", id)
      .set("name", name)
      .set("field", field)
      .set("isEnabled", isEnabled)
      .set("condition", condition.encode())
      .set("wordCount", wordCount)
      .setIfPresent("revision", revision)
      .build();
}

bool ImportedDictionary::operator==(const ImportedDictionary& other) const {
  return id == other.id && text::canonicallyEqual(name, other.name) &&
         text::canonicallyEqual(field, other.field) && isEnabled == other.isEnabled &&
         condition == other.condition && wordCount == other.wordCount && revision == other.revision;
}

std::string description(const ImportedDictionary& dictionary) {
  std::ostringstream out;
  out << "ImportedDictionary(condition: " << name(dictionary.condition.kind)
      << ", wordCount: " << dictionary.wordCount
      << ", isEnabled: " << (dictionary.isEnabled ? "true" : "false") << ")";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const ImportedDictionary& dictionary) {
  return out << description(dictionary);
}

std::vector<DictionaryActivation::Active> DictionaryActivation::active(
    std::span<const ImportedDictionary> dictionaries, std::optional<std::string_view> applicationID,
    const std::unordered_map<std::string, std::int64_t>& recentHits) {
  std::vector<Active> result;
  for (std::size_t position = 0; position < dictionaries.size(); ++position) {
    const ImportedDictionary& dictionary = dictionaries[position];
    if (!dictionary.isEnabled) continue;
    // Uses the position in the whole list, so switching one dictionary off does not shift the
    // others: with a step of 0.5 the third entry gets -1.0 whether or not the first two are
    // enabled.
    const float base =
        -(DefaultSettings::importedDictionaryPriorityStep * static_cast<float>(position));
    switch (dictionary.condition.kind) {
      case DictionaryCondition::Kind::always:
        result.push_back({dictionary, base});
        break;
      case DictionaryCondition::Kind::apps: {
        // This leaves only the switch; the loop goes on with the next dictionary.
        if (!applicationID) break;
        const auto& prefixes = dictionary.condition.prefixes;
        const bool matches =
            std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
              // Every identifier begins with the empty text, so without the first test one empty
              // prefix would activate the dictionary everywhere.
              return !prefix.empty() && text::hasPrefix(*applicationID, prefix);
            });
        if (matches) result.push_back({dictionary, base});
        break;
      }
      case DictionaryCondition::Kind::context: {
        const auto hits = recentHits.find(dictionary.id);
        // An identifier missing from the map counts as no recent hits. For the third entry, one
        // hit where two are needed gives -1.0 - 4.0 = -5.0; two hits leave -1.0.
        const bool isRecent = hits != recentHits.end() &&
                              hits->second >= DefaultSettings::importedDictionaryContextHits;
        result.push_back(
            {dictionary,
             isRecent ? base : base - DefaultSettings::importedDictionaryContextPenalty});
        break;
      }
    }
  }
  return result;
}

}  // namespace yorune

// Mixes in the prefixes only for `apps` and through their canonical hash, in step with
// `operator==`: two conditions that compare equal must hash alike.
std::size_t std::hash<yorune::DictionaryCondition>::operator()(
    const yorune::DictionaryCondition& condition) const noexcept {
  std::size_t seed = static_cast<std::size_t>(condition.kind);
  if (condition.kind == yorune::DictionaryCondition::Kind::apps) {
    for (const std::string& prefix : condition.prefixes) {
      yorune::hashCombine(seed, yorune::text::canonicalHash(prefix));
    }
  }
  return seed;
}

std::size_t std::hash<yorune::ImportedDictionary>::operator()(
    const yorune::ImportedDictionary& dictionary) const noexcept {
  std::size_t seed = std::hash<std::string>{}(dictionary.id);
  yorune::hashCombine(seed, yorune::text::canonicalHash(dictionary.name));
  yorune::hashCombine(seed, yorune::text::canonicalHash(dictionary.field));
  yorune::hashCombine(seed, dictionary.isEnabled ? 1 : 0);
  yorune::hashCombine(seed, std::hash<yorune::DictionaryCondition>{}(dictionary.condition));
  yorune::hashCombine(seed, std::hash<std::int64_t>{}(dictionary.wordCount));
  // An absent revision mixes in a fixed number, so equal descriptors without one still agree.
  yorune::hashCombine(
      seed, dictionary.revision ? std::hash<std::string>{}(*dictionary.revision) : 0x5bd1e995);
  return seed;
}
