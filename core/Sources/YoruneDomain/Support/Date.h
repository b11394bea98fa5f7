#pragma once

// An instant, as the caller hands it in: the library reads no clock.

#include <compare>
#include <ostream>
#include <string>

#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

/// Seconds since 1970-01-01 00:00 UTC; dates compare by their instant only.
struct Date {
  double timeIntervalSince1970 = 0;

  /// The first instant of year 1 (-62135769600 seconds since 1970), earlier than any real date.
  static constexpr Date distantPast() { return Date{-62135769600.0}; }

  auto operator<=>(const Date&) const = default;
  bool operator==(const Date&) const = default;

  /// Stored as its seconds since 1970, a plain number.
  JSONValue encode() const { return JSONValue::number(timeIntervalSince1970); }
  /// Throws `DecodingError` for a value that is no number.
  static Date decode(const JSONValue& value);
};

/// A date the caller must give: an options aggregate holding one does not compile when the
/// date is left out, so a time that decides what is kept never falls back to 1970.
struct RequiredDate {
  RequiredDate() = delete;
  RequiredDate(Date date) : value(date) {}  // NOLINT(google-explicit-constructor)
  operator Date() const { return value; }   // NOLINT(google-explicit-constructor)

  Date value;
};

/// "Date(<seconds since 1970>)".
std::string description(const Date& date);
std::ostream& operator<<(std::ostream& out, const Date& date);

}  // namespace yorune
