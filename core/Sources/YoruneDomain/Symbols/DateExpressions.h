#pragma once

// Date and time candidates for spoken readings: "きょう", "らいねん", "いま", "にちじ" and the
// like.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Symbols/CalendarDate.h"

namespace yorune::DateExpressions {

/// The candidate texts for a reading (compared under canonical equivalence) at the moment `now`;
/// an empty list for a reading that names no date or time. `day` gives the local date a number
/// of days (-2 to 2) from today and is called at most once.
std::vector<std::string> candidates(std::string_view reading, const CalendarDate& now,
                                    FunctionRef<CalendarDate(std::int64_t)> day);

/// A reading and the days or years it lies from now.
struct Offset {
  std::string_view reading;
  std::int64_t offset = 0;
};

/// The constant tables, for their sizes.
std::span<const Offset> dayOffsets();
std::span<const Offset> yearOffsets();
std::span<const std::string_view> nowReadings();
std::span<const std::string_view> dateTimeReadings();
std::span<const std::string_view> dateTimeFormats();
std::span<const std::string_view> weekdayNames();

}  // namespace yorune::DateExpressions
