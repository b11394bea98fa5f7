#pragma once

// Japanese public holidays of 2020 to 2099 by day number: the tables the calendar names holidays
// from and business-day steps skip, below both.

#include <cstdint>
#include <map>
#include <string_view>

#include "YoruneDomain/Support/ClosedRange.h"

namespace yorune::JapaneseCalendar {

/// Holiday names by day number (days since 1970-01-01), in day order.
using HolidayTable = std::map<std::int64_t, std::string_view>;

/// The years whose holidays are known.
inline constexpr ClosedRange<std::int64_t> holidayYears{2020, 2099};

/// The holidays of a year; an empty table outside `holidayYears`. Tables are built once.
const HolidayTable& holidays(std::int64_t year);

/// True on a known holiday given by day number; false outside `holidayYears`. Used by business-day
/// steps, which need no table per year.
bool isHoliday(std::int64_t dayNumber);

}  // namespace yorune::JapaneseCalendar
