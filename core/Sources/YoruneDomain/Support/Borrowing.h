#pragma once

// What a type that refers to another value without owning it refuses to be made from, so that a
// view of a temporary does not compile: its constructors and factories take a deleted overload
// constrained by `TemporaryOwner`.

#include <concepts>
#include <ranges>
#include <type_traits>

namespace yorune {

/// A forwarding reference's `Argument` that converts to `View` and is a temporary holding what
/// it carries itself (a `std::string`, a `std::vector`, a `JSONString`), which a view made from
/// it would outlive. An lvalue, a pointer or literal, and a temporary view (`std::string_view`,
/// `std::span`, which borrow what they refer to) are none.
template <class Argument, class View>
concept TemporaryOwner =
    std::is_class_v<std::remove_reference_t<Argument>> && !std::is_lvalue_reference_v<Argument> &&
    !std::ranges::borrowed_range<Argument> && std::convertible_to<Argument, View>;

}  // namespace yorune
