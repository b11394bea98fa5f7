#include <string>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Dictionary/TemplateReference.h"
#include "YoruneDomain/Dictionary/TextFilter.h"
#include "YoruneDomain/Dictionary/TextTemplate.h"
#include "YoruneDomain/Input/ConversionMacro.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/CalendarDate.h"

#include "BenchmarkSupport.h"

namespace {

// About 1 KB of Japanese text with digit runs of 1 to 8 digits.
std::string textWithNumbers() {
  std::string text;
  int n = 7;
  while (text.size() < 1024) {
    text += "合計";
    text += std::to_string(n);
    text += "円、";
    n = n * 37 % 99999991;
  }
  return text;
}

const std::string sample = textWithNumbers();

void FilterComma(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(yorune::apply(yorune::TextFilter::comma, sample));
  yorune::bench::budgetNanoseconds(state, 20000);
}
BENCHMARK(FilterComma);

void FilterKansuji(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(yorune::apply(yorune::TextFilter::kansuji, sample));
  }
  yorune::bench::budgetNanoseconds(state, 20000);
}
BENCHMARK(FilterKansuji);

// Baseline: walking the same text's characters.
void WalkCharacters(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t count = 0;
    for (const std::string_view c : yorune::text::Characters(sample)) count += c.size();
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(WalkCharacters);

using yorune::CalendarDate;

const CalendarDate newYear =
    CalendarDate{2024, 1, 1, 1, 9, 0, 0, 32400}.shifted(0, CalendarDate::Unit::day);

void MacroResults(benchmark::State& state) {
  std::vector<yorune::ConversionMacro> macros = yorune::DefaultSettings::conversionMacros();
  for (yorune::ConversionMacro& macro : macros) macro.isEnabled = true;
  yorune::TextTemplate::Values values;
  values.now = newYear;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        yorune::ConversionMacros::results("東京", "とうきょう", macros, values, true));
  }
  yorune::bench::budgetNanoseconds(state, 50000);
}
BENCHMARK(MacroResults)->Unit(benchmark::kMicrosecond);

void TemplateBusinessDays(benchmark::State& state) {
  yorune::TextTemplate::Values values;
  values.now = newYear;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yorune::TextTemplate::expand("{date+36500b}", values));
  }
}
BENCHMARK(TemplateBusinessDays)->Unit(benchmark::kMicrosecond);

// The template's business-day step costs at most 1.2 times the calendar's own step.
void TemplateBusinessDaysOverCalendar(benchmark::State& state) {
  yorune::TextTemplate::Values values;
  values.now = newYear;
  yorune::bench::interleaved(
      state,
      [&] { benchmark::DoNotOptimize(newYear.shifted(36500, CalendarDate::Unit::businessDay)); },
      [&] { benchmark::DoNotOptimize(yorune::TextTemplate::expand("{date+36500b}", values)); },
      1.2);
}
BENCHMARK(TemplateBusinessDaysOverCalendar)->Unit(benchmark::kMicrosecond);

// Templates of placeholders, escaped and unclosed braces and ill-formed bytes, at 4 KB and 32 KB:
// each operation reads the template once, so eight times the text costs at most nine times as
// much (the larger one allocates more). The index picks tokens, expand, problems, names and the
// editor's insertion of a filter at the end.
std::string repeatedTemplate(std::size_t bytes) {
  const std::string piece = "{date}\xFF{x|y}\xE3\x81{text:\xC3}{{\xFF}}{unclosed \x80 a}}{";
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

void TemplateOperationsLinear(benchmark::State& state) {
  const std::string small = repeatedTemplate(4 * 1024);
  const std::string large = repeatedTemplate(32 * 1024);
  yorune::TextTemplate::Values values;
  values.now = newYear;
  values.text = "東京";
  const yorune::TemplateReference::Item filter("|upper", "大文字");
  const auto run = [&](const std::string& source) {
    switch (state.range(0)) {
      case 0:
        benchmark::DoNotOptimize(yorune::TextTemplate::tokens(source));
        break;
      case 1:
        benchmark::DoNotOptimize(yorune::TextTemplate::expand(source, values));
        break;
      case 2:
        benchmark::DoNotOptimize(yorune::TextTemplate::problems(source, values));
        break;
      case 3:
        benchmark::DoNotOptimize(yorune::TextTemplate::names(source));
        break;
      default: {
        const std::int64_t end = 1 << 20;  // clamped to the text
        benchmark::DoNotOptimize(yorune::TemplateReference::insertion(
            filter, yorune::TemplateReference::Kind::filter, source, {end, end}));
        break;
      }
    }
  };
  yorune::bench::interleaved(
      state, [&] { run(small); }, [&] { run(large); }, 9.0, 1);
}
BENCHMARK(TemplateOperationsLinear)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Walking the characters of 4 KB and 32 KB of ill-formed bytes and emoji, which take the
// iterator off its simple path on every step.
void CharacterWalkLinear(benchmark::State& state) {
  const auto make = [](std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "\xFF\xE3\x81\U0001F44D\U0001F3FD\xC3";
    return text;
  };
  const std::string small = make(4 * 1024);
  const std::string large = make(32 * 1024);
  const auto walk = [](const std::string& text) {
    std::size_t bytes = 0;
    for (const std::string_view c : yorune::text::Characters(text)) bytes += c.size();
    benchmark::DoNotOptimize(bytes);
  };
  yorune::bench::interleaved(
      state, [&] { walk(small); }, [&] { walk(large); }, 9.0, 1);
}
BENCHMARK(CharacterWalkLinear)->Unit(benchmark::kMicrosecond);

}  // namespace
