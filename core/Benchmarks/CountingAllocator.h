#pragma once

// Counts what the program allocates through `operator new`. The counting `new` and `delete`
// live in CountingAllocator.cpp, which a benchmark binary links once (see the benchmarks'
// CMakeLists.txt); the counters are then exact for everything the binary allocates. Benchmarks
// run on one thread, so the counters are plain integers.

#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Support/JSONValue.h"

namespace yorune::bench {

/// The counters since the program started.
struct AllocationCounters {
  /// Bytes asked for by every allocation so far.
  std::uint64_t allocatedBytes = 0;
  /// Number of allocations so far.
  std::uint64_t allocations = 0;
  /// Bytes allocated and not yet released.
  std::uint64_t liveBytes = 0;
  /// The most `liveBytes` has been since the last `resetPeakLiveBytes`.
  std::uint64_t peakLiveBytes = 0;
};

AllocationCounters allocationCounters();
/// Starts a new peak from the present live bytes.
void resetPeakLiveBytes();

/// What one call of a function allocated.
struct AllocationMeasure {
  /// Bytes asked for during the call.
  std::uint64_t allocatedBytes = 0;
  std::uint64_t allocations = 0;
  /// The most the live bytes rose above their level before the call.
  std::uint64_t peakBytes = 0;
  /// The live bytes after the call minus those before (what the call's result holds).
  std::int64_t retainedBytes = 0;
};

/// Runs `function()` once and reports what it allocated; the result is kept alive until the
/// counters are read, so `retainedBytes` is what it holds.
template <class Function>
AllocationMeasure measureAllocations(Function&& function) {
  // A thread keeps the chunks of the JSON documents it released for its next ones; they are
  // handed back first, so that a parse counts the memory its tree takes.
  detail::releaseKeptJSONChunks();
  resetPeakLiveBytes();
  const AllocationCounters before = allocationCounters();
  AllocationMeasure measure;
  {
    auto result = function();
    benchmark::DoNotOptimize(result);
    // Chunks of documents the call released are kept, not held by its result.
    detail::releaseKeptJSONChunks();
    const AllocationCounters after = allocationCounters();
    measure.allocatedBytes = after.allocatedBytes - before.allocatedBytes;
    measure.allocations = after.allocations - before.allocations;
    measure.peakBytes = after.peakLiveBytes - before.liveBytes;
    measure.retainedBytes =
        static_cast<std::int64_t>(after.liveBytes) - static_cast<std::int64_t>(before.liveBytes);
  }
  return measure;
}

/// Reports a memory budget: `subject_bytes` may be at most `budgetRatio` times
/// `baseline_bytes` ("bytes_ratio", "budget_bytes_ratio"), which `scripts/bench-table` checks.
inline void budgetBytesRatio(benchmark::State& state, double baselineBytes, double subjectBytes,
                             double budgetRatio) {
  state.counters["baseline_bytes"] = baselineBytes;
  state.counters["subject_bytes"] = subjectBytes;
  state.counters["bytes_ratio"] = subjectBytes / baselineBytes;
  state.counters["budget_bytes_ratio"] = budgetRatio;
}

}  // namespace yorune::bench
