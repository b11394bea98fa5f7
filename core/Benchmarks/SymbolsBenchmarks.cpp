/*
 * Times calendar shifts, date formatting, holiday lookup and the calculator. Each of these has a
 * time budget, set after its loop, except for the three baselines, which do comparable work by a
 * simpler route and are there to be read beside it. Inputs are fixed, so results can be compared
 * between runs.
 */
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Symbols/Calculator.h"
#include "YoruneDomain/Symbols/CalendarDate.h"
#include "YoruneDomain/Symbols/DateTimeFormat.h"
#include "YoruneDomain/Symbols/JapaneseCalendar.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::CalendarDate;

const CalendarDate newYear =
    CalendarDate{2024, 1, 1, 1, 9, 0, 0, 32400}.shifted(0, CalendarDate::Unit::day);

void BusinessDays36500(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(newYear.shifted(36500, CalendarDate::Unit::businessDay));
  }
  yorune::bench::budgetNanoseconds(state, 1e6);
}
BENCHMARK(BusinessDays36500)->Unit(benchmark::kMicrosecond);

// Baseline: the same span in plain days.
void CalendarDays36500(benchmark::State& state) {
  // At five working days a week, 36,500 of them span 7,300 weeks or 51,100 days, so 51,000 is
  // close to the same distance but not equal to it.
  for (auto _ : state) benchmark::DoNotOptimize(newYear.shifted(51000, CalendarDate::Unit::day));
}
BENCHMARK(CalendarDays36500)->Unit(benchmark::kMicrosecond);

void FormatDateTime(benchmark::State& state) {
  const CalendarDate date =
      CalendarDate{2024, 3, 5, 3, 9, 7, 3, 32400}.shifted(0, CalendarDate::Unit::day);
  for (auto _ : state) {
    benchmark::DoNotOptimize(yorune::DateTimeFormat::format("YYYY/MM/DD (ddd) hh:mm:ss", date));
  }
  yorune::bench::budgetNanoseconds(state, 2000);
}
BENCHMARK(FormatDateTime);

// Baseline: the same text through snprintf.
void FormatDateTimeWithPrintf(benchmark::State& state) {
  const CalendarDate date = CalendarDate{2024, 3, 5, 3, 9, 7, 3, 32400};
  for (auto _ : state) {
    char buffer[64];
    // The result, 2024/03/05 (火) 09:07:03, takes 25 bytes and the terminator. The weekday is a
    // literal, so this baseline spends nothing on finding it. The casts make the arguments match
    // %lld whatever integer type the fields have.
    std::snprintf(buffer, sizeof buffer, "%04lld/%02lld/%02lld (%s) %02lld:%02lld:%02lld",
                  static_cast<long long>(date.year), static_cast<long long>(date.month),
                  static_cast<long long>(date.day), "火", static_cast<long long>(date.hour),
                  static_cast<long long>(date.minute), static_cast<long long>(date.second));
    benchmark::DoNotOptimize(std::string(buffer));
  }
}
BENCHMARK(FormatDateTimeWithPrintf);

void HolidayOn(benchmark::State& state) {
  CalendarDate date = CalendarDate{2024, 5, 3, 6, 0, 0, 0, 32400};
  std::int64_t day = 0;
  for (auto _ : state) {
    // The mask cycles through 1 to 16 May, a stretch with both holidays and ordinary days, so the
    // loop does not repeat a single answer. Only the day changes; the other fields keep their
    // values.
    date.day = 1 + (day++ & 15);
    benchmark::DoNotOptimize(yorune::JapaneseCalendar::holiday(date));
  }
  yorune::bench::budgetNanoseconds(state, 100);
}
BENCHMARK(HolidayOn);

// 40 characters, two levels of parentheses.
const std::string wideReading =
    "（（１２＋３４）×５６－７８）÷（９＋１０）＋１２３４×２－５６７８＋１２３４＝";

void CalculatorReading(benchmark::State& state) {
  // The input keeps its full-width characters and closing equals sign, so both are handled inside
  // the timed call.
  for (auto _ : state) benchmark::DoNotOptimize(yorune::Calculator::evaluate(wideReading));
  yorune::bench::budgetNanoseconds(state, 3000);
}
BENCHMARK(CalculatorReading);

// Baseline: the same expression already in ASCII, parsed without normalising.
void CalculatorExpression(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        yorune::Calculator::evaluateExpression("((12+34)*56-78)/(9+10)+1234*2-5678+1234"));
  }
}
BENCHMARK(CalculatorExpression);

}  // namespace
