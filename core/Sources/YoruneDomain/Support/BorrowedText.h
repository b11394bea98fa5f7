#pragma once

// Text that a member of an aggregate refers to where its owner keeps it. The member's type
// refuses a temporary owner itself, so the aggregate needs no constructor of its own and keeps
// its designated initialisers.

#include <compare>
#include <concepts>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "YoruneDomain/Support/Borrowing.h"

namespace yorune {

namespace detail {
// What the view below is made from, and the temporary owners it refuses; neither is the view
// itself, which copies as any value does.
template <class Text, class View>
concept BorrowableText =
    !std::same_as<std::remove_cvref_t<Text>, View> && std::convertible_to<Text, std::string_view> &&
    !TemporaryOwner<Text, std::string_view>;
template <class Text, class View>
concept OwnedTemporaryText =
    !std::same_as<std::remove_cvref_t<Text>, View> && TemporaryOwner<Text, std::string_view>;
}  // namespace detail

/// A view of UTF-8 text that lies elsewhere, made implicitly from anything that views as
/// `std::string_view`: a literal, a pointer, a view, or an owner that outlives it. A temporary
/// that holds its own text (a `std::string`, a `JSONString`), which the view would outlive, and
/// a null pointer literal are refused.
///
/// It views as `std::string_view` implicitly and makes a `std::string` only explicitly; it
/// compares with any text directly, in both orders, byte by byte, and prints as its text.
class BorrowedText {
 public:
  constexpr BorrowedText() noexcept = default;
  template <detail::BorrowableText<BorrowedText> Text>
  constexpr BorrowedText(Text&& text)  // NOLINT(google-explicit-constructor)
      : view_(std::forward<Text>(text)) {}
  template <detail::OwnedTemporaryText<BorrowedText> Text>
  BorrowedText(Text&&) = delete;
  BorrowedText(std::nullptr_t) = delete;

  constexpr std::string_view view() const noexcept { return view_; }
  constexpr operator std::string_view() const noexcept { return view_; }  // NOLINT
  explicit operator std::string() const { return std::string(view_); }
  constexpr const char* data() const noexcept { return view_.data(); }
  constexpr std::size_t size() const noexcept { return view_.size(); }
  constexpr bool empty() const noexcept { return view_.empty(); }

  friend constexpr bool operator==(BorrowedText a, BorrowedText b) noexcept {
    return a.view_ == b.view_;
  }
  template <class Text>
  requires(std::convertible_to<const Text&, std::string_view> &&
           !std::same_as<Text, BorrowedText>) friend constexpr bool
  operator==(BorrowedText a, const Text& b) noexcept {
    return a.view_ == std::string_view(b);
  }
  friend bool operator==(BorrowedText, std::nullptr_t) = delete;
  friend constexpr std::strong_ordering operator<=>(BorrowedText a, BorrowedText b) noexcept {
    return a.view_ <=> b.view_;
  }
  template <class Text>
  requires(std::convertible_to<const Text&, std::string_view> &&
           !std::same_as<Text, BorrowedText>) friend constexpr std::strong_ordering
  operator<=>(BorrowedText a, const Text& b) noexcept {
    return a.view_ <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(BorrowedText, std::nullptr_t) = delete;
  friend std::ostream& operator<<(std::ostream& out, BorrowedText text) {
    return out << text.view_;
  }

 private:
  std::string_view view_;
};

}  // namespace yorune
