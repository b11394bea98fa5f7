#pragma once

// Dates written through patterns of letter tokens: Gregorian numbers, English and Japanese names,
// Japanese eras, the fiscal year, the traditional month name and the sexagenary year.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "YoruneDomain/Symbols/CalendarDate.h"

namespace yorune::DateTimeFormat {

/// The pattern written out for `date`. Text between single quotes is copied without its quotes
/// (an unclosed quote copies the rest); elsewhere the longest token that begins at a position is
/// replaced by its value (matched exactly, with case) and any other character is copied.
std::string format(std::string_view pattern, const CalendarDate& date);

/// A Japanese era and its first day.
struct Era {
  std::string_view name;
  CivilDay start;

  /// An era name with the year counted in it.
  struct Year {
    std::string name;
    std::int64_t year = 0;
    bool operator==(const Year&) const = default;
  };

  /// The newest era that has begun by the date's (year, month, day), with the date's year in it;
  /// before 1868-01-25 an empty name and the Gregorian year.
  static Year of(const CalendarDate& date);

  /// The eras, newest first.
  static std::span<const Era> eras();
};

/// "Era::Year(令和, 6)": era names are the calendar's, not the user's.
std::ostream& operator<<(std::ostream& out, const Era::Year& year);

/// The tokens, longest first, for their count.
std::span<const std::string_view> tokens();

/// The constant tables, for their sizes.
std::span<const std::string_view> englishMonths();
std::span<const std::string_view> weekdays();
std::span<const std::string_view> englishWeekdays();

}  // namespace yorune::DateTimeFormat
