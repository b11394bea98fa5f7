#include <string>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Settings/KeymapPreset.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Sync/KeymapUpgrade.h"
#include "YoruneDomain/Sync/LegacyKeySettings.h"

#include "BenchmarkSupport.h"

// Run with --benchmark_enable_random_interleaving=true --benchmark_repetitions=N so that each
// baseline and its subject alternate within one run.

namespace {

using yorune::JSONValue;
using yorune::Keymap;
using yorune::KeymapPreset;
using yorune::SettingsObject;

// A settings object of about 200 KB: the option keys with small values and a large dictionary.
SettingsObject largeSettings() {
  SettingsObject settings;
  for (int i = 0; i < 132; ++i) {
    settings.emplace("option" + std::to_string(i), JSONValue::number(i));
  }
  JSONValue::Array words;
  for (int i = 0; i < 2800; ++i) {
    words.push_back(
        JSONValue::object({{"reading", JSONValue::string("よみがな" + std::to_string(i))},
                           {"word", JSONValue::string("単語" + std::to_string(i))},
                           {"wordClass", JSONValue::string("noun")}}));
  }
  settings.emplace("userDictionary", JSONValue::array(std::move(words)));
  settings.emplace("keymap", yorune::keymap(KeymapPreset::standard).encode());
  return settings;
}

void BM_LegacyUpgradeWithoutLegacyMembers(benchmark::State& state) {
  SettingsObject settings = largeSettings();
  state.counters["bytes"] = static_cast<double>(JSONValue::object(settings).compactText().size());
  for (auto _ : state) {
    yorune::LegacyKeySettings::upgrade(settings);
    benchmark::DoNotOptimize(settings);
  }
  yorune::bench::budgetNanoseconds(state, 1000);
}
BENCHMARK(BM_LegacyUpgradeWithoutLegacyMembers);

// Baseline: building the preset's keymap from its text, index included.
void BM_BaselineBuildPreset(benchmark::State& state) {
  const auto preset = static_cast<KeymapPreset>(state.range(0));
  const std::string_view text = yorune::source(preset);
  for (auto _ : state) benchmark::DoNotOptimize(Keymap(Keymap::rows(text)));
}
BENCHMARK(BM_BaselineBuildPreset)->DenseRange(0, 5);

// Every step from schema 10 to 21, in order.
using Step = void (*)(SettingsObject&);
constexpr Step kSteps[] = {
    &yorune::KaomojiKeyUpgrade::upgrade,        &yorune::HidePredictionKeyUpgrade::upgrade,
    &yorune::PredictionUndoKeyUpgrade::upgrade, &yorune::UndoCommitKeyUpgrade::upgrade,
    &yorune::WordToolKeyUpgrade::upgrade,       &yorune::GridKeyUpgrade::upgrade,
    &yorune::SegmentJumpKeyUpgrade::upgrade,    &yorune::BranchKeyUpgrade::upgrade,
    &yorune::BranchKeyCustomUpgrade::upgrade,
};

// The steps from `first` on (0 runs all nine).
void runSteps(SettingsObject& settings, std::size_t first) {
  for (std::size_t i = first; i < std::size(kSteps); ++i) kSteps[i](settings);
}

// The steps from `first` on, over an untouched schema-11 keymap of the preset `state.range(0)`.
void timeStepsFrom(benchmark::State& state, std::size_t first) {
  const auto preset = static_cast<KeymapPreset>(state.range(0));
  const JSONValue stored = yorune::HidePredictionKeyUpgrade::previous(preset).encode();
  for (auto _ : state) {
    // The copy of the stored keymap is setup, not part of the steps.
    state.PauseTiming();
    SettingsObject settings{{"keymap", stored}};
    state.ResumeTiming();
    runSteps(settings, first);
    benchmark::DoNotOptimize(settings);
  }
}

void BM_NineStepsOnUntouchedSchema11(benchmark::State& state) { timeStepsFrom(state, 0); }
BENCHMARK(BM_NineStepsOnUntouchedSchema11)->DenseRange(0, 5);

// The nine steps against nine round trips of the same keymap through its decoder and encoder,
// the least a step that rewrites the stored keymap costs: at most 1.5 times. Each side copies the
// stored keymap once.
void BM_NineStepsOverNineRoundTrips(benchmark::State& state) {
  const auto preset = static_cast<KeymapPreset>(state.range(0));
  const JSONValue stored = yorune::HidePredictionKeyUpgrade::previous(preset).encode();
  yorune::bench::interleaved(
      state,
      [&] {
        JSONValue keymap = stored;
        for (int i = 0; i < 9; ++i) keymap = Keymap::decode(keymap).encode();
        benchmark::DoNotOptimize(keymap);
      },
      [&] {
        SettingsObject settings{{"keymap", stored}};
        runSteps(settings, 0);
        benchmark::DoNotOptimize(settings);
      },
      1.5, 1);
}
BENCHMARK(BM_NineStepsOverNineRoundTrips)->DenseRange(0, 5);

// The eight steps a schema-11 file actually runs (10 to 11 lies behind it).
void BM_StepsFromSchema11(benchmark::State& state) { timeStepsFrom(state, 1); }
BENCHMARK(BM_StepsFromSchema11)->DenseRange(0, 5);

}  // namespace
