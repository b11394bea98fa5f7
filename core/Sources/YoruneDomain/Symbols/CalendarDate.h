#pragma once

// A civil date and time of day with its UTC offset, computed on day numbers counted from
// 1970-01-01 in the proleptic Gregorian calendar; no system calendar or clock is involved.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <utility>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Symbols/CivilDay.h"

namespace yorune {

/// A date and time in some UTC offset. The fields are stored as given and never checked, so a
/// caller can build any value; every date an operation returns is normalised, with a `weekday`
/// that fits its day. Arithmetic that would leave 64 bits throws `std::overflow_error`.
struct CalendarDate {
  /// The unit of a shift.
  enum class Unit { minute, hour, day, week, month, year, businessDay };

  /// A day to move to inside the date's week or month.
  struct Anchor {
    enum class Kind { weekday, dayOfMonth, endOfMonth };
    Kind kind = Kind::endOfMonth;
    /// 1 = Monday ... 7 = Sunday for `weekday`; the day for `dayOfMonth`; 0 otherwise.
    std::int64_t value = 0;

    static constexpr Anchor weekday(std::int64_t isoWeekday) { return {Kind::weekday, isoWeekday}; }
    static constexpr Anchor dayOfMonth(std::int64_t day) { return {Kind::dayOfMonth, day}; }
    static constexpr Anchor endOfMonth() { return {Kind::endOfMonth, 0}; }
    bool operator==(const Anchor&) const = default;
  };

  std::int64_t year = 1970;
  std::int64_t month = 1;
  std::int64_t day = 1;
  /// 1 = Sunday ... 7 = Saturday.
  std::int64_t weekday = 5;
  std::int64_t hour = 0;
  std::int64_t minute = 0;
  std::int64_t second = 0;
  /// East of UTC positive (32400 in Japan).
  std::int64_t utcOffsetSeconds = 0;

  bool operator==(const CalendarDate&) const = default;

  /// 1 for January 1.
  std::int64_t dayOfYear() const;
  /// 1 = Monday ... 7 = Sunday; any stored `weekday` maps into that range.
  std::int64_t isoWeekday() const;
  /// The ISO 8601 week number: the week of the Thursday of the date's Monday-to-Sunday week
  /// (2021-01-01 is in week 53).
  std::int64_t isoWeek() const;
  /// 1 to 4 for months 1 to 12.
  std::int64_t quarter() const;
  /// Seconds since 1970-01-01 00:00 UTC.
  std::int64_t unixTime() const;
  /// The same moment at offset 0.
  CalendarDate inUTC() const;

  /// The date `count` units away, with the same offset. Minutes and hours roll over midnight;
  /// days and weeks keep the time of day; months and years keep the day where the new month has
  /// it and take its last day otherwise. Business days skip weekends and, from 2020 to 2099, the
  /// Japanese public holidays; a count of 0 gives the date back unchanged.
  CalendarDate shifted(std::int64_t count, Unit unit) const;

  /// The day of the date's Monday-to-Sunday week (weekday clamped to 1...7) or of its month
  /// (day clamped to the month), with the same time of day and offset.
  CalendarDate anchored(Anchor anchor) const;

  /// Day number of `other` minus day number of this date; times of day play no part.
  std::int64_t days(const CalendarDate& other) const;

  /// The days of a month: 30 for months 4, 6, 9 and 11, 28 or 29 for month 2, 31 for every other
  /// number, including those outside 1 to 12.
  static std::int64_t daysInMonth(std::int64_t year, std::int64_t month);

  /// The day number (days since 1970-01-01) of a civil date.
  static std::int64_t days(std::int64_t year, std::int64_t month, std::int64_t day);

  /// The civil date of a day number.
  static CivilDay civil(std::int64_t days);

 private:
  /// Quotient towards minus infinity with its non-negative remainder.
  static std::pair<std::int64_t, std::int64_t> floorDivision(std::int64_t dividend,
                                                             std::int64_t divisor);
  /// The normalised date `seconds` after the start of day number `days`; seconds outside one day
  /// roll into earlier or later days.
  static CalendarDate fromDays(std::int64_t days, std::int64_t seconds,
                               std::int64_t utcOffsetSeconds);
  std::int64_t dayNumber() const;
  std::int64_t secondsOfDay() const;
};

constexpr std::array<std::string_view, 7> caseNames(CalendarDate::Unit) {
  return {"minute", "hour", "day", "week", "month", "year", "businessDay"};
}

constexpr std::array<std::string_view, 3> caseNames(CalendarDate::Anchor::Kind) {
  return {"weekday", "dayOfMonth", "endOfMonth"};
}

/// "CalendarDate(2024-3-5 9:7:0 32400, weekday: 3)".
std::ostream& operator<<(std::ostream& out, const CalendarDate& date);
std::ostream& operator<<(std::ostream& out, CalendarDate::Unit unit);
std::ostream& operator<<(std::ostream& out, const CalendarDate::Anchor& anchor);

}  // namespace yorune
