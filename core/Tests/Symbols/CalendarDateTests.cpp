#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "YoruneDomain/Symbols/CalendarDate.h"
#include "YoruneDomain/Symbols/DateTimeFormat.h"

namespace yorune {
namespace {

using Unit = CalendarDate::Unit;
using Anchor = CalendarDate::Anchor;

// A normalised date: shifting by zero days recomputes the weekday.
CalendarDate date(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour = 0,
                  std::int64_t minute = 0, std::int64_t second = 0, std::int64_t offset = 32400) {
  return CalendarDate{year, month, day, 1, hour, minute, second, offset}.shifted(0, Unit::day);
}

TEST(CalendarDate, MatchesTheStandardCalendarOnEveryDayOfFourThousandYears) {
  namespace chrono = std::chrono;
  const auto first = chrono::sys_days(chrono::year(-1000) / chrono::January / 1);
  const auto last = chrono::sys_days(chrono::year(3000) / chrono::December / 31);
  for (auto day = first; day <= last; day += chrono::days(1)) {
    const chrono::year_month_day ymd(day);
    const std::int64_t y = static_cast<int>(ymd.year());
    const std::int64_t m = static_cast<unsigned>(ymd.month());
    const std::int64_t d = static_cast<unsigned>(ymd.day());
    const std::int64_t n = day.time_since_epoch().count();
    ASSERT_EQ(CalendarDate::days(y, m, d), n) << y << "-" << m << "-" << d;
    ASSERT_EQ(CalendarDate::civil(n), (CivilDay{y, m, d})) << n;
    const CalendarDate normalised = CalendarDate{y, m, d, 0, 0, 0, 0, 0}.shifted(0, Unit::day);
    ASSERT_EQ(normalised.weekday, chrono::weekday(day).c_encoding() + 1) << n;
  }
}

TEST(CalendarDate, MatchesIsoWeeksDaysOfYearAndUnixTimesOfTheFixture) {
  std::ifstream file(YORUNE_TEST_DATA_DIR "/Symbols/iso-calendar.tsv");
  ASSERT_TRUE(file);
  std::string line;
  int rows = 0;
  while (std::getline(file, line)) {
    if (line.starts_with("#")) continue;
    std::istringstream fields(line);
    std::int64_t y, m, d, h, mi, s, offset, week, dayOfYear, unixTime;
    fields >> y >> m >> d >> h >> mi >> s >> offset >> week >> dayOfYear >> unixTime;
    const CalendarDate value = date(y, m, d, h, mi, s, offset);
    SCOPED_TRACE(line);
    EXPECT_EQ(value.isoWeek(), week);
    EXPECT_EQ(value.dayOfYear(), dayOfYear);
    EXPECT_EQ(value.unixTime(), unixTime);
    EXPECT_EQ(value.inUTC().unixTime(), unixTime);
    ++rows;
  }
  EXPECT_GT(rows, 5000);
}

TEST(CalendarDate, DerivedValues) {
  EXPECT_EQ(date(2021, 1, 1).isoWeek(), 53);
  EXPECT_EQ(date(2024, 12, 30).isoWeek(), 1);
  EXPECT_EQ(date(2024, 12, 31).dayOfYear(), 366);
  EXPECT_EQ(date(2024, 12, 1).quarter(), 4);
  EXPECT_EQ(date(2024, 3, 5).isoWeekday(), 2);
  EXPECT_EQ(date(2024, 3, 3).isoWeekday(), 7);
  const CalendarDate utc = date(2024, 1, 1, 5, 30, 0, 32400).inUTC();
  EXPECT_EQ(utc, (CalendarDate{2023, 12, 31, 1, 20, 30, 0, 0}));
  EXPECT_EQ(CalendarDate::days(2020, 1, 1), 18262);
  EXPECT_EQ(CalendarDate::days(2099, 12, 31), 47481);
  EXPECT_EQ(date(2024, 1, 1).days(date(2024, 3, 1, 23)), 60);
  const std::pair<std::int64_t, std::int64_t> months[] = {
      {2, 29}, {4, 30}, {12, 31}, {13, 31}, {0, 31}};
  for (const auto& [month, days] : months) EXPECT_EQ(CalendarDate::daysInMonth(2024, month), days);
  EXPECT_EQ(CalendarDate::daysInMonth(1900, 2), 28);
  EXPECT_EQ(CalendarDate::daysInMonth(2000, 2), 29);
}

TEST(CalendarDate, WeekdayOutsideItsRangeStillMapsIntoAWeek) {
  const std::int64_t stored[] = {-13,
                                 -1,
                                 0,
                                 8,
                                 15,
                                 std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max()};
  for (const std::int64_t weekday : stored) {
    SCOPED_TRACE(weekday);
    const CalendarDate value{2024, 3, 5, weekday, 9, 7, 0, 32400};
    EXPECT_GE(value.isoWeekday(), 1);
    EXPECT_LE(value.isoWeekday(), 7);
    const std::string text = DateTimeFormat::format("ddd dddd EEEE EEE", value);
    EXPECT_FALSE(text.empty());
  }
  EXPECT_EQ(DateTimeFormat::format("ddd", CalendarDate{2024, 3, 5, 0, 0, 0, 0, 0}), "土");
  EXPECT_EQ(DateTimeFormat::format("ddd", CalendarDate{2024, 3, 5, 8, 0, 0, 0, 0}), "日");
}

TEST(CalendarDate, Shifts) {
  struct Case {
    CalendarDate from;
    std::int64_t count;
    Unit unit;
    CalendarDate expected;
  };
  const Case cases[] = {
      {date(2024, 3, 5, 0, 0), -1, Unit::minute, date(2024, 3, 4, 23, 59)},
      {date(2024, 3, 5, 23, 30), 2, Unit::hour, date(2024, 3, 6, 1, 30)},
      {date(2024, 3, 5, 9, 7, 1), -6, Unit::day, date(2024, 2, 28, 9, 7, 1)},
      {date(2024, 3, 5), 2, Unit::week, date(2024, 3, 19)},
      {date(2023, 1, 31), 1, Unit::month, date(2023, 2, 28)},
      {date(2024, 1, 31), 1, Unit::month, date(2024, 2, 29)},
      {date(2024, 1, 15), -13, Unit::month, date(2022, 12, 15)},
      {date(2024, 2, 29), 1, Unit::year, date(2025, 2, 28)},
      {date(2024, 5, 2, 10), 1, Unit::businessDay, date(2024, 5, 7, 10)},
      {date(2024, 5, 7, 10), -1, Unit::businessDay, date(2024, 5, 2, 10)},
      {date(2021, 8, 6), 1, Unit::businessDay, date(2021, 8, 10)},
      {date(2019, 12, 27), 5, Unit::businessDay, date(2020, 1, 6)},
      {date(2100, 1, 1), 10, Unit::businessDay, date(2100, 1, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " " << c.count << " " << c.unit);
    EXPECT_EQ(c.from.shifted(c.count, c.unit), c.expected);
  }
  const CalendarDate sunday{2024, 3, 3, 3, 0, 0, 0, 0};  // weekday left wrong on purpose
  EXPECT_EQ(sunday.shifted(0, Unit::businessDay), sunday);
}

TEST(CalendarDate, LongBusinessDayRunsAgreeWithSteppingOneDayAtATime) {
  // The week skipping outside the holiday years must land where single steps land.
  const CalendarDate starts[] = {date(1999, 3, 4), date(2019, 6, 1), date(2100, 2, 3),
                                 date(2101, 1, 1)};
  for (const CalendarDate& start : starts) {
    for (const std::int64_t count : {-400, -37, 37, 400}) {
      SCOPED_TRACE(::testing::Message() << start << " " << count);
      CalendarDate stepped = start;
      for (std::int64_t i = 0; i < (count < 0 ? -count : count); ++i) {
        stepped = stepped.shifted(count < 0 ? -1 : 1, Unit::businessDay);
      }
      EXPECT_EQ(start.shifted(count, Unit::businessDay), stepped);
    }
  }
}

TEST(CalendarDate, Anchors) {
  const CalendarDate sunday = date(2024, 3, 10, 8, 30);
  EXPECT_EQ(sunday.anchored(Anchor::weekday(1)), date(2024, 3, 4, 8, 30));
  EXPECT_EQ(sunday.anchored(Anchor::weekday(9)), sunday);
  EXPECT_EQ(sunday.anchored(Anchor::weekday(-3)), date(2024, 3, 4, 8, 30));
  EXPECT_EQ(date(2024, 4, 3).anchored(Anchor::dayOfMonth(31)), date(2024, 4, 30));
  EXPECT_EQ(date(2024, 4, 3).anchored(Anchor::dayOfMonth(0)), date(2024, 4, 1));
  EXPECT_EQ(date(2024, 2, 3).anchored(Anchor::endOfMonth()), date(2024, 2, 29));
  EXPECT_NE(Anchor::weekday(1), Anchor::dayOfMonth(1));
}

TEST(CalendarDate, ArithmeticBeyondSixtyFourBitsThrowsInsteadOfWrapping) {
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  const CalendarDate now = date(2024, 3, 5);
  EXPECT_THROW((void)now.shifted(max, Unit::day), std::overflow_error);
  EXPECT_THROW((void)now.shifted(max / 2, Unit::week), std::overflow_error);
  EXPECT_THROW((void)now.shifted(max, Unit::minute), std::overflow_error);
  EXPECT_THROW((void)now.shifted(min, Unit::year), std::overflow_error);
  EXPECT_THROW((void)now.shifted(min, Unit::businessDay), std::overflow_error);
  EXPECT_THROW((void)CalendarDate::days(max, 1, 1), std::overflow_error);
  EXPECT_THROW((void)CalendarDate::civil(max), std::overflow_error);
  EXPECT_THROW((void)(CalendarDate{max / 1000, 1, 1, 1, 0, 0, 0, 0}.unixTime()),
               std::overflow_error);
  EXPECT_THROW((void)(CalendarDate{2024, min, 1, 1, 0, 0, 0, 0}.quarter()), std::overflow_error);
  // Far but representable dates are computed, not refused.
  EXPECT_EQ(now.shifted(1'000'000'000'000, Unit::day).days(now), -1'000'000'000'000);
  EXPECT_GT(now.shifted(max / 8, Unit::businessDay).year, 1'000'000'000'000'000 / 1000);
}

// The Japanese calendar of ICU names the eras by number: 232 Meiji up to 236 Reiwa. Its Meiji
// starts on 1868-09-08, so the comparison starts there.
TEST(DateTimeFormat, ErasAgreeWithIcuFrom1868To2100) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> japanese(icu::Calendar::createInstance(
      icu::TimeZone::getGMT()->clone(), icu::Locale("ja_JP@calendar=japanese"), status));
  ASSERT_TRUE(U_SUCCESS(status));
  const char* names[] = {"明治", "大正", "昭和", "平成", "令和"};
  for (std::int64_t n = CalendarDate::days(1868, 9, 8); n <= CalendarDate::days(2100, 12, 31);
       ++n) {
    japanese->setTime(static_cast<UDate>(n) * 86400000.0, status);
    const int era = japanese->get(UCAL_ERA, status);
    const int year = japanese->get(UCAL_YEAR, status);
    ASSERT_TRUE(U_SUCCESS(status));
    const CivilDay civil = CalendarDate::civil(n);
    const DateTimeFormat::Era::Year ours =
        DateTimeFormat::Era::of(CalendarDate{civil.year, civil.month, civil.day, 1, 0, 0, 0, 0});
    ASSERT_EQ(ours.name, names[era - 232]) << n;
    ASSERT_EQ(ours.year, year) << n;
  }
}

}  // namespace
}  // namespace yorune
