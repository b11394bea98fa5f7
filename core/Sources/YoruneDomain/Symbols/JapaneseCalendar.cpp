#include "YoruneDomain/Symbols/JapaneseCalendar.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <string>
#include <vector>

#include "YoruneDomain/Support/Arithmetic.h"

namespace yorune::JapaneseCalendar {
namespace {

constexpr std::array<std::string_view, 12> monthNameTable{"睦月", "如月",   "弥生", "卯月",
                                                          "皐月", "水無月", "文月", "葉月",
                                                          "長月", "神無月", "霜月", "師走"};
constexpr std::array<std::string_view, 10> heavenlyStemTable{"甲", "乙", "丙", "丁", "戊",
                                                             "己", "庚", "辛", "壬", "癸"};
constexpr std::array<std::string_view, 12> earthlyBranchTable{"子", "丑", "寅", "卯", "辰", "巳",
                                                              "午", "未", "申", "酉", "戌", "亥"};
constexpr std::array<std::string_view, 12> seasonalGreetingTable{
    "厳寒の候", "余寒の候", "早春の候", "陽春の候", "新緑の候", "梅雨の候",
    "盛夏の候", "残暑の候", "初秋の候", "秋冷の候", "晩秋の候", "師走の候"};
constexpr std::array<Greeting, 3> greetingTable{
    {{18, "こんばんは"}, {11, "こんにちは"}, {4, "おはようございます"}}};

constexpr std::int64_t firstYear = holidayYears.lowerBound;
constexpr std::int64_t yearCount = holidayYears.upperBound - holidayYears.lowerBound + 1;

std::int64_t weekdayOf(std::int64_t dayNumber) { return modulo(dayNumber % 7 + 4, 7) + 1; }

// The k-th Monday of a month.
std::int64_t monday(std::int64_t year, std::int64_t month, std::int64_t k) {
  // w counts the 1st's weekday from Sunday = 0.
  const std::int64_t w = weekdayOf(CalendarDate::days(year, month, 1)) - 1;
  const std::int64_t first = w == 0 ? 2 : w == 1 ? 1 : 9 - w;
  return CalendarDate::days(year, month, first + 7 * (k - 1));
}

std::int64_t equinox(std::int64_t year, double base) {
  return static_cast<std::int64_t>(std::trunc(base + 0.242194 * static_cast<double>(year - 1980))) -
         (year - 1980) / 4;
}

HolidayTable buildTable(std::int64_t year) {
  HolidayTable table;
  auto add = [&](std::int64_t month, std::int64_t day, std::string_view name) {
    table[CalendarDate::days(year, month, day)] = name;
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
    result.firstDay = CalendarDate::days(holidayYears.lowerBound, 1, 1);
    result.lastDay = CalendarDate::days(holidayYears.upperBound, 12, 31);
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

std::optional<std::string_view> holiday(const CalendarDate& date) {
  if (!holidayYears.contains(date.year)) return std::nullopt;
  const HolidayTable& table = tables().years[date.year - firstYear];
  const auto found = table.find(CalendarDate::days(date.year, date.month, date.day));
  if (found == table.end()) return std::nullopt;
  return found->second;
}

bool isHoliday(std::int64_t dayNumber) {
  const Tables& all = tables();
  if (dayNumber < all.firstDay || dayNumber > all.lastDay) return false;
  return all.days.test(static_cast<std::size_t>(dayNumber - all.firstDay));
}

bool isBusinessDay(const CalendarDate& date) {
  if (date.weekday == 1 || date.weekday == 7) return false;
  return !holiday(date).has_value();
}

std::int64_t fiscalYear(const CalendarDate& date) {
  return date.month > 3 ? date.year : checkedSubtract(date.year, 1);
}

std::string_view monthName(std::int64_t month) {
  return monthNameTable[static_cast<std::size_t>(std::clamp<std::int64_t>(month, 1, 12) - 1)];
}

std::string sexagenaryYear(std::int64_t year) {
  // year - 4 is taken modulo each table size first, so no year overflows.
  const std::int64_t stem = modulo(modulo(year, 10) + 6, 10);
  const std::int64_t branch = modulo(modulo(year, 12) + 8, 12);
  std::string text(heavenlyStemTable[static_cast<std::size_t>(stem)]);
  text += earthlyBranchTable[static_cast<std::size_t>(branch)];
  return text;
}

std::string_view seasonalGreeting(std::int64_t month) {
  return seasonalGreetingTable[static_cast<std::size_t>(std::clamp<std::int64_t>(month, 1, 12) -
                                                        1)];
}

std::string_view greeting(std::int64_t hour) {
  for (const Greeting& row : greetingTable) {
    if (row.firstHour <= hour) return row.text;
  }
  return greetingTable.front().text;
}

std::span<const std::string_view> monthNames() { return monthNameTable; }
std::span<const std::string_view> heavenlyStems() { return heavenlyStemTable; }
std::span<const std::string_view> earthlyBranches() { return earthlyBranchTable; }
std::span<const std::string_view> seasonalGreetings() { return seasonalGreetingTable; }
std::span<const Greeting> greetings() { return greetingTable; }

}  // namespace yorune::JapaneseCalendar
