#pragma once

// The generic JSON value: what a stored document holds where no typed record applies.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONAllocator.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

/// Thrown when a value cannot be written as JSON text (a NaN or infinite number, or a string or
/// key that is not valid UTF-8).
class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JSONValue;

/// The members of a JSON object: a map from key to value whose keys compare under canonical
/// equivalence, iterated in ascending order of their NFC form. It offers the map operations the
/// library uses (find, emplace, try_emplace, insert_or_assign, erase, operator[]) over one sorted
/// array, which reads and copies far faster than a tree of nodes.
class JSONObject {
 public:
  using key_type = std::string;
  using mapped_type = JSONValue;
  using value_type = std::pair<std::string, JSONValue>;
  using Members = std::vector<value_type, JSONAllocator<value_type>>;
  using iterator = Members::iterator;
  using const_iterator = Members::const_iterator;
  using size_type = std::size_t;

  JSONObject() = default;
  /// As a map built from the list: of repeated keys the first is kept.
  JSONObject(std::initializer_list<value_type> members);

  // Defined below `JSONValue`: a member's type must be complete before the vector is used.
  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;
  const_iterator cbegin() const;
  const_iterator cend() const;
  std::size_t size() const;
  bool empty() const;
  void clear();
  void reserve(std::size_t count);

  /// The first member whose key is not before `key`.
  iterator lower_bound(std::string_view key);
  const_iterator lower_bound(std::string_view key) const;
  iterator find(std::string_view key);
  const_iterator find(std::string_view key) const;
  bool contains(std::string_view key) const;
  std::size_t count(std::string_view key) const;
  /// Throws `std::out_of_range` for a missing key.
  JSONValue& at(std::string_view key);
  const JSONValue& at(std::string_view key) const;
  /// The member's value, inserted as null when missing.
  JSONValue& operator[](std::string key);

  /// Inserts the member unless the key is present; the iterator names the member either way.
  std::pair<iterator, bool> insert(value_type member);
  template <class... Arguments>
  std::pair<iterator, bool> emplace(std::string key, Arguments&&... arguments);
  template <class... Arguments>
  std::pair<iterator, bool> try_emplace(std::string key, Arguments&&... arguments);
  /// Inserts the member, or replaces the value of the present key (keeping its spelling).
  template <class Value>
  std::pair<iterator, bool> insert_or_assign(std::string key, Value&& value);

  iterator erase(const_iterator position);
  std::size_t erase(std::string_view key);

  /// Appends members as they are read, in any order and with repeats; `sortReadMembers` then
  /// restores the order. Of repeated keys the last one read wins, spelling included.
  template <class Key>
  requires std::constructible_from<std::string, Key&&> JSONValue& appendReadMember(Key&& key);
  void sortReadMembers();

  /// Equal when both hold canonically equal keys with equal values.
  bool operator==(const JSONObject& other) const;

 private:
  Members members_;
};

class JSONValue {
 public:
  /// The cases in declaration order; `boolean` is the case the stored form calls "bool".
  enum class Kind { boolean, number, string, array, object, null };

  /// A string's text, UTF-8; it converts to `std::string_view`.
  using String = std::basic_string<char, std::char_traits<char>, JSONAllocator<char>>;
  using Array = std::vector<JSONValue, JSONAllocator<JSONValue>>;
  /// Keys compare under canonical equivalence; iteration is in ascending order of their NFC form.
  using Object = JSONObject;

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
  static JSONValue string(std::string_view value);
  static JSONValue array(Array value = {});
  static JSONValue object(Object value = {});
  static JSONValue null();

  Kind kind() const { return static_cast<Kind>(storage_.index()); }
  bool isNull() const { return kind() == Kind::null; }

  /// The payload of the case, or null when the value is of another case.
  const bool* boolValue() const { return std::get_if<bool>(&storage_); }
  const double* numberValue() const { return std::get_if<double>(&storage_); }
  const String* stringValue() const { return std::get_if<String>(&storage_); }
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
  ///
  /// From a text of 1 KB or more, the value's strings and containers are carved from a few large
  /// chunks, which return to the heap when their last part is released: a part moved out of the
  /// value keeps its chunk (about an eighth of the text, between 4 KB and 1 MB) alive, while a
  /// copy takes its own memory. A thread keeps up to 2 MB of returned chunks for its next
  /// documents.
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
  std::variant<bool, double, String, Array, Object, std::monostate> storage_{std::monostate{}};
};

inline JSONObject::iterator JSONObject::begin() { return members_.begin(); }
inline JSONObject::iterator JSONObject::end() { return members_.end(); }
inline JSONObject::const_iterator JSONObject::begin() const { return members_.begin(); }
inline JSONObject::const_iterator JSONObject::end() const { return members_.end(); }
inline JSONObject::const_iterator JSONObject::cbegin() const { return members_.cbegin(); }
inline JSONObject::const_iterator JSONObject::cend() const { return members_.cend(); }
inline std::size_t JSONObject::size() const { return members_.size(); }
inline bool JSONObject::empty() const { return members_.empty(); }
inline void JSONObject::clear() { members_.clear(); }
inline void JSONObject::reserve(std::size_t count) { members_.reserve(count); }
inline JSONObject::iterator JSONObject::erase(const_iterator position) {
  return members_.erase(position);
}
inline bool JSONObject::contains(std::string_view key) const { return find(key) != end(); }
inline std::size_t JSONObject::count(std::string_view key) const { return contains(key) ? 1 : 0; }

template <class... Arguments>
std::pair<JSONObject::iterator, bool> JSONObject::emplace(std::string key,
                                                          Arguments&&... arguments) {
  return try_emplace(std::move(key), std::forward<Arguments>(arguments)...);
}

template <class... Arguments>
std::pair<JSONObject::iterator, bool> JSONObject::try_emplace(std::string key,
                                                              Arguments&&... arguments) {
  // Members written in ascending order go to the end without a search.
  auto position = members_.empty() || text::canonicalCompare(members_.back().first, key) < 0
                      ? members_.end()
                      : lower_bound(key);
  if (position != members_.end() && text::canonicalCompare(position->first, key) == 0) {
    return {position, false};
  }
  position =
      members_.emplace(position, std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                       std::forward_as_tuple(std::forward<Arguments>(arguments)...));
  return {position, true};
}

template <class Key>
requires std::constructible_from<std::string, Key&&> JSONValue& JSONObject::appendReadMember(
    Key&& key) {
  return members_
      .emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<Key>(key)),
                    std::tuple<>())
      .second;
}

template <class Value>
std::pair<JSONObject::iterator, bool> JSONObject::insert_or_assign(std::string key, Value&& value) {
  auto [position, inserted] = try_emplace(std::move(key));
  position->second = std::forward<Value>(value);
  return {position, inserted};
}

/// "bool", "number", "string(length: N)", "array(N)", "object(N)" or "null"; never the content.
std::string description(const JSONValue& value);
std::ostream& operator<<(std::ostream& out, const JSONValue& value);

}  // namespace yorune
