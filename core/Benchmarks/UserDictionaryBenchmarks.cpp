#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Settings/UserDictionaryEntry.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::UserDictionaryEntry;
using yorune::WordClass;

// Distinct valid entries with readings of a few kana, as a large user dictionary holds.
std::vector<UserDictionaryEntry> entries(int count, const std::string& tag) {
  static constexpr const char* kana[] = {"あ", "い", "う", "え", "お",
                                         "か", "き", "く", "け", "こ"};
  std::vector<UserDictionaryEntry> result;
  result.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string reading;
    for (int n = i; reading.empty() || n > 0; n /= 10) reading += kana[n % 10];
    result.push_back({reading, tag + std::to_string(i), WordClass::noun, ""});
  }
  return result;
}

// Merging 10,000 new entries against merging 5,000, interleaved: nothing quadratic, so about
// twice the time.
void BM_MergeTenThousandAgainstFiveThousand(benchmark::State& state) {
  const auto five = entries(5000, "語");
  const auto ten = entries(10000, "語");
  const auto merge = [](const std::vector<UserDictionaryEntry>& incoming) {
    std::vector<UserDictionaryEntry> list;
    benchmark::DoNotOptimize(yorune::UserDictionaryEditing::merge(incoming, list));
    benchmark::DoNotOptimize(list.data());
  };
  yorune::bench::interleaved(
      state, [&] { merge(five); }, [&] { merge(ten); }, 2.5, 1);
}
BENCHMARK(BM_MergeTenThousandAgainstFiveThousand)->Unit(benchmark::kMillisecond);

// A new word at the end of a list of 9,999: the whole list is searched for the same word first.
void BM_AddToLargeList(benchmark::State& state) {
  const auto stored = entries(9999, "語");
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<UserDictionaryEntry> list = stored;
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        yorune::UserDictionaryEditing::add({"ん", "新しい語", WordClass::noun, ""}, list));
  }
  yorune::bench::budgetNanoseconds(state, 1'000'000);
}
BENCHMARK(BM_AddToLargeList)->Unit(benchmark::kMicrosecond);

// The same word already stored at the end: a search of the whole list and a replacement.
void BM_ReplaceInFullList(benchmark::State& state) {
  std::vector<UserDictionaryEntry> list = entries(10000, "語");
  const UserDictionaryEntry last = list.back();
  bool toggle = false;
  for (auto _ : state) {
    toggle = !toggle;
    benchmark::DoNotOptimize(yorune::UserDictionaryEditing::add(
        {last.reading, last.word, toggle ? WordClass::place : WordClass::noun, ""}, list));
  }
}
BENCHMARK(BM_ReplaceInFullList)->Unit(benchmark::kMicrosecond);

}  // namespace
