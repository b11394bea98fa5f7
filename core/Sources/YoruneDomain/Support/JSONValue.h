#pragma once

// The generic JSON value: what a stored document holds where no typed record applies. This is
// the header to include: it brings the text (JSONString.h), the sequence (JSONVector.h) and the
// object (JSONObject.h) types.

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONMemory.h"
#include "YoruneDomain/Support/JSONObject.h"
#include "YoruneDomain/Support/JSONString.h"
#include "YoruneDomain/Support/JSONVector.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

/// Thrown when a value cannot be written as JSON text (a NaN or infinite number, or a string or
/// key that is not valid UTF-8).
class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
struct JSONDocument;
}  // namespace detail

/// A JSON value: a boolean, a number, a string, an array, an object or null. A regular value:
/// a copy is deep, and equality structural.
class JSONValue {
 public:
  /// The cases in declaration order; `boolean` is the case the stored form calls "bool".
  enum class Kind { boolean, number, string, array, object, null };

  /// A string's text, UTF-8; it views as `std::string_view` and makes a `std::string` explicitly.
  using String = JSONString;
  using Array = JSONVector<JSONValue>;
  /// Keys compare under canonical equivalence; iteration is in ascending order of their NFC form.
  using Object = JSONObject;

  /// `null`.
  JSONValue() noexcept {}
  /// Copies any depth of nesting without deep recursion.
  JSONValue(const JSONValue& other);
  /// Constant time, except for a part of a parsed document (an element or member of it, at any
  /// depth), which is copied: the document's chunks stay with the document.
  JSONValue(JSONValue&& other) noexcept;
  JSONValue& operator=(const JSONValue& other);
  JSONValue& operator=(JSONValue&& other) noexcept;
  /// Takes nested containers apart one level at a time, so any depth of nesting is released
  /// without deep recursion.
  ~JSONValue() { destroy(); }

  static JSONValue boolean(bool value);
  static JSONValue number(double value);
  static JSONValue string(std::string_view value);
  static JSONValue array(Array value = {});
  static JSONValue object(Object value = {});
  static JSONValue null() { return JSONValue(); }

  Kind kind() const { return static_cast<Kind>(self().tag_); }
  bool isNull() const { return self().tag_ == kNull; }

  /// The payload of the case, or null when the value is of another case.
  const bool* boolValue() const {
    const JSONValue& value = self();
    return value.tag_ == kBoolean ? &value.payload_.boolean : nullptr;
  }
  const double* numberValue() const {
    const JSONValue& value = self();
    return value.tag_ == kNumber ? &value.payload_.number : nullptr;
  }
  const String* stringValue() const {
    const JSONValue& value = self();
    return value.tag_ == kString ? &value.payload_.string : nullptr;
  }
  const Array* arrayValue() const {
    const JSONValue& value = self();
    return value.tag_ == kArray ? &value.payload_.array : nullptr;
  }
  Array* arrayValue() {
    JSONValue& value = self();
    return value.tag_ == kArray ? &value.payload_.array : nullptr;
  }
  const Object* objectValue() const {
    const JSONValue& value = self();
    return value.tag_ == kObject ? &value.payload_.object : nullptr;
  }
  Object* objectValue() {
    JSONValue& value = self();
    return value.tag_ == kObject ? &value.payload_.object : nullptr;
  }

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
  /// The document's strings and containers lie in a few large chunks that the returned value
  /// owns: moving the value itself takes constant time, while a part moved out of it (an element
  /// or a member's value, at any depth) is copied, so it never refers to the document's memory.
  /// A thread keeps up to 2 MB of released chunks for its next documents.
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
  friend struct detail::JSONAccess;
  template <class>
  friend class JSONVector;

  // The cases of `Kind`, then a parsed document, which holds the root value and its chunks.
  enum Tag : std::uint8_t { kBoolean, kNumber, kString, kArray, kObject, kNull, kDocument };

  union Payload {
    Payload() noexcept {}
    ~Payload() {}
    bool boolean;
    double number;
    String string;
    Array array;
    Object object;
    detail::JSONDocument* document;
  };

  inline const JSONValue& self() const;
  inline JSONValue& self();
  bool reachesChunks() const noexcept;
  // Takes the payload of `other` into this null value, leaving `other` null.
  void steal(JSONValue& other) noexcept;
  void copyFrom(const JSONValue& other);
  void destroy() noexcept;

  Payload payload_;
  Tag tag_ = kNull;
};

/// "bool", "number", "string(length: N)", "array(N)", "object(N)" or "null"; never the content.
std::string description(const JSONValue& value);
std::ostream& operator<<(std::ostream& out, const JSONValue& value);

// MARK: The machinery of a document

namespace detail {

// A parsed document: its root, which lies in its chunks with every part of it.
struct JSONDocument {
  JSONValue root;
  // The chunks; the first also holds this record.
  JSONChunk* chunks = nullptr;
  // Set once the root is reached for a change. Until then every part of it lies in the chunks,
  // and releasing the chunks releases the whole value.
  bool reachedForChange = false;
};

// What the stages of the value may reach of the types' insides; each stage defines its own
// part in its own file.
struct JSONAccess {
  using Tag = JSONValue::Tag;
  using Member = JSONObject::value_type;

  // The deepest nesting either reader reads.
  static constexpr std::size_t kMaximumDepth = 512;

  // The release and the copy of a tree of any depth, without deep recursion (JSONValue.cpp).
  struct Tree;

  // The fast reader over simdjson's tape (JSONTapeReader.cpp): reads the text into `value`, a
  // fresh null; false for anything it does not read, leaving `value` to be released.
  static bool parseFast(std::string_view text, JSONValue& value);
  struct Reader;
};

}  // namespace detail

// MARK: Inline definitions, which need every type complete

inline const JSONValue& JSONValue::self() const {
  return tag_ == kDocument ? payload_.document->root : *this;
}

inline JSONValue& JSONValue::self() {
  if (tag_ != kDocument) return *this;
  payload_.document->reachedForChange = true;
  return payload_.document->root;
}

inline bool JSONValue::reachesChunks() const noexcept {
  switch (tag_) {
    case kString:
      return (payload_.string.flags() & detail::kJSONReachesChunks) != 0;
    case kArray:
      return (payload_.array.flags_ & detail::kJSONReachesChunks) != 0;
    case kObject:
      return (payload_.object.members_.flags_ & detail::kJSONReachesChunks) != 0;
    case kBoolean:
    case kNumber:
    case kNull:
    case kDocument:
      break;
  }
  return false;
}

inline void JSONValue::steal(JSONValue& other) noexcept {
  switch (other.tag_) {
    case kBoolean:
      payload_.boolean = other.payload_.boolean;
      break;
    case kNumber:
      payload_.number = other.payload_.number;
      break;
    case kString:
      ::new (&payload_.string) String();
      payload_.string.steal(other.payload_.string);
      other.payload_.string.~String();
      break;
    case kArray:
      ::new (&payload_.array) Array();
      payload_.array.steal(other.payload_.array);
      other.payload_.array.~Array();
      break;
    case kObject:
      ::new (&payload_.object) Object();
      payload_.object.members_.steal(other.payload_.object.members_);
      other.payload_.object.~Object();
      break;
    case kDocument:
      payload_.document = other.payload_.document;
      break;
    case kNull:
      break;
  }
  tag_ = other.tag_;
  other.tag_ = kNull;
}

inline JSONValue::JSONValue(const JSONValue& other) { copyFrom(other); }

inline JSONValue::JSONValue(JSONValue&& other) noexcept {
  if (other.reachesChunks()) {
    copyFrom(other);
  } else {
    steal(other);
  }
}

inline JSONValue& JSONValue::operator=(const JSONValue& other) {
  if (this != &other) {
    JSONValue copy(other);
    destroy();
    steal(copy);
  }
  return *this;
}

inline JSONValue& JSONValue::operator=(JSONValue&& other) noexcept {
  if (this != &other) {
    // `other` may lie inside this value; it is taken before this value is released.
    JSONValue taken(std::move(other));
    destroy();
    steal(taken);
  }
  return *this;
}

// MARK: JSONObject's insertions

template <class... Arguments>
std::pair<JSONObject::iterator, bool> JSONObject::emplace(std::string_view key,
                                                          Arguments&&... arguments) {
  return try_emplace(key, std::forward<Arguments>(arguments)...);
}

inline std::pair<JSONObject::iterator, bool> JSONObject::locate(std::string_view key) {
  // Members written in ascending order go to the end without a search.
  const auto position = members_.empty() || text::canonicalCompare(members_.back().first, key) < 0
                            ? members_.end()
                            : lower_bound(key);
  return {position,
          position != members_.end() && text::canonicalCompare(position->first, key) == 0};
}

template <class... Arguments>
std::pair<JSONObject::iterator, bool> JSONObject::try_emplace(std::string_view key,
                                                              Arguments&&... arguments) {
  const auto [position, present] = locate(key);
  if (present) return {position, false};
  // The member is made, from a key and value that may lie in this object, before any moves.
  return {members_.emplace(position, std::piecewise_construct, std::forward_as_tuple(key),
                           std::forward_as_tuple(std::forward<Arguments>(arguments)...)),
          true};
}

template <class Key>
requires std::constructible_from<std::string, Key&&> JSONValue& JSONObject::appendReadMember(
    Key&& key) {
  return members_
      .emplace_back(std::piecewise_construct,
                    std::forward_as_tuple(std::string_view(std::forward<Key>(key))), std::tuple<>())
      .second;
}

template <class Value>
std::pair<JSONObject::iterator, bool> JSONObject::insert_or_assign(std::string_view key,
                                                                   Value&& value) {
  const auto [position, present] = locate(key);
  if (present) {
    position->second = std::forward<Value>(value);
    return {position, false};
  }
  return {members_.emplace(position, std::piecewise_construct, std::forward_as_tuple(key),
                           std::forward_as_tuple(std::forward<Value>(value))),
          true};
}

}  // namespace yorune
