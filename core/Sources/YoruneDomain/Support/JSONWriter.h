#pragma once

// Writing JSON text of values that lie where their owners keep them: a record writes what it
// carries through a view instead of copying it into a value of its own first.

#include <cstddef>
#include <span>
#include <string>

#include "YoruneDomain/Support/BorrowedText.h"
#include "YoruneDomain/Support/Borrowing.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

struct JSONViewMember;

/// A JSON value to be written, referring to what it holds: a `JSONValue` where it lies, or an
/// array or object whose elements are views in turn. It owns nothing: what it refers to must
/// outlive it unchanged, so none is made from a temporary.
class JSONView {
 public:
  enum class Kind { value, array, object };

  /// The value where it lies.
  static JSONView value(const JSONValue& value) { return JSONView(Kind::value, &value, 0); }
  static JSONView value(const JSONValue&&) = delete;
  /// An array of the views in turn.
  static JSONView array(std::span<const JSONView> elements) {
    return JSONView(Kind::array, elements.data(), elements.size());
  }
  template <TemporaryOwner<std::span<const JSONView>> Elements>
  static JSONView array(Elements&&) = delete;
  /// An object of the members, which must come in the order a `JSONObject` iterates its own
  /// (ascending NFC form of the keys) with no two keys canonically equal.
  static JSONView object(std::span<const JSONViewMember> members);
  template <TemporaryOwner<std::span<const JSONViewMember>> Members>
  static JSONView object(Members&&) = delete;

  Kind kind() const { return kind_; }
  /// The value of a `value` view.
  const JSONValue& value() const { return *static_cast<const JSONValue*>(items_); }
  /// The elements of an `array` view.
  std::span<const JSONView> elements() const {
    return {static_cast<const JSONView*>(items_), size_};
  }
  /// The members of an `object` view.
  inline std::span<const JSONViewMember> members() const;

 private:
  JSONView(Kind kind, const void* items, std::size_t size)
      : kind_(kind), items_(items), size_(size) {}

  Kind kind_;
  const void* items_;
  std::size_t size_;
};

/// One member of an object view: its key where it lies, and its value. A key that is a temporary
/// holding its own text is refused by the key's type, so the member is made as any aggregate is,
/// by position or by designators.
struct JSONViewMember {
  BorrowedText key;
  JSONView value;
};

inline JSONView JSONView::object(std::span<const JSONViewMember> members) {
  return JSONView(Kind::object, members.data(), members.size());
}

inline std::span<const JSONViewMember> JSONView::members() const {
  return {static_cast<const JSONViewMember*>(items_), size_};
}

/// The compact and the pretty text of a view, measured before either is written, so that a
/// writer can choose its form by size without building a text it then drops.
class JSONViewText {
 public:
  /// Measures both texts without writing either. Throws `EncodingError` where writing would: for
  /// a NaN or infinite number, or a text or key that is not valid UTF-8.
  explicit JSONViewText(JSONView view);

  /// The sizes in bytes of what `compactText` and `prettyText` give.
  std::size_t compactSize() const { return compactSize_; }
  std::size_t prettySize() const { return prettySize_; }

  /// The texts that `JSONValue::compactText` and `prettyText` give for the value the view stands
  /// for, byte for byte, each written into a string of exactly its size.
  std::string compactText() const;
  std::string prettyText() const;

 private:
  JSONView view_;
  std::size_t compactSize_ = 0;
  std::size_t prettySize_ = 0;
};

}  // namespace yorune
