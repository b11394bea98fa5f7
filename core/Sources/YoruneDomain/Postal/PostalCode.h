#pragma once

// A typed Japanese postal code: seven digits, optionally split 3-4.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace yorune::PostalCode {

/// A postal code to look up.
struct Query {
  /// Exactly seven ASCII digits.
  std::string code;
  /// The typed text had a separator after the third digit.
  bool hasSeparator = false;
  bool operator==(const Query&) const = default;
};

/// "Query(hasSeparator: true)"; the code itself is not shown.
std::ostream& operator<<(std::ostream& out, const Query& query);

/// The query for a typed text of seven ASCII or full-width digits with at most one separator,
/// right after the third digit; none for any other text.
std::optional<Query> query(std::string_view text);

/// "-", "ー", "－", "‐", "−".
std::span<const std::string_view> separators();

}  // namespace yorune::PostalCode
