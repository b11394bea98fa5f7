#pragma once

// The text of a JSON string and of an object's key. Include JSONValue.h, which brings it.

#include <array>
#include <bit>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "YoruneDomain/Support/JSONMemory.h"

namespace yorune {

class JSONValue;
template <class>
class JSONVector;

namespace detail {
struct JSONAccess;
}  // namespace detail

/// A JSON string's text: UTF-8, immutable. Texts of up to 15 bytes are held within; a text of a
/// parsed document is copied when moved out of it.
///
/// Each conversion runs one way only, so that with every string type the standard concepts
/// (`std::equality_comparable_with`, `std::totally_ordered_with`) and the range algorithms find
/// one common type: `std::string_view` with a view, the text itself with a `std::string` or a
/// `const char*`.
/// - It views as `std::string_view` implicitly (no copy), so it goes to a `std::string_view`
///   parameter; it is made from a view only explicitly (`JSONString(view)`), or the two would
///   convert into each other.
/// - It makes a `std::string` only explicitly (`std::string(text)`, or `keys.emplace(text)` into
///   a container of them), so a `const std::string&` never binds to a temporary copy of it. It
///   is made from a `std::string` or a `const char*` implicitly, as in an object's member
///   `{"key", value}`.
/// - It compares with any text directly, in both orders, byte by byte (canonical equivalence is
///   `text::canonicallyEqual`'s), and prints as its text. It does not convert to `const char*`
///   (its text has no NUL after it).
/// - It is neither made from nor compared with a null pointer literal, which holds no text.
class JSONString {
 public:
  JSONString() noexcept { bytes_[kFlagsByte] = kInline; }
  /// Throws `std::length_error` for texts of 4 GiB or more.
  explicit JSONString(std::string_view text) {
    if (text.size() > kInlineCapacity) {
      hold(text);
      return;
    }
    if (!text.empty()) std::memcpy(bytes_.data(), text.data(), text.size());
    bytes_[kFlagsByte] = static_cast<std::uint8_t>(kInline | text.size() << kSizeShift);
  }
  template <class Text>
  requires(std::convertible_to<const Text&, std::string_view> && !std::same_as<Text, JSONString> &&
           !std::same_as<Text, std::string_view>)
      JSONString(const Text& text)  // NOLINT(google-explicit-constructor)
      : JSONString(std::string_view(text)) {}
  JSONString(std::nullptr_t) = delete;
  JSONString(const JSONString& other) : JSONString(other.view()) {}

  // What only the JSON family makes, public so that a member (whose key is const) is made whole
  // in place: a text of a parsed document's chunks, written in one go as the document is read,
  // and a text that takes over the bytes of `from`, whose life then ends without its
  // destructor (an element moved as its bytes).
  class InChunks {
    InChunks() = default;
    friend struct detail::JSONAccess;
  };
  class Relocated {
    Relocated() = default;
    template <class>
    friend class JSONVector;
  };
  JSONString(InChunks, const char* data, std::uint32_t size) noexcept {
    static_assert(std::endian::native == std::endian::little && kFlagsByte == 15);
    // An empty text too points into the chunks: a document's texts are made without a test.
    const std::uint64_t words[2] = {reinterpret_cast<std::uintptr_t>(data),
                                    size | (std::uint64_t{kChunkFlags} << 56)};
    std::memcpy(bytes_.data(), words, sizeof words);
  }
  JSONString(Relocated, const JSONString& from) noexcept : bytes_(from.bytes_) {}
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
  explicit operator std::string() const { return std::string(view()); }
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
  friend bool operator==(const JSONString&, std::nullptr_t) = delete;
  friend std::strong_ordering operator<=>(const JSONString& a, const JSONString& b) noexcept {
    return a.view() <=> b.view();
  }
  template <class Text>
  requires(std::convertible_to<const Text&, std::string_view> &&
           !std::same_as<Text, JSONString>) friend std::strong_ordering
  operator<=>(const JSONString& a, const Text& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const JSONString&, std::nullptr_t) = delete;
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
  static constexpr std::uint8_t kChunkFlags = detail::kJSONInChunks | detail::kJSONReachesChunks;

  std::uint8_t flags() const noexcept { return bytes_[kFlagsByte]; }
  // Holds a text too long to lie within in a heap block of its own.
  void hold(std::string_view text);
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

}  // namespace yorune
