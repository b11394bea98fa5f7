/*
 * Works out the Japanese holidays for the years in `holidayYears` by rule and answers by year or
 * by day number. The first query that needs them builds the tables of all 80 years in one static,
 * which later calls just read. A year's table gets its named days first, then the days derived
 * from them, and its keys are copied into a bitset so that a day test needs no map search.
 */
#include "YoruneDomain/Symbols/PublicHolidays.h"

#include <array>
#include <bitset>
#include <cmath>
#include <vector>

#include "YoruneDomain/Support/Arithmetic.h"
#include "YoruneDomain/Symbols/CivilDay.h"

namespace yorune::JapaneseCalendar {
namespace {

constexpr std::int64_t firstYear = holidayYears.lowerBound;
constexpr std::int64_t yearCount = holidayYears.upperBound - holidayYears.lowerBound + 1;

// Sunday is 1 and Saturday 7: day 0, 1970-01-01, gives 4 + 1 = 5, a Thursday.
std::int64_t weekdayOf(std::int64_t dayNumber) { return modulo(dayNumber % 7 + 4, 7) + 1; }

// The k-th Monday of a month.
std::int64_t monday(std::int64_t year, std::int64_t month, std::int64_t k) {
  // w counts the 1st's weekday from Sunday = 0.
  const std::int64_t w = weekdayOf(CivilDay::dayNumber(year, month, 1)) - 1;
  // A month starting on a Tuesday has w = 2, so its first Monday is 9 - 2 = 7. Sunday and Monday
  // have their own cases because 9 - w would give 9 and 8, a week late.
  const std::int64_t first = w == 0 ? 2 : w == 1 ? 1 : 9 - w;
  return CivilDay::dayNumber(year, month, first + 7 * (k - 1));
}

// For March 2024, 20.8431 + 44 * 0.242194 is about 31.4996, cut to 31, and less the 44 / 4 = 11
// leap days that gives the 20th.
std::int64_t equinox(std::int64_t year, double base) {
  return static_cast<std::int64_t>(std::trunc(base + 0.242194 * static_cast<double>(year - 1980))) -
         (year - 1980) / 4;
}

HolidayTable buildTable(std::int64_t year) {
  HolidayTable table;
  auto add = [&](std::int64_t month, std::int64_t day, std::string_view name) {
    table[CivilDay::dayNumber(year, month, day)] = name;
  };
  add(1, 1, "元日");
  table[monday(year, 1, 2)] = "成人の日";
  add(2, 11, "建国記念の日");
  add(2, 23, "天皇誕生日");
  add(3, equinox(year, 20.8431), "春分の日");
  add(4, 29, "昭和の日");
  add(5, 3, "憲法記念日");
  add(5, 4, "みどりの日");
  add(5, 5, "こどもの日");
  if (year == 2021) {
    add(7, 22, "海の日");
    add(7, 23, "スポーツの日");
    add(8, 8, "山の日");
  } else if (year == 2020) {
    add(7, 23, "海の日");
    add(7, 24, "スポーツの日");
    add(8, 10, "山の日");
  } else {
    table[monday(year, 7, 3)] = "海の日";
    add(8, 11, "山の日");
    table[monday(year, 10, 2)] = "スポーツの日";
  }
  table[monday(year, 9, 3)] = "敬老の日";
  add(9, equinox(year, 23.2488), "秋分の日");
  add(11, 3, "文化の日");
  add(11, 23, "勤労感謝の日");

  // A copy of the named days, so that days added below are not examined in turn.
  std::vector<std::int64_t> listed;
  listed.reserve(table.size());
  for (const auto& entry : table) listed.push_back(entry.first);
  // A day between two holidays becomes one itself.
  for (const std::int64_t d : listed) {
    if (table.contains(d + 2) && !table.contains(d + 1)) table[d + 1] = "国民の休日";
  }
  // A holiday on a Sunday passes to the next day that is not already a holiday.
  for (const std::int64_t d : listed) {
    if (weekdayOf(d) != 1) continue;
    // In 2026, 3 May is a Sunday and 4 and 5 May are holidays, so the substitute lands on 6 May.
    std::int64_t next = d + 1;
    while (table.contains(next)) ++next;
    table[next] = "振替休日";
  }
  return table;
}

struct Tables {
  std::array<HolidayTable, yearCount> years;
  // Bit i is set when day firstDay + i is a holiday.
  std::bitset<366 * yearCount> days;
  std::int64_t firstDay = 0;
  std::int64_t lastDay = 0;
};

const Tables& tables() {
  static const Tables built = [] {
    Tables result;
    result.firstDay = CivilDay::dayNumber(holidayYears.lowerBound, 1, 1);
    result.lastDay = CivilDay::dayNumber(holidayYears.upperBound, 12, 31);
    for (std::int64_t i = 0; i < yearCount; ++i) {
      result.years[i] = buildTable(firstYear + i);
      for (const auto& entry : result.years[i]) {
        result.days.set(static_cast<std::size_t>(entry.first - result.firstDay));
      }
    }
    return result;
  }();
  return built;
}

}  // namespace

const HolidayTable& holidays(std::int64_t year) {
  static const HolidayTable empty;
  if (!holidayYears.contains(year)) return empty;
  return tables().years[year - firstYear];
}

bool isHoliday(std::int64_t dayNumber) {
  const Tables& all = tables();
  // Checked before the subtraction is used as an index: a negative difference would wrap to a huge
  // one, and `test` throws past the end.
  if (dayNumber < all.firstDay || dayNumber > all.lastDay) return false;
  return all.days.test(static_cast<std::size_t>(dayNumber - all.firstDay));
}

}  // namespace yorune::JapaneseCalendar
