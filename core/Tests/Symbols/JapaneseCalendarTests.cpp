/*
 * Checks Japanese holidays, business days, fiscal years, traditional names and greetings by date
 * or hour. Holidays are compared with a data file for whole years and then probed at single dates
 * and at the ends of the supported years. The remaining checks aim at boundaries and at values
 * outside the normal range.
 */
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Symbols/CalendarDate.h"
#include "YoruneDomain/Symbols/JapaneseCalendar.h"

namespace yorune {
namespace {

// Noon at +09:00 keeps the time of day away from midnight. The shift by zero days stands between
// the fixed 1 passed as weekday and the finished date.
CalendarDate date(std::int64_t year, std::int64_t month, std::int64_t day) {
  return CalendarDate{year, month, day, 1, 12, 0, 0, 32400}.shifted(0, CalendarDate::Unit::day);
}

TEST(JapaneseCalendar, HolidaysMatchTheListsWorkedOutByHand) {
  std::ifstream file(YORUNE_TEST_DATA_DIR "/Symbols/holidays.tsv");
  ASSERT_TRUE(file);
  std::map<std::int64_t, std::map<std::int64_t, std::string>> expected;
  std::string line;
  // Columns are fixed: year at 0, month at 5, day at 8, name from 11. A blank line or a header
  // would make stoll throw, so the file may hold neither.
  while (std::getline(file, line)) {
    const std::int64_t year = std::stoll(line.substr(0, 4));
    const std::int64_t month = std::stoll(line.substr(5, 2));
    const std::int64_t day = std::stoll(line.substr(8, 2));
    expected[year][CalendarDate::days(year, month, day)] = line.substr(11);
  }
  // The loop below visits only the years read from the file, so without this count an empty file
  // would pass.
  ASSERT_EQ(expected.size(), 5u);
  for (const auto& [year, days] : expected) {
    SCOPED_TRACE(year);
    std::map<std::int64_t, std::string> actual;
    // Keyed by day number like the expected map, so the comparison also finds holidays that are
    // missing from the file.
    for (const auto& [day, name] : JapaneseCalendar::holidays(year)) actual[day] = name;
    EXPECT_EQ(actual, days);
  }
}

TEST(JapaneseCalendar, Holidays) {
  EXPECT_TRUE(JapaneseCalendar::holidays(2019).empty());
  EXPECT_TRUE(JapaneseCalendar::holidays(2100).empty());
  EXPECT_FALSE(JapaneseCalendar::holidays(2099).empty());
  // Equal addresses show that a second call returns the same stored list and does not build
  // another.
  EXPECT_EQ(&JapaneseCalendar::holidays(2024), &JapaneseCalendar::holidays(2024));
  // August 8, 2021 is a Sunday, so the 9th is a substitute holiday. September 22, 2026 becomes one
  // because it lies between two holidays.
  const std::pair<CalendarDate, const char*> named[] = {
      {date(2021, 8, 8), "山の日"},      {date(2021, 8, 9), "振替休日"},
      {date(2026, 9, 22), "国民の休日"}, {date(2024, 3, 20), "春分の日"},
      {date(2024, 1, 8), "成人の日"},    {date(2025, 7, 21), "海の日"},
  };
  for (const auto& [day, name] : named) {
    SCOPED_TRACE(name);
    EXPECT_EQ(JapaneseCalendar::holiday(day), name);
    EXPECT_FALSE(JapaneseCalendar::isBusinessDay(day));
  }
  EXPECT_EQ(JapaneseCalendar::holiday(date(2024, 3, 21)), std::nullopt);
  EXPECT_EQ(JapaneseCalendar::holiday(date(2019, 1, 1)), std::nullopt);
  EXPECT_TRUE(JapaneseCalendar::isBusinessDay(date(2024, 3, 21)));
  EXPECT_FALSE(JapaneseCalendar::isBusinessDay(date(2024, 3, 23)));
  // A Sunday in a year without a holiday list is still no business day.
  EXPECT_FALSE(JapaneseCalendar::isBusinessDay(date(2019, 3, 24)));
}

TEST(JapaneseCalendar, NamesAndGreetings) {
  EXPECT_EQ(JapaneseCalendar::monthNames().size(), 12u);
  EXPECT_EQ(JapaneseCalendar::heavenlyStems().size(), 10u);
  EXPECT_EQ(JapaneseCalendar::earthlyBranches().size(), 12u);
  EXPECT_EQ(JapaneseCalendar::seasonalGreetings().size(), 12u);
  EXPECT_EQ(JapaneseCalendar::greetings().size(), 3u);

  EXPECT_EQ(JapaneseCalendar::fiscalYear(date(2024, 3, 31)), 2023);
  EXPECT_EQ(JapaneseCalendar::fiscalYear(date(2024, 4, 1)), 2024);
  // Months outside 1 to 12 are cut to the nearest end: 0 gives the first name and 13 the last.
  EXPECT_EQ(JapaneseCalendar::monthName(0), "睦月");
  EXPECT_EQ(JapaneseCalendar::monthName(13), "師走");
  EXPECT_EQ(JapaneseCalendar::seasonalGreeting(8), "残暑の候");
  // The cycle of 60 starts at 甲子 in 1984. For 2024 the distance is 40: 40 % 10 = 0 gives 甲 and 40
  // % 12 = 4 gives 辰. Year 4 starts a cycle as well, so year 3 ends one and -56 starts one, which
  // needs remainders that are not negative.
  const std::pair<std::int64_t, const char*> years[] = {
      {2024, "甲辰"}, {1984, "甲子"}, {2025, "乙巳"}, {3, "癸亥"}, {-56, "甲子"}};
  for (const auto& [year, name] : years) EXPECT_EQ(JapaneseCalendar::sexagenaryYear(year), name);
  // Hours 3 and 4 lie on both sides of the start of morning. A negative hour gets the night
  // greeting.
  const std::pair<std::int64_t, const char*> hours[] = {{3, "こんばんは"},
                                                        {4, "おはようございます"},
                                                        {11, "こんにちは"},
                                                        {18, "こんばんは"},
                                                        {-5, "こんばんは"}};
  for (const auto& [hour, text] : hours) EXPECT_EQ(JapaneseCalendar::greeting(hour), text);
}

}  // namespace
}  // namespace yorune
