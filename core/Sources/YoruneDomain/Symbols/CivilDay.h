#pragma once

// Civil dates and their day numbers, counted from 1970-01-01 in the proleptic Gregorian calendar:
// the arithmetic both the calendar date and the holiday tables stand on.

#include <cstdint>
#include <iosfwd>

namespace yorune {

/// The year, month and day of a civil date.
struct CivilDay {
  std::int64_t year = 1970;
  std::int64_t month = 1;
  std::int64_t day = 1;
  bool operator==(const CivilDay&) const = default;

  /// The day number (days since 1970-01-01) of a civil date; months and days outside their
  /// ranges roll into the neighbouring ones. Throws `std::overflow_error` beyond 64 bits.
  static std::int64_t dayNumber(std::int64_t year, std::int64_t month, std::int64_t day);

  /// The civil date of a day number.
  static CivilDay of(std::int64_t dayNumber);
};

/// "CivilDay(2024-3-5)".
std::ostream& operator<<(std::ostream& out, const CivilDay& day);

}  // namespace yorune
