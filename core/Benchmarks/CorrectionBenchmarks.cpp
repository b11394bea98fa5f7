#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Correction/EditDistance.h"
#include "YoruneDomain/Romaji/Composition.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::Composition;
using yorune::RomajiTable;
using yorune::SymbolSequenceSet;

// 30 keys with doubled consonants, "n" before a consonant and a pending letter at the end.
constexpr std::string_view kThirtyKeys = "kyouhaittenkidesunekonnnichiwk";

Composition typed(std::string_view keys) {
  Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
  composition.insertRomaji(keys);
  return composition;
}

void BM_Tails30Keys(benchmark::State& state) {
  const Composition composition = typed(kThirtyKeys);
  for (auto _ : state) benchmark::DoNotOptimize(composition.tails());
  yorune::bench::budgetNanoseconds(state, 2000);
}
BENCHMARK(BM_Tails30Keys);

void BM_Tails30KeysFiltered(benchmark::State& state) {
  const Composition composition = typed(kThirtyKeys);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        composition.tails({.maximumKeyCount = 8, .requiresLowercaseLetters = true}));
  }
}
BENCHMARK(BM_Tails30KeysFiltered);

// Baseline for the tails: one copy of the buffer they are taken from.
void BM_BaselineCopyComposition30Keys(benchmark::State& state) {
  const Composition composition = typed(kThirtyKeys);
  for (auto _ : state) {
    Composition copy = composition;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_BaselineCopyComposition30Keys);

void BM_DamerauLevenshtein20Kana(benchmark::State& state) {
  const std::string a = "きょうはいいてんきですねこんにちはまたね";
  const std::string b = "きようはいいでんきですねこにんちわまだね";
  for (auto _ : state) benchmark::DoNotOptimize(yorune::EditDistance::damerauLevenshtein(a, b));
  yorune::bench::budgetNanoseconds(state, 2000);
}
BENCHMARK(BM_DamerauLevenshtein20Kana);

void BM_DamerauLevenshtein20ASCII(benchmark::State& state) {
  const std::string a = "kyouhaiitenkidesunee";
  const std::string b = "kyouhaitenkkidesuene";
  for (auto _ : state) benchmark::DoNotOptimize(yorune::EditDistance::damerauLevenshtein(a, b));
  yorune::bench::budgetNanoseconds(state, 2000);
}
BENCHMARK(BM_DamerauLevenshtein20ASCII);

// Baseline for the distance: copying both texts.
void BM_BaselineCopyTwoTexts(benchmark::State& state) {
  const std::string a = "きょうはいいてんきですねこんにちはまたね";
  const std::string b = "きようはいいでんきですねこにんちわまだね";
  for (auto _ : state) {
    std::string x = a;
    std::string y = b;
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_BaselineCopyTwoTexts);

}  // namespace
