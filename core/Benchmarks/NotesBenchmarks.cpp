#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Notes/Proofreading.h"

#include "BenchmarkSupport.h"

namespace {

// Twenty characters with no misuse in them, so every table is searched to its end.
constexpr std::string_view kText = "昨日は東京の公園で友達と長く話しました。";
// Twenty characters whose misuse is found by the last table.
constexpr std::string_view kRedundantText = "明日は一番最初に駅前の店で友人と会います";

// Twenty characters with a "れ", so the ra-nuki step tries every stem.
constexpr std::string_view kTextWithRe = "これは明日の朝早くに届けられる予定です。";

// The baseline: one search of the text for one short phrase.
void BM_FindOnePhrase(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kText.find("最初"));
}
BENCHMARK(BM_FindOnePhrase);

void BM_ProofreadingNoteNone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(yorune::Proofreading::note(kText));
  yorune::bench::budgetNanoseconds(state, 5000);
}
BENCHMARK(BM_ProofreadingNoteNone);

void BM_ProofreadingNoteRedundancy(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(yorune::Proofreading::note(kRedundantText));
  yorune::bench::budgetNanoseconds(state, 5000);
}
BENCHMARK(BM_ProofreadingNoteRedundancy);

void BM_ProofreadingNoteNoneWithRe(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(yorune::Proofreading::note(kTextWithRe));
  yorune::bench::budgetNanoseconds(state, 5000);
}
BENCHMARK(BM_ProofreadingNoteNoneWithRe);

}  // namespace
