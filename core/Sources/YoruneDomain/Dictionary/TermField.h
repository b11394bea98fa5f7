#pragma once

// The subject fields of the term dictionary, the user's switch for each, and one term word.

#include <array>
#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "YoruneDomain/Dictionary/DictionaryWord.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// Stored by case name; the declaration order is the display order.
enum class TermField {
  computing,
  medicine,
  biology,
  chemistry,
  physics,
  mathematics,
  earth,
  engineering,
  architecture,
  law,
  economics,
  business,
  linguistics,
  philosophy,
  religion,
  music,
  design,
  food,
  sports,
  games,
  military,
  agriculture,
  performingArts,
  history,
};

constexpr std::array<std::string_view, 24> caseNames(TermField) {
  return {"computing",   "medicine",    "biology",        "chemistry",    "physics",
          "mathematics", "earth",       "engineering",    "architecture", "law",
          "economics",   "business",    "linguistics",    "philosophy",   "religion",
          "music",       "design",      "food",           "sports",       "games",
          "military",    "agriculture", "performingArts", "history"};
}

/// The Japanese name shown for the field ("情報技術", "医学", ...).
std::string_view termFieldName(TermField field);

/// One switch per field, all on by default. Stored as an object of 24 Booleans under the
/// fields' case names.
struct TermFieldSettings {
  bool computing = true;
  bool medicine = true;
  bool biology = true;
  bool chemistry = true;
  bool physics = true;
  bool mathematics = true;
  bool earth = true;
  bool engineering = true;
  bool architecture = true;
  bool law = true;
  bool economics = true;
  bool business = true;
  bool linguistics = true;
  bool philosophy = true;
  bool religion = true;
  bool music = true;
  bool design = true;
  bool food = true;
  bool sports = true;
  bool games = true;
  bool military = true;
  bool agriculture = true;
  bool performingArts = true;
  bool history = true;

  bool operator[](TermField field) const;
  bool& operator[](TermField field);

  /// The fields whose switch is on.
  std::set<TermField> enabledFields() const;

  /// Reads each field on its own: a missing key, a null or a value that is no Boolean leaves
  /// that field on. Throws `DecodingError` only when the value is no object.
  static TermFieldSettings decode(const JSONValue& value);
  /// All 24 keys, always.
  JSONValue encode() const;

  bool operator==(const TermFieldSettings&) const = default;
};

/// "TermFieldSettings(enabled: N)".
std::string description(const TermFieldSettings& settings);
std::ostream& operator<<(std::ostream& out, const TermFieldSettings& settings);

/// One word of the term dictionary.
struct TermWord {
  /// How the term relates to what the conversion engine already offers for its reading.
  enum class Overlap { none, sameReading, splittable };

  DictionaryWord word;
  TermField field = TermField::computing;
  Overlap overlap = Overlap::none;

  bool operator==(const TermWord&) const = default;
};

constexpr std::array<std::string_view, 3> caseNames(TermWord::Overlap) {
  return {"none", "sameReading", "splittable"};
}

/// "TermWord(word: <DictionaryWord description>, field: F, overlap: O)".
std::string description(const TermWord& word);
std::ostream& operator<<(std::ostream& out, const TermWord& word);

}  // namespace yorune

template <>
struct std::hash<yorune::TermWord> {
  std::size_t operator()(const yorune::TermWord& word) const noexcept;
};
