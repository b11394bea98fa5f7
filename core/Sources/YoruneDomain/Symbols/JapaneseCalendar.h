#pragma once

// The names of Japanese public holidays of 2020 to 2099 (the tables are in PublicHolidays.h),
// business days, the fiscal year, traditional month names, the sexagenary year and greetings.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/ClosedRange.h"
#include "YoruneDomain/Symbols/CalendarDate.h"
#include "YoruneDomain/Symbols/PublicHolidays.h"

namespace yorune::JapaneseCalendar {

/// The name of the holiday on the date's year, month and day; none on an ordinary day or outside
/// `holidayYears`. The name views a constant table.
std::optional<std::string_view> holiday(const CalendarDate& date);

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
