#include <string>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Dictionary/TextFilter.h"
#include "YoruneDomain/Support/Text.h"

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
}
BENCHMARK(FilterComma);

void FilterKansuji(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(yorune::apply(yorune::TextFilter::kansuji, sample));
  }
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

}  // namespace
