/*
 * Answers calendar questions by table lookup and small arithmetic: holidays and business days, the
 * fiscal year, month and year names, and greetings. isBusinessDay builds on holiday, and the other
 * functions stand alone. Texts returned as views need no freeing or copying here; only
 * sexagenaryYear builds a string.
 */
#include "YoruneDomain/Symbols/JapaneseCalendar.h"

#include <algorithm>
#include <array>
#include <string>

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
// Latest hour first, since greeting takes the first row that has begun; in ascending order the row
// for 4 would also answer for the evening.
constexpr std::array<Greeting, 3> greetingTable{
    {{18, "こんばんは"}, {11, "こんにちは"}, {4, "おはようございます"}}};

}  // namespace

std::optional<std::string_view> holiday(const CalendarDate& date) {
  const HolidayTable& table = holidays(date.year);
  const auto found = table.find(CalendarDate::days(date.year, date.month, date.day));
  if (found == table.end()) return std::nullopt;
  return found->second;
}

bool isBusinessDay(const CalendarDate& date) {
  // 1 is Sunday and 7 Saturday. The stored weekday is taken as it is, while holiday goes by year,
  // month and day, so the fields have to agree.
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
  // Adding 8 modulo 12 equals subtracting 4, as adding 6 does modulo 10. 2024 has stem (4 + 6)
  // modulo 10 = 0, 甲, and branch (8 + 8) modulo 12 = 4, 辰.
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
    // Hour 20 stops at the row for 18 and 12 at the row for 11, while 3 passes every row and falls
    // through to the evening text.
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
