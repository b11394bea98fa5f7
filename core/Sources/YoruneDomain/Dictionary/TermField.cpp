/*
 * Maps each term field to its shown name and to its switch through tables indexed by the
 * enumerator's value, and reads and writes the switches as a JSON object. `enabledFields`,
 * `decode` and `encode` loop over the cases and reach a switch only through `operator[]`. Both
 * tables must therefore follow the enum's order: a row out of place would read or store the wrong
 * field's switch under a valid key.
 */
#include "YoruneDomain/Dictionary/TermField.h"

#include <sstream>

#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"

namespace yorune {
namespace {

#include "YoruneDomain/Dictionary/TermFieldTable.inc"

std::size_t indexOf(TermField field) { return static_cast<std::size_t>(field); }

}  // namespace

std::string_view termFieldName(TermField field) { return kTermFieldNames[indexOf(field)]; }

// The table holds pointers to the Boolean members, so an index selects the member and `this->*`
// reads it in this object.
bool TermFieldSettings::operator[](TermField field) const {
  return this->*kTermFieldSwitches[indexOf(field)];
}

bool& TermFieldSettings::operator[](TermField field) {
  return this->*kTermFieldSwitches[indexOf(field)];
}

std::set<TermField> TermFieldSettings::enabledFields() const {
  std::set<TermField> fields;
  for (const TermField field : allCases<TermField>()) {
    if ((*this)[field]) fields.insert(field);
  }
  return fields;
}

TermFieldSettings TermFieldSettings::decode(const JSONValue& value) {
  const decoding::Record record(value);
  TermFieldSettings settings;
  for (const TermField field : allCases<TermField>()) {
    // The present value is passed as the fallback, so a field without a usable entry keeps the
    // default set by the member initializer.
    settings[field] = record.tolerant(name(field), settings[field], decoding::boolean);
  }
  return settings;
}

JSONValue TermFieldSettings::encode() const {
  decoding::ObjectBuilder builder;
  for (const TermField field : allCases<TermField>()) {
    builder.set(std::string(name(field)), (*this)[field]);
  }
  return builder.build();
}

std::string description(const TermFieldSettings& settings) {
  return "TermFieldSettings(enabled: " + std::to_string(settings.enabledFields().size()) + ")";
}

std::ostream& operator<<(std::ostream& out, const TermFieldSettings& settings) {
  return out << description(settings);
}

std::string description(const TermWord& word) {
  std::ostringstream out;
  out << "TermWord(word: " << description(word.word) << ", field: " << name(word.field)
      << ", overlap: " << name(word.overlap) << ")";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const TermWord& word) {
  return out << description(word);
}

}  // namespace yorune

// Covers the three members that equality compares, so equal words hash alike.
std::size_t std::hash<yorune::TermWord>::operator()(const yorune::TermWord& word) const noexcept {
  std::size_t seed = std::hash<yorune::DictionaryWord>{}(word.word);
  yorune::hashCombine(seed, static_cast<std::size_t>(word.field));
  yorune::hashCombine(seed, static_cast<std::size_t>(word.overlap));
  return seed;
}
