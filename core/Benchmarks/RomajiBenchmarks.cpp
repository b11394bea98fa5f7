#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Romaji/Composition.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::Composition;
using yorune::RomajiTable;
using yorune::SymbolSequenceSet;

// Ordinary Japanese typed in romaji: every kind of syllable, doubled consonants, "n" before a
// consonant, "nn", contracted sounds and long vowels.
constexpr std::string_view kSentence =
    "kyouhaiitenkidesunexe.shinkansennnikippuwokattekaerimasu,chottomattekudasai-";

std::string keys(std::int64_t count) {
  std::string result;
  while (static_cast<std::int64_t>(result.size()) < count) result += kSentence;
  result.resize(static_cast<std::size_t>(count));
  return result;
}

// Per-key time of typing `range(0)` keys one by one into a fresh buffer.
void BM_TypeRomajiKeys(benchmark::State& state) {
  const std::string typed = keys(state.range(0));
  for (auto _ : state) {
    Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
    for (char key : typed) composition.insertRomaji(std::string_view(&key, 1));
    benchmark::DoNotOptimize(composition);
  }
  state.counters["perKey"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // Under 75 ns a key at 1,000 keys, under a microsecond a key for short runs.
  const double perKey = state.range(0) >= 1000 ? 75.0 : 1000.0;
  yorune::bench::budgetNanoseconds(state, perKey * static_cast<double>(state.range(0)));
}
BENCHMARK(BM_TypeRomajiKeys)->Arg(10)->Arg(100)->Arg(1000);

// Typing stays flat: 1,000 keys into one buffer cost at most 1.5 times as much a key as the
// same keys typed ten at a time into fresh buffers.
void BM_TypeRomajiFlatness(benchmark::State& state) {
  const std::string typed = keys(1000);
  const auto type = [&](std::size_t chunk) {
    for (std::size_t start = 0; start < typed.size(); start += chunk) {
      Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
      for (std::size_t i = start; i < start + chunk && i < typed.size(); ++i) {
        composition.insertRomaji(std::string_view(&typed[i], 1));
      }
      benchmark::DoNotOptimize(composition);
    }
  };
  yorune::bench::interleaved(
      state, [&] { type(10); }, [&] { type(typed.size()); }, 1.5, 1);
}
BENCHMARK(BM_TypeRomajiFlatness)->Unit(benchmark::kMicrosecond);

// Typing 1,000 keys into one buffer costs at most three times the least a key could cost: one
// look-up of the key in the table and an append of its kana to a plain string.
void BM_TypeRomajiAgainstLookup(benchmark::State& state) {
  const std::string typed = keys(1000);
  const RomajiTable& table = *RomajiTable::standard();
  yorune::bench::interleaved(
      state,
      [&] {
        std::string text;
        for (const char& key : typed) {
          const RomajiTable::Lookup found = table.lookup(std::string_view(&key, 1));
          if (found.kana) text += *found.kana;
        }
        benchmark::DoNotOptimize(text);
      },
      [&] {
        Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
        for (const char& key : typed) composition.insertRomaji(std::string_view(&key, 1));
        benchmark::DoNotOptimize(composition);
      },
      3, 1);
}
BENCHMARK(BM_TypeRomajiAgainstLookup)->Unit(benchmark::kMicrosecond);

// Baseline for the typing figures: appending the same keys to a plain string.
void BM_BaselineAppendKeys(benchmark::State& state) {
  const std::string typed = keys(state.range(0));
  for (auto _ : state) {
    std::string text;
    for (char key : typed) text.push_back(key);
    benchmark::DoNotOptimize(text);
  }
  state.counters["perKey"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BaselineAppendKeys)->Arg(10)->Arg(1000);

// A copy shares the tables; it copies only the buffer's own texts and lists.
void BM_CopyComposition20Keys(benchmark::State& state) {
  Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
  composition.insertRomaji(keys(20));
  for (auto _ : state) {
    Composition copy = composition;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyComposition20Keys);

// Baseline for the copy: what copying the standard table would cost instead.
void BM_BaselineCopyStandardTable(benchmark::State& state) {
  for (auto _ : state) {
    RomajiTable copy = *RomajiTable::standard();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_BaselineCopyStandardTable);

// Baseline for the copy: a vector of 20 short texts.
void BM_BaselineCopyTwentyStrings(benchmark::State& state) {
  const std::vector<std::string> strings(20, "ka");
  for (auto _ : state) {
    std::vector<std::string> copy = strings;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_BaselineCopyTwentyStrings);

}  // namespace
