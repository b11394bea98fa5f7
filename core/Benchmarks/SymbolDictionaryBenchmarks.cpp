#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Symbols/SymbolDictionary.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::SymbolRule;

// 2,000 user rules, half of them sequences, none for the reading looked up: the whole list is
// searched before the built-in table answers.
std::vector<SymbolRule> userRules() {
  std::vector<SymbolRule> rules;
  for (int i = 0; i < 2000; ++i) {
    if (i % 2 == 0) {
      rules.push_back({SymbolRule::Kind::reading, "よみ" + std::to_string(i), "☆ ★", true});
    } else {
      rules.push_back({SymbolRule::Kind::sequence, "=" + std::to_string(i), "≡", true});
    }
  }
  return rules;
}

void BM_SymbolsWithUserRules(benchmark::State& state) {
  const auto rules = userRules();
  for (auto _ : state) {
    benchmark::DoNotOptimize(yorune::SymbolDictionary::symbols("やじるし", rules));
  }
  yorune::bench::budgetNanoseconds(state, 100'000);
}
BENCHMARK(BM_SymbolsWithUserRules)->Unit(benchmark::kMicrosecond);

void BM_SymbolsWithoutUserRules(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(yorune::SymbolDictionary::symbols("やじるし", {}));
  }
}
BENCHMARK(BM_SymbolsWithoutUserRules)->Unit(benchmark::kMicrosecond);

}  // namespace
