// The heap JSONValue::parse holds at its peak, counted by the counting allocator this binary links
// (which slows every allocation, so no time is measured here).

#include <algorithm>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Support/JSONValue.h"

#include "CountingAllocator.h"
#include "JSONDocuments.h"

namespace {

// The most heap one parse of a 129 KB document holds beyond what was held before it, as a
// multiple of the text's size: at most 4. The thread's parser has read a document of this size
// before, as it has in a running program; "first_parse_ratio" is a thread's very first parse,
// which also sizes that thread's parser.
void BM_JSONValueParsePeakHeap129KB(benchmark::State& state) {
  static const std::string text = yorune::bench::entriesDocument(129 * 1024);
  const auto peakOf = [&] {
    return static_cast<double>(yorune::bench::measureAllocations([&] {
                                 return yorune::JSONValue::parse(text);
                               }).peakBytes);
  };
  double first = 0;
  std::thread([&] { first = peakOf(); }).join();
  double peak = 0;
  for (auto _ : state) peak = std::max(peak, peakOf());
  const double size = static_cast<double>(text.size());
  state.counters["bytes"] = size;
  state.counters["peak_bytes"] = peak;
  state.counters["ratio"] = peak / size;
  state.counters["first_parse_ratio"] = first / size;
  state.counters["budget_ratio"] = 4;
}
BENCHMARK(BM_JSONValueParsePeakHeap129KB)->Unit(benchmark::kMicrosecond);

}  // namespace
