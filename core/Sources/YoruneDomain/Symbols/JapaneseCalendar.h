#pragma once

// Japanese public holidays of 2020 to 2099, business days, the fiscal year, traditional month
// names, the sexagenary year and greetings.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/ClosedRange.h"
#include "YoruneDomain/Symbols/CalendarDate.h"

namespace yorune::JapaneseCalendar {

/// Holiday names by day number (days since 1970-01-01), in day order.
using HolidayTable = std::map<std::int64_t, std::string_view>;

/// The years whose holidays are known.
inline constexpr ClosedRange<std::int64_t> holidayYears{2020, 2099};

/// The holidays of a year; an empty table outside `holidayYears`. Tables are built once.
const HolidayTable& holidays(std::int64_t year);

/// The name of the holiday on the date's year, month and day; none on an ordinary day or outside
/// `holidayYears`. The name views a constant table.
std::optional<std::string_view> holiday(const CalendarDate& date);

/// True on a known holiday given by day number; false outside `holidayYears`. Used by business-day
/// steps, which need no table per year.
bool isHoliday(std::int64_t dayNumber);

/// False on Saturday, Sunday (by the stored `weekday`) and holidays.
bool isBusinessDay(const CalendarDate& date);

/// The year for April to December, the year before for January to March.
std::int64_t fiscalYear(const CalendarDate& date);

/// "睦月" ... "師走"; the month is clamped to 1...12.
std::string_view monthName(std::int64_t month);

/// Heavenly stem and earthly branch of a year: 2024 is "甲辰".
std::string sexagenaryYear(std::int64_t year);

/// "厳寒の候" ... "師走の候"; the month is clamped to 1...12.
std::string_view seasonalGreeting(std::int64_t month);

/// "おはようございます" from 4, "こんにちは" from 11, "こんばんは" from 18 and before 4.
std::string_view greeting(std::int64_t hour);

/// The constant tables, for their sizes.
std::span<const std::string_view> monthNames();
std::span<const std::string_view> heavenlyStems();
std::span<const std::string_view> earthlyBranches();
std::span<const std::string_view> seasonalGreetings();
/// Rows of (first hour, text), tried in order.
struct Greeting {
  std::int64_t firstHour = 0;
  std::string_view text;
};
std::span<const Greeting> greetings();

}  // namespace yorune::JapaneseCalendar
