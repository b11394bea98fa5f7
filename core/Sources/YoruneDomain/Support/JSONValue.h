#pragma once

// The generic JSON value: what a stored document holds where no typed record applies.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "YoruneDomain/Support/Text.h"

namespace yorune {

/// Thrown when a value cannot be written as JSON text (a NaN or infinite number, or a string or
/// key that is not valid UTF-8).
class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JSONValue {
 public:
  /// The cases in declaration order; `boolean` is the case the stored form calls "bool".
  enum class Kind { boolean, number, string, array, object, null };

  using Array = std::vector<JSONValue>;
  /// Keys compare under canonical equivalence; iteration is in ascending order of their NFC form.
  using Object = std::map<std::string, JSONValue, text::CanonicalLess>;

  /// `null`.
  JSONValue() = default;
  JSONValue(const JSONValue&) = default;
  JSONValue(JSONValue&&) noexcept = default;
  JSONValue& operator=(const JSONValue&) = default;
  JSONValue& operator=(JSONValue&&) noexcept = default;
  /// Takes nested containers apart one level at a time, so any depth of nesting is released
  /// without deep recursion.
  ~JSONValue();

  static JSONValue boolean(bool value);
  static JSONValue number(double value);
  static JSONValue string(std::string value);
  static JSONValue array(Array value = {});
  static JSONValue object(Object value = {});
  static JSONValue null();

  Kind kind() const { return static_cast<Kind>(storage_.index()); }
  bool isNull() const { return kind() == Kind::null; }

  /// The payload of the case, or null when the value is of another case.
  const bool* boolValue() const { return std::get_if<bool>(&storage_); }
  const double* numberValue() const { return std::get_if<double>(&storage_); }
  const std::string* stringValue() const { return std::get_if<std::string>(&storage_); }
  const Array* arrayValue() const { return std::get_if<Array>(&storage_); }
  Array* arrayValue() { return std::get_if<Array>(&storage_); }
  const Object* objectValue() const { return std::get_if<Object>(&storage_); }
  Object* objectValue() { return std::get_if<Object>(&storage_); }

  /// The member `key` of an object; null for a missing member or a value that is no object.
  const JSONValue* member(std::string_view key) const;

  /// The number as a 64-bit integer when it is whole and within range; none otherwise.
  std::optional<std::int64_t> integerValue() const;

  /// Parses one JSON document. Throws `DecodingError` for invalid UTF-8, truncated or malformed
  /// text, trailing content, a number beyond the range of a double, and nesting deeper than 512
  /// levels (512 arrays or objects inside one another are read; a 513th is refused). A repeated
  /// key keeps its last value, also when the two spellings are only canonically equivalent.
  /// Every number becomes a double.
  static JSONValue parse(std::string_view text);

  /// Compact JSON text with keys in ascending order. Whole numbers of magnitude below 1e15 are
  /// written as integers (3.0 as 3, -0.0 as 0), other numbers in their shortest form that reads
  /// back; control characters as \u00xx escapes, other text as UTF-8. Throws `EncodingError`
  /// for a NaN or an infinity.
  std::string compactText() const;

  /// Pretty-printed JSON text (two-space indentation, one member per line, sorted keys); the
  /// same rules as `compactText`. Values holding the same texts give identical bytes; texts are
  /// written as stored, so canonically equivalent spellings stay apart.
  std::string prettyText() const;

  /// Structural equality: numbers as doubles (1 == 1.0, 0 == -0, NaN equals nothing), strings
  /// and keys under canonical equivalence, arrays in order, objects as maps. Works without deep
  /// recursion.
  bool operator==(const JSONValue& other) const;

  friend constexpr std::array<std::string_view, 6> caseNames(Kind) {
    return {"bool", "number", "string", "array", "object", "null"};
  }

 private:
  friend struct JSONFastReader;
  std::variant<bool, double, std::string, Array, Object, std::monostate> storage_{std::monostate{}};
};

/// "bool", "number", "string(length: N)", "array(N)", "object(N)" or "null"; never the content.
std::string description(const JSONValue& value);
std::ostream& operator<<(std::ostream& out, const JSONValue& value);

}  // namespace yorune
