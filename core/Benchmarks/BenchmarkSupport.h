#pragma once

// Budgets and honest ratios. A ratio times its baseline and its subject alternately inside one
// benchmark, a short batch of each per iteration on one steady clock, so whatever slows the
// machine slows both alike. `scripts/bench` reads the counters set here into its table.

#include <chrono>
#include <cstdint>

#include <benchmark/benchmark.h>

namespace yorune::bench {

/// The time of one iteration must stay under `nanoseconds`.
inline void budgetNanoseconds(benchmark::State& state, double nanoseconds) {
  state.counters["budget_ns"] = nanoseconds;
}

/// Runs `baseline()` and `subject()` in turn, `batch` calls of each per iteration, and reports the
/// time of one call of each ("baseline_ns", "subject_ns"), their ratio subject / baseline
/// ("ratio") and the most the ratio may be ("budget_ratio").
template <class Baseline, class Subject>
void interleaved(benchmark::State& state, Baseline&& baseline, Subject&& subject,
                 double budgetRatio, int batch = 8) {
  using Clock = std::chrono::steady_clock;
  Clock::duration baselineTime{};
  Clock::duration subjectTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) baseline();
    const auto middle = Clock::now();
    for (int i = 0; i < batch; ++i) subject();
    const auto end = Clock::now();
    baselineTime += middle - start;
    subjectTime += end - middle;
  }
  const double calls = static_cast<double>(state.iterations()) * batch;
  const auto nanoseconds = [calls](Clock::duration time) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(time).count()) /
           calls;
  };
  state.counters["baseline_ns"] = nanoseconds(baselineTime);
  state.counters["subject_ns"] = nanoseconds(subjectTime);
  state.counters["ratio"] = nanoseconds(subjectTime) / nanoseconds(baselineTime);
  state.counters["budget_ratio"] = budgetRatio;
}

}  // namespace yorune::bench
