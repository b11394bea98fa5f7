#pragma once

// The generic JSON value: what a stored document holds where no typed record applies.

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

/// Thrown when a value cannot be written as JSON text (a NaN or infinite number, or a string or
/// key that is not valid UTF-8).
class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JSONValue;

namespace detail {

struct JSONAccess;
struct JSONDocument;

// A parsed document keeps its strings and containers in a few large chunks, released with the
// document, never block by block. A string or container records where its block lies, and
// whether anything at or below it lies in a document's chunks: such a part cannot outlive its
// document, so moving it out copies it.
inline constexpr std::uint8_t kJSONInChunks = 1;
inline constexpr std::uint8_t kJSONReachesChunks = 2;

/// Heap blocks of JSON strings and containers.
void* allocateJSONBlock(std::size_t bytes);
void releaseJSONBlock(void* block, std::size_t bytes) noexcept;

/// Hands the chunks this thread keeps for its next documents back to the heap, so that what a
/// parse then takes can be measured, or memory returned after an unusually large document.
void releaseKeptJSONChunks() noexcept;

}  // namespace detail

/// A JSON string's text: UTF-8, immutable, convertible to `std::string_view`. Texts of up to 15
/// bytes are held within; a text of a parsed document is copied when moved out of it.
class JSONString {
 public:
  JSONString() noexcept { bytes_[kFlagsByte] = kInline; }
  /// Throws `std::length_error` for texts of 4 GiB or more.
  JSONString(std::string_view text);  // NOLINT(google-explicit-constructor)
  template <class Text>
  requires(std::convertible_to<const Text&, std::string_view> && !std::same_as<Text, JSONString>)
      JSONString(const Text& text)  // NOLINT
      : JSONString(std::string_view(text)) {}
  JSONString(const JSONString& other) : JSONString(other.view()) {}
  JSONString(JSONString&& other) noexcept;
  JSONString& operator=(const JSONString& other);
  JSONString& operator=(JSONString&& other) noexcept;
  ~JSONString() { release(); }

  std::string_view view() const noexcept {
    const std::uint8_t flags = bytes_[kFlagsByte];
    if ((flags & kInline) != 0) {
      return {reinterpret_cast<const char*>(bytes_.data()), std::size_t{flags} >> kSizeShift};
    }
    const char* data;
    std::uint32_t size;
    std::memcpy(&data, bytes_.data(), sizeof data);
    std::memcpy(&size, bytes_.data() + sizeof data, sizeof size);
    return {data, size};
  }
  operator std::string_view() const noexcept { return view(); }  // NOLINT
  const char* data() const noexcept { return view().data(); }
  std::size_t size() const noexcept { return view().size(); }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }

  friend bool operator==(const JSONString& a, const JSONString& b) noexcept {
    return a.view() == b.view();
  }
  template <class Text>
  requires(std::convertible_to<const Text&, std::string_view> &&
           !std::same_as<Text, JSONString>) friend bool
  operator==(const JSONString& a, const Text& b) noexcept {
    return a.view() == std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const JSONString& a, const JSONString& b) noexcept {
    return a.view() <=> b.view();
  }
  template <class Text>
  requires(std::convertible_to<const Text&, std::string_view> &&
           !std::same_as<Text, JSONString>) friend std::strong_ordering
  operator<=>(const JSONString& a, const Text& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::ostream& operator<<(std::ostream& out, const JSONString& text) {
    return out << text.view();
  }

 private:
  friend struct detail::JSONAccess;
  friend class JSONValue;
  template <class>
  friend class JSONVector;

  // The last byte holds the flags of a text's block, and whether the text is held within (in
  // the bytes before it, its size in the flags' high bits). A text held elsewhere has its
  // address in the first 8 bytes and its size in the next 4.
  static constexpr std::size_t kFlagsByte = 15;
  static constexpr std::size_t kInlineCapacity = 15;
  static constexpr std::uint8_t kInline = 4;
  static constexpr unsigned kSizeShift = 4;

  std::uint8_t flags() const noexcept { return bytes_[kFlagsByte]; }
  // A text of `size` bytes of a document's chunks, written in one go as a document is read.
  struct InChunks {};
  JSONString(InChunks, const char* data, std::uint32_t size) noexcept {
    static_assert(std::endian::native == std::endian::little && kFlagsByte == 15);
    const std::uint64_t words[2] = {
        size == 0 ? 0 : reinterpret_cast<std::uintptr_t>(data),
        size | (std::uint64_t{size == 0 ? kInline : kChunkFlags} << 56)};
    std::memcpy(bytes_.data(), words, sizeof words);
  }
  static constexpr std::uint8_t kChunkFlags = detail::kJSONInChunks | detail::kJSONReachesChunks;
  void release() noexcept {
    if ((flags() & (kInline | detail::kJSONInChunks)) == 0) {
      const std::string_view text = view();
      detail::releaseJSONBlock(const_cast<char*>(text.data()), text.size());
    }
  }
  // Takes the text of `other`, leaving it empty, wherever its block lies.
  void steal(JSONString& other) noexcept {
    bytes_ = other.bytes_;
    other.bytes_ = {};
    other.bytes_[kFlagsByte] = kInline;
  }

  alignas(8) std::array<std::uint8_t, 16> bytes_{};
};

/// The sequence of a JSON array, and of an object's members: contiguous, with the operations of
/// `std::vector` the library uses. Its elements may lie in a parsed document's chunks; then
/// moving the whole sequence out copies it, while growing it moves the elements to the heap.
///
/// References stay valid as in `std::vector`: an insertion that grows past `capacity()` (the
/// first insertion into a parsed sequence always does) invalidates every reference, pointer
/// and iterator into the sequence; one within capacity, and an erasure, those at and after the
/// place. An inserting operation (`push_back`, `emplace_back`, `insert`, `emplace`, `assign`,
/// `resize`) may take a value that lies in the sequence itself: it is copied before anything
/// moves.
template <class T>
class JSONVector {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  JSONVector() noexcept = default;
  JSONVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  explicit JSONVector(size_type count) { resize(count); }
  JSONVector(size_type count, const T& value) { assign(count, value); }
  template <std::input_iterator Iterator>
  JSONVector(Iterator first, Iterator last) {
    assign(first, last);
  }
  JSONVector(const JSONVector& other) { assign(other.begin(), other.end()); }
  JSONVector(JSONVector&& other) noexcept;
  JSONVector& operator=(const JSONVector& other);
  JSONVector& operator=(JSONVector&& other) noexcept;
  JSONVector& operator=(std::initializer_list<T> values);
  ~JSONVector() { destroy(); }

  template <std::input_iterator Iterator>
  void assign(Iterator first, Iterator last);
  void assign(size_type count, const T& value);
  void assign(std::initializer_list<T> values) { assign(values.begin(), values.end()); }

  iterator begin() noexcept { return data_; }
  iterator end() noexcept { return data_ + size_; }
  const_iterator begin() const noexcept { return data_; }
  const_iterator end() const noexcept { return data_ + size_; }
  const_iterator cbegin() const noexcept { return data_; }
  const_iterator cend() const noexcept { return data_ + size_; }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

  size_type size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  size_type capacity() const noexcept;
  static constexpr size_type max_size() noexcept { return size_type{1} << 31; }
  void reserve(size_type count);
  void clear() noexcept;

  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  T& operator[](size_type index) noexcept { return data_[index]; }
  const T& operator[](size_type index) const noexcept { return data_[index]; }
  /// Throws `std::out_of_range` past the end.
  T& at(size_type index);
  const T& at(size_type index) const;
  T& front() noexcept { return data_[0]; }
  const T& front() const noexcept { return data_[0]; }
  T& back() noexcept { return data_[size_ - 1]; }
  const T& back() const noexcept { return data_[size_ - 1]; }

  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  template <class... Arguments>
  T& emplace_back(Arguments&&... arguments);
  void pop_back() noexcept;

  iterator insert(const_iterator position, const T& value) { return emplace(position, value); }
  iterator insert(const_iterator position, T&& value) {
    return emplace(position, std::move(value));
  }
  template <std::input_iterator Iterator>
  iterator insert(const_iterator position, Iterator first, Iterator last);
  template <class... Arguments>
  iterator emplace(const_iterator position, Arguments&&... arguments);
  iterator erase(const_iterator position) { return erase(position, position + 1); }
  iterator erase(const_iterator first, const_iterator last);

  void resize(size_type count);
  void resize(size_type count, const T& value);
  void swap(JSONVector& other) noexcept;

  friend bool operator==(const JSONVector& a, const JSONVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  friend struct detail::JSONAccess;
  friend class JSONValue;
  friend class JSONObject;

  // Moves `from` into the raw place `to`, wherever its blocks lie, leaving `from` empty but
  // alive; `relocate` also ends `from`.
  static void stealInto(T* to, T& from) noexcept;
  static void relocate(T* to, T& from) noexcept {
    stealInto(to, from);
    from.~T();
  }
  // A heap block for at least `count` elements, its capacity a power of two.
  void reallocate(size_type count);
  void destroy() noexcept;
  void steal(JSONVector& other) noexcept {
    data_ = other.data_;
    size_ = other.size_;
    capacityLog_ = other.capacityLog_;
    flags_ = other.flags_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.capacityLog_ = 0;
    other.flags_ = 0;
  }
  void append(T& stolen) {
    reserve(size_type{size_} + 1);
    stealInto(data_ + size_, stolen);
    ++size_;
  }

  T* data_ = nullptr;
  std::uint32_t size_ = 0;
  // A heap block holds 2^capacityLog_ elements; a block in chunks holds exactly size_.
  std::uint8_t capacityLog_ = 0;
  std::uint8_t flags_ = 0;
};

/// The members of a JSON object: a map from key to value whose keys compare under canonical
/// equivalence, iterated in ascending order of their NFC form. It offers the map operations the
/// library uses (find, emplace, try_emplace, insert_or_assign, erase, operator[]) over one sorted
/// array, which reads and copies far faster than a tree of nodes.
///
/// References stay valid as in the standard's flat map, not as in `std::map`: an operation that
/// inserts a member (`operator[]`, `insert`, `emplace`, `try_emplace` or `insert_or_assign` of an
/// absent key) or erases one invalidates every reference, pointer and iterator into the object,
/// and views of its keys and texts. One that finds its key present moves nothing. Each inserting
/// operation may take a key or value that lies in the object itself (another member's value, a
/// view of a key or of a text in it): the member is made before anything moves. What no
/// operation can protect is a reference taken before the call: in `o["c"] = o["a"]` the right
/// side is evaluated first, and the reference it yields dies as `o["c"]` inserts; write
/// `o.insert_or_assign("c", o.at("a"))` instead.
class JSONObject {
 public:
  using key_type = std::string;
  using mapped_type = JSONValue;
  using value_type = std::pair<JSONString, JSONValue>;
  using Members = JSONVector<value_type>;
  using iterator = Members::iterator;
  using const_iterator = Members::const_iterator;
  using size_type = std::size_t;

  JSONObject() = default;
  /// As a map built from the list: of repeated keys the first is kept.
  JSONObject(std::initializer_list<value_type> members);

  iterator begin() { return members_.begin(); }
  iterator end() { return members_.end(); }
  const_iterator begin() const { return members_.begin(); }
  const_iterator end() const { return members_.end(); }
  const_iterator cbegin() const { return members_.cbegin(); }
  const_iterator cend() const { return members_.cend(); }
  std::size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  void clear() { members_.clear(); }
  void reserve(std::size_t count) { members_.reserve(count); }

  /// The first member whose key is not before `key`.
  iterator lower_bound(std::string_view key);
  const_iterator lower_bound(std::string_view key) const;
  iterator find(std::string_view key);
  const_iterator find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != end(); }
  std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }
  /// Throws `std::out_of_range` for a missing key.
  JSONValue& at(std::string_view key);
  const JSONValue& at(std::string_view key) const;
  /// The member's value, inserted as null when missing.
  JSONValue& operator[](std::string_view key);

  /// Inserts the member unless the key is present; the iterator names the member either way.
  std::pair<iterator, bool> insert(value_type member);
  template <class... Arguments>
  std::pair<iterator, bool> emplace(std::string_view key, Arguments&&... arguments);
  template <class... Arguments>
  std::pair<iterator, bool> try_emplace(std::string_view key, Arguments&&... arguments);
  /// Inserts the member, or replaces the value of the present key (keeping its spelling).
  template <class Value>
  std::pair<iterator, bool> insert_or_assign(std::string_view key, Value&& value);

  iterator erase(const_iterator position) { return members_.erase(position); }
  std::size_t erase(std::string_view key);

  /// Appends members as they are read, in any order and with repeats; `sortReadMembers` then
  /// restores the order. Of repeated keys the last one read wins, spelling included.
  template <class Key>
  requires std::constructible_from<std::string, Key&&> JSONValue& appendReadMember(Key&& key);
  void sortReadMembers();

  /// Equal when both hold canonically equal keys with equal values.
  bool operator==(const JSONObject& other) const;

 private:
  friend struct detail::JSONAccess;
  friend class JSONValue;

  // Where `key` is, or would be inserted, and whether it is present.
  std::pair<iterator, bool> locate(std::string_view key);

  Members members_;
};

class JSONValue {
 public:
  /// The cases in declaration order; `boolean` is the case the stored form calls "bool".
  enum class Kind { boolean, number, string, array, object, null };

  /// A string's text, UTF-8; it converts to `std::string_view`.
  using String = JSONString;
  using Array = JSONVector<JSONValue>;
  /// Keys compare under canonical equivalence; iteration is in ascending order of their NFC form.
  using Object = JSONObject;

  /// `null`.
  JSONValue() noexcept {}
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

namespace detail {

struct JSONDocument {
  JSONValue root;
  // The chunks; the first also holds this record.
  void* chunks = nullptr;
  // Set once the root is reached for a change. Until then every part of it lies in the chunks,
  // and releasing the chunks releases the whole value.
  bool reachedForChange = false;
};

}  // namespace detail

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

inline JSONString::JSONString(JSONString&& other) noexcept {
  if ((other.flags() & detail::kJSONReachesChunks) != 0) {
    JSONString copy(other.view());
    steal(copy);
  } else {
    steal(other);
  }
}

inline JSONString& JSONString::operator=(const JSONString& other) {
  if (this != &other) {
    JSONString copy(other);
    release();
    steal(copy);
  }
  return *this;
}

inline JSONString& JSONString::operator=(JSONString&& other) noexcept {
  if (this != &other) {
    JSONString taken(std::move(other));
    release();
    steal(taken);
  }
  return *this;
}

// MARK: JSONVector

template <class T>
void JSONVector<T>::stealInto(T* to, T& from) noexcept {
  if constexpr (std::is_same_v<T, JSONValue>) {
    ::new (to) JSONValue();
    to->steal(from);
  } else {
    ::new (to) T();
    to->first.steal(from.first);
    to->second.steal(from.second);
  }
}

template <class T>
JSONVector<T>::JSONVector(JSONVector&& other) noexcept {
  if ((other.flags_ & detail::kJSONReachesChunks) != 0) {
    assign(other.begin(), other.end());
  } else {
    steal(other);
  }
}

template <class T>
JSONVector<T>& JSONVector<T>::operator=(const JSONVector& other) {
  if (this != &other) {
    JSONVector copy(other);
    destroy();
    steal(copy);
  }
  return *this;
}

template <class T>
JSONVector<T>& JSONVector<T>::operator=(JSONVector&& other) noexcept {
  if (this != &other) {
    JSONVector taken(std::move(other));
    destroy();
    steal(taken);
  }
  return *this;
}

template <class T>
JSONVector<T>& JSONVector<T>::operator=(std::initializer_list<T> values) {
  assign(values.begin(), values.end());
  return *this;
}

template <class T>
template <std::input_iterator Iterator>
void JSONVector<T>::assign(Iterator first, Iterator last) {
  // The source may be this vector's own elements: the new sequence is built apart.
  JSONVector built;
  if constexpr (std::forward_iterator<Iterator>) {
    built.reserve(static_cast<size_type>(std::distance(first, last)));
  }
  for (; first != last; ++first) built.emplace_back(*first);
  destroy();
  steal(built);
}

template <class T>
void JSONVector<T>::assign(size_type count, const T& value) {
  JSONVector built;
  built.reserve(count);
  for (size_type i = 0; i < count; ++i) built.emplace_back(value);
  destroy();
  steal(built);
}

template <class T>
typename JSONVector<T>::size_type JSONVector<T>::capacity() const noexcept {
  if (data_ == nullptr) return 0;
  if ((flags_ & detail::kJSONInChunks) != 0) return size_;
  return size_type{1} << capacityLog_;
}

template <class T>
void JSONVector<T>::reallocate(size_type count) {
  if (count > max_size()) throw std::length_error("JSON array is too long");
  const auto log = static_cast<std::uint8_t>(std::bit_width(std::max<size_type>(count, 4) - 1));
  T* block = static_cast<T*>(detail::allocateJSONBlock((size_type{1} << log) * sizeof(T)));
  for (std::uint32_t i = 0; i < size_; ++i) relocate(block + i, data_[i]);
  if (data_ != nullptr && (flags_ & detail::kJSONInChunks) == 0) {
    detail::releaseJSONBlock(data_, capacity() * sizeof(T));
  }
  data_ = block;
  capacityLog_ = log;
  flags_ = static_cast<std::uint8_t>(flags_ & ~detail::kJSONInChunks);
}

template <class T>
void JSONVector<T>::reserve(size_type count) {
  if (count > capacity()) reallocate(count);
}

template <class T>
void JSONVector<T>::clear() noexcept {
  for (std::uint32_t i = size_; i-- > 0;) data_[i].~T();
  size_ = 0;
}

template <class T>
void JSONVector<T>::destroy() noexcept {
  clear();
  if (data_ != nullptr && (flags_ & detail::kJSONInChunks) == 0) {
    detail::releaseJSONBlock(data_, capacity() * sizeof(T));
  }
  data_ = nullptr;
  capacityLog_ = 0;
  flags_ = 0;
}

template <class T>
T& JSONVector<T>::at(size_type index) {
  if (index >= size_) throw std::out_of_range("JSON array has no such element");
  return data_[index];
}

template <class T>
const T& JSONVector<T>::at(size_type index) const {
  if (index >= size_) throw std::out_of_range("JSON array has no such element");
  return data_[index];
}

template <class T>
template <class... Arguments>
T& JSONVector<T>::emplace_back(Arguments&&... arguments) {
  if (size_ == capacity()) {
    // The arguments may name an element: the new one is made before the old block is left.
    T made(std::forward<Arguments>(arguments)...);
    reserve(size_type{size_} + 1);
    relocate(data_ + size_, made);
  } else {
    ::new (data_ + size_) T(std::forward<Arguments>(arguments)...);
  }
  return data_[size_++];
}

template <class T>
void JSONVector<T>::pop_back() noexcept {
  data_[--size_].~T();
}

template <class T>
template <class... Arguments>
typename JSONVector<T>::iterator JSONVector<T>::emplace(const_iterator position,
                                                        Arguments&&... arguments) {
  const auto index = static_cast<size_type>(position - data_);
  T made(std::forward<Arguments>(arguments)...);
  reserve(size_type{size_} + 1);
  for (size_type i = size_; i > index; --i) relocate(data_ + i, data_[i - 1]);
  relocate(data_ + index, made);
  ++size_;
  return data_ + index;
}

template <class T>
template <std::input_iterator Iterator>
typename JSONVector<T>::iterator JSONVector<T>::insert(const_iterator position, Iterator first,
                                                       Iterator last) {
  const auto index = static_cast<size_type>(position - data_);
  JSONVector made(first, last);
  const size_type count = made.size_;
  reserve(size_type{size_} + count);
  for (size_type i = size_; i > index; --i) relocate(data_ + i - 1 + count, data_[i - 1]);
  for (size_type i = 0; i < count; ++i) relocate(data_ + index + i, made.data_[i]);
  made.size_ = 0;
  size_ += static_cast<std::uint32_t>(count);
  return data_ + index;
}

template <class T>
typename JSONVector<T>::iterator JSONVector<T>::erase(const_iterator first, const_iterator last) {
  const auto index = static_cast<size_type>(first - data_);
  const auto count = static_cast<size_type>(last - first);
  if (count == 0) return data_ + index;
  for (size_type i = index; i < index + count; ++i) data_[i].~T();
  for (size_type i = index + count; i < size_; ++i) relocate(data_ + i - count, data_[i]);
  size_ -= static_cast<std::uint32_t>(count);
  return data_ + index;
}

template <class T>
void JSONVector<T>::resize(size_type count) {
  if (count < size_) {
    erase(begin() + count, end());
    return;
  }
  reserve(count);
  while (size_ < count) emplace_back();
}

template <class T>
void JSONVector<T>::resize(size_type count, const T& value) {
  if (count < size_) {
    erase(begin() + count, end());
    return;
  }
  const T copy(value);
  reserve(count);
  while (size_ < count) emplace_back(copy);
}

template <class T>
void JSONVector<T>::swap(JSONVector& other) noexcept {
  JSONVector taken;
  taken.steal(other);
  other.steal(*this);
  steal(taken);
}

// MARK: JSONObject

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

/// "bool", "number", "string(length: N)", "array(N)", "object(N)" or "null"; never the content.
std::string description(const JSONValue& value);
std::ostream& operator<<(std::ostream& out, const JSONValue& value);

}  // namespace yorune
