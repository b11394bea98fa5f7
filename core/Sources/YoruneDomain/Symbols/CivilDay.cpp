/*
 * Converts between civil dates and day numbers in 400-year eras of 146097 days. Years are counted
 * from March, which puts the leap day last, and 719468 moves the origin to 1970-01-01.
 */
#include "YoruneDomain/Symbols/CivilDay.h"

#include <ostream>

#include "YoruneDomain/Support/Arithmetic.h"

namespace yorune {

std::int64_t CivilDay::dayNumber(std::int64_t year, std::int64_t month, std::int64_t day) {
  const std::int64_t y = month <= 2 ? checkedSubtract(year, 1) : year;
  const auto [era, yoe] = floorDivide(y, 400);
  // March counts as month 0, so January is 10 and starts at (153 * 10 + 2) / 5 = day 306.
  const std::int64_t doy =
      checkedAdd((153 * modulo(modulo(month, 12) + 9, 12) + 2) / 5, checkedSubtract(day, 1));
  const std::int64_t doe = checkedAdd(365 * yoe + yoe / 4 - yoe / 100, doy);
  return checkedSubtract(checkedAdd(checkedMultiply(146097, era), doe), 719468);
}

CivilDay CivilDay::of(std::int64_t dayNumber) {
  const std::int64_t z = checkedAdd(dayNumber, 719468);
  const auto [era, doe] = floorDivide(z, 146097);
  // Leap days are taken out before dividing by 365; the last term keeps the era's final day,
  // 146096, in year 399 instead of 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // |400 * era| stays below |z|, so only the final step can leave 64 bits.
  const std::int64_t year = checkedAdd(yoe + 400 * era, month <= 2 ? 1 : 0);
  return {year, month, day};
}

std::ostream& operator<<(std::ostream& out, const CivilDay& day) {
  return out << "CivilDay(" << day.year << "-" << day.month << "-" << day.day << ")";
}

}  // namespace yorune
