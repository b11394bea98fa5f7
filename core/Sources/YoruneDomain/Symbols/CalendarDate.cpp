/*
 * Does calendar arithmetic by turning a date into a day number and seconds of the day, changing
 * those, and rebuilding the fields through fromDays. That function carries surplus or negative
 * seconds into the day and derives the weekday afresh. Sums and products of caller-supplied values
 * go through checked helpers, because the stored fields may hold anything. Week-based results read
 * the stored weekday, so it has to agree with the date for them to be right.
 */
#include "YoruneDomain/Symbols/CalendarDate.h"

#include <algorithm>
#include <ostream>

#include "YoruneDomain/Support/Arithmetic.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Symbols/PublicHolidays.h"

namespace yorune {
namespace {

constexpr std::int64_t secondsPerDay = 86400;

// Day numbers of 2020-01-01 and 2099-12-31, the first and last day the holiday tables cover.
constexpr std::int64_t firstHolidayDay = 18262;
constexpr std::int64_t lastHolidayDay = 47481;

// Day 0 was a Thursday and gives 4; day 2, a Saturday, gives 6.
bool isWeekend(std::int64_t dayNumber) {
  // (n + 4) mod 7 is 0 on a Sunday and 6 on a Saturday; reducing n first keeps n + 4 in range.
  const std::int64_t index = modulo(dayNumber % 7 + 4, 7);
  return index == 0 || index == 6;
}

}  // namespace

std::pair<std::int64_t, std::int64_t> CalendarDate::floorDivision(std::int64_t dividend,
                                                                  std::int64_t divisor) {
  const FloorQuotient result = floorDivide(dividend, divisor);
  return {result.quotient, result.remainder};
}

std::int64_t CalendarDate::days(std::int64_t year, std::int64_t month, std::int64_t day) {
  return CivilDay::dayNumber(year, month, day);
}

CivilDay CalendarDate::civil(std::int64_t days) { return CivilDay::of(days); }

// Day 0 with -3600 seconds divides into q = -1 and r = 82800, which is 1969-12-31 23:00, a
// Wednesday (weekday 4). The offset is stored as given and doesn't move the time.
CalendarDate CalendarDate::fromDays(std::int64_t days, std::int64_t seconds,
                                    std::int64_t utcOffsetSeconds) {
  const auto [q, r] = floorDivision(seconds, secondsPerDay);
  const std::int64_t dayNumber = checkedAdd(days, q);
  const CivilDay civilDay = civil(dayNumber);
  return {.year = civilDay.year,
          .month = civilDay.month,
          .day = civilDay.day,
          .weekday = modulo(dayNumber % 7 + 4, 7) + 1,
          .hour = r / 3600,
          .minute = (r % 3600) / 60,
          .second = r % 60,
          .utcOffsetSeconds = utcOffsetSeconds};
}

std::int64_t CalendarDate::dayNumber() const { return days(year, month, day); }

// Fields outside their usual ranges are accepted: hour 25 gives 90000 seconds, which fromDays
// later turns into one day and one hour.
std::int64_t CalendarDate::secondsOfDay() const {
  return checkedAdd(checkedAdd(checkedMultiply(3600, hour), checkedMultiply(60, minute)), second);
}

std::int64_t CalendarDate::daysInMonth(std::int64_t year, std::int64_t month) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2: {
      // Century years need to divide by 400: 1900 has 28 days in February, 2000 has 29.
      const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      return leap ? 29 : 28;
    }
    default:
      return 31;
  }
}

// 2024-03-01 lies 60 days after January 1, so it is day 61.
std::int64_t CalendarDate::dayOfYear() const {
  return checkedAdd(checkedSubtract(dayNumber(), days(year, 1, 1)), 1);
}

// Sunday, stored as 1, gives 6 + 1 = 7; Monday, stored as 2, gives 0 + 1 = 1. Reducing first keeps
// the addition in range for any stored value.
std::int64_t CalendarDate::isoWeekday() const { return modulo(weekday % 7 + 5, 7) + 1; }

// The week belongs to the year that holds its Thursday. For Friday 2021-01-01 that is 2020-12-31,
// 365 days after 2020-01-01, and 365 / 7 + 1 is 53.
std::int64_t CalendarDate::isoWeek() const {
  const std::int64_t thursday = checkedAdd(checkedSubtract(dayNumber(), isoWeekday()), 4);
  const std::int64_t weekYear = civil(thursday).year;
  return (thursday - days(weekYear, 1, 1)) / 7 + 1;
}

std::int64_t CalendarDate::quarter() const { return checkedSubtract(month, 1) / 3 + 1; }

// The offset is subtracted because the fields hold local time: 1970-01-01 09:00 at 32400 gives 0.
std::int64_t CalendarDate::unixTime() const {
  return checkedSubtract(checkedAdd(checkedMultiply(secondsPerDay, dayNumber()), secondsOfDay()),
                         utcOffsetSeconds);
}

// The difference may be negative, which fromDays resolves into the day before: 2024-01-01 08:00 at
// 32400 becomes 2023-12-31 23:00.
CalendarDate CalendarDate::inUTC() const {
  return fromDays(dayNumber(), checkedSubtract(secondsOfDay(), utcOffsetSeconds), 0);
}

CalendarDate CalendarDate::shifted(std::int64_t count, Unit unit) const {
  switch (unit) {
    case Unit::minute:
    case Unit::hour: {
      const std::int64_t step = unit == Unit::minute ? 60 : 3600;
      return fromDays(dayNumber(), checkedAdd(secondsOfDay(), checkedMultiply(step, count)),
                      utcOffsetSeconds);
    }
    case Unit::day:
    case Unit::week: {
      const std::int64_t step = unit == Unit::day ? 1 : 7;
      return fromDays(checkedAdd(dayNumber(), checkedMultiply(step, count)), secondsOfDay(),
                      utcOffsetSeconds);
    }
    case Unit::month:
    case Unit::year: {
      const std::int64_t months = unit == Unit::month ? count : checkedMultiply(count, 12);
      // Months are counted from year 0 with January as 0, so floor division crosses years in both
      // directions. 2024-01-31 plus one month is 24289, which splits into 2024 and index 1, and
      // the day is cut from 31 to 29.
      const std::int64_t m =
          checkedAdd(checkedAdd(checkedMultiply(12, year), checkedSubtract(month, 1)), months);
      const auto [newYear, monthIndex] = floorDivision(m, 12);
      const std::int64_t newMonth = monthIndex + 1;
      const std::int64_t newDay = std::min(day, daysInMonth(newYear, newMonth));
      return fromDays(days(newYear, newMonth, newDay), secondsOfDay(), utcOffsetSeconds);
    }
    case Unit::businessDay: {
      if (count == 0) return *this;
      const std::int64_t direction = count > 0 ? 1 : -1;
      // |INT64_MIN| does not fit; so many business days lie beyond any representable date.
      if (count == INT64_MIN) throw std::overflow_error("integer overflow");
      std::int64_t remaining = count > 0 ? count : -count;
      std::int64_t current = dayNumber();
      while (remaining > 0) {
        // Outside the holiday years every run of seven days holds exactly five business days,
        // so whole weeks are skipped at once while the run stays clear of the holiday years.
        if (remaining > 5) {
          // One business day is held back so that single steps finish the count; a jump may land
          // on a weekend. With 12 remaining, 2 weeks are skipped and 2 days are stepped.
          std::int64_t weeks = (remaining - 1) / 5;
          if (direction > 0 && current < firstHolidayDay) {
            // Caps the jump so that it ends before the first table day; the quotient may be 0, and
            // then a single step follows.
            weeks = std::min(weeks, (firstHolidayDay - 1 - current) / 7);
          } else if (direction < 0 && current > lastHolidayDay) {
            weeks = std::min(weeks, (current - lastHolidayDay - 1) / 7);
          } else if (current >= firstHolidayDay && current <= lastHolidayDay) {
            // Inside the holiday years each day is tested, which bounds the stepping there to the
            // 29220 days of the tables.
            weeks = 0;
          }
          if (weeks > 0) {
            current = checkedAdd(current, checkedMultiply(direction * 7, weeks));
            remaining -= 5 * weeks;
            continue;
          }
        }
        // Steps before testing, so the starting day itself never counts.
        current = checkedAdd(current, direction);
        if (!isWeekend(current) && !JapaneseCalendar::isHoliday(current)) --remaining;
      }
      return fromDays(current, secondsOfDay(), utcOffsetSeconds);
    }
  }
  return *this;
}

CalendarDate CalendarDate::anchored(Anchor anchor) const {
  switch (anchor.kind) {
    case Anchor::Kind::weekday: {
      const std::int64_t k = std::clamp<std::int64_t>(anchor.value, 1, 7);
      // Goes back to Monday, then forward: from Wednesday 2024-03-06, weekday 5 is 2 days back and
      // 4 forward, 2024-03-08.
      return fromDays(checkedAdd(checkedSubtract(dayNumber(), isoWeekday() - 1), k - 1),
                      secondsOfDay(), utcOffsetSeconds);
    }
    case Anchor::Kind::dayOfMonth: {
      // Day 31 in April becomes 30.
      const std::int64_t k = std::clamp<std::int64_t>(anchor.value, 1, daysInMonth(year, month));
      return fromDays(days(year, month, k), secondsOfDay(), utcOffsetSeconds);
    }
    case Anchor::Kind::endOfMonth:
      return fromDays(days(year, month, daysInMonth(year, month)), secondsOfDay(),
                      utcOffsetSeconds);
  }
  return *this;
}

// Each date counts in its own offset: 23:59 to 00:01 the next day is 1.
std::int64_t CalendarDate::days(const CalendarDate& other) const {
  return checkedSubtract(other.dayNumber(), dayNumber());
}

std::ostream& operator<<(std::ostream& out, const CalendarDate& date) {
  return out << "CalendarDate(" << date.year << "-" << date.month << "-" << date.day << " "
             << date.hour << ":" << date.minute << ":" << date.second << " "
             << date.utcOffsetSeconds << ", weekday: " << date.weekday << ")";
}

std::ostream& operator<<(std::ostream& out, CalendarDate::Unit unit) { return out << name(unit); }

std::ostream& operator<<(std::ostream& out, const CalendarDate::Anchor& anchor) {
  out << name(anchor.kind);
  if (anchor.kind != CalendarDate::Anchor::Kind::endOfMonth) out << "(" << anchor.value << ")";
  return out;
}

}  // namespace yorune
