#pragma once

// The one way stored records are read from a `JSONValue`: typed access to a value, members of a
// record decoded whole, enumerations by case name, and lists read whole or element by element.
// Every failure throws `DecodingError` with one of the standard messages below, so a record's
// decoder states only what it reads, never how a failure is worded.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "YoruneDomain/Support/DecodingError.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune::decoding {

/// The names of the expected types in a mismatch message.
inline constexpr std::string_view kStringType = "String";
inline constexpr std::string_view kBoolType = "Bool";
inline constexpr std::string_view kIntType = "Int";
inline constexpr std::string_view kDoubleType = "Double";
inline constexpr std::string_view kArrayType = "Array<Any>";
inline constexpr std::string_view kObjectType = "Dictionary<String, Any>";

/// "No value associated with key "k"."
std::string missingKeyMessage(std::string_view key);
/// "Expected to decode T but found <description of the value> instead."; the description shows
/// the value's kind and size, never its text.
std::string typeMismatchMessage(std::string_view expected, const JSONValue& found);
/// "Cannot initialize T from invalid String value."
std::string invalidCaseMessage(std::string_view typeName);
/// "Parsed JSON number <n> does not fit in Int."
std::string numberDoesNotFitMessage(double number);

/// Throws `DecodingError` with `message`.
[[noreturn]] void fail(std::string message);

/// The payload of a value of the expected case; throws the type-mismatch failure otherwise.
std::string string(const JSONValue& value);
bool boolean(const JSONValue& value);
/// Any number as a double.
double number(const JSONValue& value);
/// A whole number within the range of a 64-bit integer; 1.5 or 1e19 throw the does-not-fit
/// failure (the range is checked before any conversion).
std::int64_t integer(const JSONValue& value);
const JSONValue::Array& array(const JSONValue& value);
const JSONValue::Object& object(const JSONValue& value);

/// The case of `E` a string names exactly (case-sensitive); `typeName` names `E` in the failure
/// for any other text.
template <class E>
requires std::is_enum_v<E> E enumeration(const JSONValue& value, std::string_view typeName) {
  const auto parsed = parse<E>(string(value));
  if (!parsed) fail(invalidCaseMessage(typeName));
  return *parsed;
}

/// A case written as its stored name.
template <class E>
requires std::is_enum_v<E> JSONValue encodeCase(E value) {
  return JSONValue::string(std::string(name(value)));
}

/// What `decode` returns, or none when it throws `DecodingError`; other exceptions pass.
template <class Decode>
auto attempt(Decode&& decode) -> std::optional<std::decay_t<decltype(decode())>> {
  try {
    return decode();
  } catch (const DecodingError&) {
    return std::nullopt;
  }
}

/// Every element of an array decoded by `decode(element)`; the first failure is the list's.
template <class Decode>
auto list(const JSONValue& value, Decode&& decode) {
  using Element = std::decay_t<decltype(decode(std::declval<const JSONValue&>()))>;
  const JSONValue::Array& elements = array(value);
  std::vector<Element> result;
  result.reserve(elements.size());
  for (const JSONValue& element : elements) result.push_back(decode(element));
  return result;
}

/// The elements of an array that `decode(element)` reads, in order; an element that fails is
/// skipped. Only a value that is no array fails.
template <class Decode>
auto tolerantList(const JSONValue& value, Decode&& decode) {
  using Element = std::decay_t<decltype(decode(std::declval<const JSONValue&>()))>;
  const JSONValue::Array& elements = array(value);
  std::vector<Element> result;
  result.reserve(elements.size());
  for (const JSONValue& element : elements) {
    if (auto decoded = attempt([&] { return decode(element); })) {
      result.push_back(std::move(*decoded));
    }
  }
  return result;
}

/// An object read as a map of `Map`: each member's value decoded by `decode(value)` under its key;
/// the first failure is the map's. Of keys that `Map` holds as one, the first read is kept.
template <class Map, class Decode>
Map map(const JSONValue& value, Decode&& decode) {
  Map result;
  for (const auto& [key, member] : object(value)) result.emplace(key, decode(member));
  return result;
}

/// A JSON object read as a record decoded whole: required members must be present, optional
/// members may be absent or null, members not asked for are ignored. Holds a reference to the
/// value, which must outlive it: none is made of a temporary.
class Record {
 public:
  /// Throws the type-mismatch failure for a value that is no object.
  explicit Record(const JSONValue& value);
  explicit Record(const JSONValue&&) = delete;

  /// The member's value; throws the missing-key failure when it is absent. A null value is
  /// present here; the typed readers below refuse it as a mismatch.
  const JSONValue& required(std::string_view key) const;
  /// The member's value, or null for an absent member or a member whose value is null.
  const JSONValue* optional(std::string_view key) const;
  bool contains(std::string_view key) const { return object_.find(key) != object_.end(); }

  std::string string(std::string_view key) const { return decoding::string(required(key)); }
  bool boolean(std::string_view key) const { return decoding::boolean(required(key)); }
  double number(std::string_view key) const { return decoding::number(required(key)); }
  std::int64_t integer(std::string_view key) const { return decoding::integer(required(key)); }
  template <class E>
  E enumeration(std::string_view key, std::string_view typeName) const {
    return decoding::enumeration<E>(required(key), typeName);
  }
  /// `decode(value)` of a required member.
  template <class Decode>
  auto decode(std::string_view key, Decode&& decode) const {
    return decode(required(key));
  }

  std::optional<std::string> optionalString(std::string_view key) const;
  std::optional<bool> optionalBoolean(std::string_view key) const;
  std::optional<double> optionalNumber(std::string_view key) const;
  std::optional<std::int64_t> optionalInteger(std::string_view key) const;
  template <class E>
  std::optional<E> optionalEnumeration(std::string_view key, std::string_view typeName) const {
    const JSONValue* value = optional(key);
    if (value == nullptr) return std::nullopt;
    return decoding::enumeration<E>(*value, typeName);
  }
  /// `decode(value)` of an optional member; none when it is absent or null.
  template <class Decode>
  auto decodeOptional(std::string_view key, Decode&& decode) const
      -> std::optional<std::decay_t<decltype(decode(std::declval<const JSONValue&>()))>> {
    const JSONValue* value = optional(key);
    if (value == nullptr) return std::nullopt;
    return decode(*value);
  }

  /// `decode(value)` of a member read on its own, or `fallback` when the member is absent, null
  /// or fails to decode: one bad member keeps its default and the others still read.
  template <class T, class Decode>
  T tolerant(std::string_view key, T fallback, Decode&& decode) const {
    const JSONValue* value = optional(key);
    if (value == nullptr) return fallback;
    if (auto decoded = attempt([&]() -> T { return decode(*value); })) return std::move(*decoded);
    return fallback;
  }

  const JSONValue::Object& members() const { return object_; }

 private:
  const JSONValue::Object& object_;
};

/// Builds the object of an encoded record; keys are written in sorted order whatever the order
/// of `set` calls. A key set again keeps the value set last.
class ObjectBuilder {
 public:
  ObjectBuilder& set(std::string key, JSONValue value);
  ObjectBuilder& set(std::string key, std::string_view text);
  ObjectBuilder& set(std::string key, const char* text) {
    return set(std::move(key), std::string_view(text));
  }
  ObjectBuilder& set(std::string key, bool value);
  ObjectBuilder& set(std::string key, double value);
  ObjectBuilder& set(std::string key, std::int64_t value);
  ObjectBuilder& set(std::string key, int value) {
    return set(std::move(key), std::int64_t{value});
  }
  /// Sets the member only when the value is present (absent optionals are left out).
  template <class T>
  ObjectBuilder& setIfPresent(std::string key, const std::optional<T>& value) {
    if (value) set(std::move(key), *value);
    return *this;
  }
  template <class E>
  requires std::is_enum_v<E> ObjectBuilder& set(std::string key, E value) {
    return set(std::move(key), encodeCase(value));
  }

  /// The object; the builder is left empty.
  JSONValue build();

 private:
  JSONValue::Object object_;
};

/// An array of every element encoded by `encode(element)`.
template <class Range, class Encode>
JSONValue encodeList(const Range& elements, Encode&& encode) {
  JSONValue::Array array;
  array.reserve(std::size(elements));
  for (const auto& element : elements) array.push_back(encode(element));
  return JSONValue::array(std::move(array));
}

}  // namespace yorune::decoding
