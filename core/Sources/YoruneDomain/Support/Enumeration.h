#pragma once

// Case names of the enumerations stored as text. Each enumeration declares, next to itself,
//   constexpr std::array<std::string_view, N> caseNames(E) { return {"first", "second"}; }
// with the names in declaration order (enumerators numbered from 0). `name`, `parse` and
// `allCases` find it by argument-dependent lookup.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace yorune {

/// The case names of `E`, one table for the program: a `constexpr` local inside the functions
/// below would be copied onto the stack on every call made at run time.
template <class E>
requires std::is_enum_v<E>
inline constexpr auto enumerationCaseNames = caseNames(E{});

/// The stored name of a case.
template <class E>
requires std::is_enum_v<E>
constexpr std::string_view name(E value) {
  const auto& names = enumerationCaseNames<E>;
  const auto index = static_cast<std::size_t>(value);
  return index < names.size() ? names[index] : std::string_view();
}

/// The case with exactly this name (case-sensitive); none for any other text.
template <class E>
requires std::is_enum_v<E>
constexpr std::optional<E> parse(std::string_view text) {
  const auto& names = enumerationCaseNames<E>;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) return static_cast<E>(i);
  }
  return std::nullopt;
}

/// Every case in declaration order.
template <class E>
requires std::is_enum_v<E>
constexpr auto allCases() {
  constexpr auto names = caseNames(E{});
  std::array<E, names.size()> cases{};
  for (std::size_t i = 0; i < names.size(); ++i) cases[i] = static_cast<E>(i);
  return cases;
}

}  // namespace yorune
