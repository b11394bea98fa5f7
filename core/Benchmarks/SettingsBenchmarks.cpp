#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Input/KeyEvent.h"
#include "YoruneDomain/Settings/Keymap.h"
#include "YoruneDomain/Settings/KeymapPreset.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::Keymap;
using yorune::KeymapEntry;
using yorune::KeymapPreset;
using yorune::KeymapState;
using yorune::KeyStroke;

// Hits for a state binding, hits for an anywhere binding, and misses (a typed letter).
std::vector<KeyStroke> probes() {
  std::vector<KeyStroke> strokes;
  for (const std::string_view notation :
       {"Space", "Enter", "Ctrl Option e", "q", "Shift Space", "F7", "Option ;", "Ctrl Shift r"}) {
    strokes.push_back(*KeyStroke::fromNotation(notation));
  }
  return strokes;
}

constexpr KeymapState kStates[] = {KeymapState::idle, KeymapState::composing,
                                   KeymapState::converting, KeymapState::direct};

// Baseline for a lookup: one probe of a hash map from strokes to positions, the least a lookup
// can cost.
void BM_BaselineStrokeMapFind(benchmark::State& state) {
  std::unordered_map<KeyStroke, std::size_t, KeyStroke::Hash> map;
  const Keymap keymap = yorune::keymap(KeymapPreset::standard);
  for (std::size_t i = 0; i < keymap.entries().size(); ++i) map[keymap.entries()[i].stroke] = i;
  const auto strokes = probes();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(strokes[i % strokes.size()]));
    ++i;
  }
}
BENCHMARK(BM_BaselineStrokeMapFind);

void BM_CommandForStroke(benchmark::State& state) {
  const Keymap keymap = yorune::keymap(KeymapPreset::standard);
  const auto strokes = probes();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(keymap.command(strokes[i % strokes.size()], kStates[i % 4]));
    ++i;
  }
}
BENCHMARK(BM_CommandForStroke);

// A realistic mix: every stroke the standard keymap binds and a few typed letters, each asked in
// every input state, in an order drawn once from a fixed seed so stroke and state vary
// independently and no branch pattern repeats.
void BM_CommandForMixedStrokesAndStates(benchmark::State& state) {
  const Keymap keymap = yorune::keymap(KeymapPreset::standard);
  std::vector<KeyStroke> strokes;
  for (const KeymapEntry& entry : keymap.entries()) strokes.push_back(entry.stroke);
  for (const std::string_view letter : {"a", "k", "n", "z", "1", "-"}) {
    strokes.push_back(*KeyStroke::fromNotation(letter));
  }
  std::vector<std::pair<std::size_t, KeymapState>> probes;
  std::uint32_t seed = 20261218;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const std::size_t stroke = (seed >> 8) % strokes.size();
    seed = seed * 1664525u + 1013904223u;
    probes.emplace_back(stroke, kStates[(seed >> 8) % 4]);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [stroke, inState] = probes[i++ % probes.size()];
    benchmark::DoNotOptimize(keymap.command(strokes[stroke], inState));
  }
  yorune::bench::budgetNanoseconds(state, 100);
}
BENCHMARK(BM_CommandForMixedStrokesAndStates);

void BM_CommandForEvent(benchmark::State& state) {
  const Keymap keymap = yorune::keymap(KeymapPreset::standard);
  const yorune::KeyEvent events[] = {
      {yorune::KeyEvent::Key::space(), {}, std::nullopt, false},
      {yorune::KeyEvent::Key::character("q"), {}, std::nullopt, false},
      {yorune::KeyEvent::Key::character("E"),
       {yorune::KeyEvent::Modifiers::control, yorune::KeyEvent::Modifiers::option},
       std::nullopt,
       false},
      {yorune::KeyEvent::Key::function(7), {}, std::nullopt, false},
  };
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(keymap.command(events[i % 4], kStates[(i / 4) % 4]));
    ++i;
  }
}
BENCHMARK(BM_CommandForEvent);

// Baseline for building: parsing the text alone, without the index.
void BM_BaselineStandardRows(benchmark::State& state) {
  const std::string_view text = yorune::source(KeymapPreset::standard);
  for (auto _ : state) benchmark::DoNotOptimize(Keymap::rows(text));
}
BENCHMARK(BM_BaselineStandardRows)->Unit(benchmark::kMicrosecond);

void BM_StandardKeymapFromText(benchmark::State& state) {
  const std::string_view text = yorune::source(KeymapPreset::standard);
  for (auto _ : state) benchmark::DoNotOptimize(Keymap(Keymap::rows(text)));
  yorune::bench::budgetNanoseconds(state, 200'000);
}
BENCHMARK(BM_StandardKeymapFromText)->Unit(benchmark::kMicrosecond);

// Baseline for a copy: the bindings alone, which any copy of the keymap must duplicate.
void BM_BaselineCopyEntries(benchmark::State& state) {
  const Keymap keymap = yorune::keymap(KeymapPreset::standard);
  for (auto _ : state) {
    std::vector<KeymapEntry> copy = keymap.entries();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_BaselineCopyEntries)->Unit(benchmark::kMicrosecond);

void BM_CopyKeymap(benchmark::State& state) {
  const Keymap keymap = yorune::keymap(KeymapPreset::standard);
  for (auto _ : state) {
    Keymap copy = keymap;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyKeymap)->Unit(benchmark::kMicrosecond);

// What a copy would cost if it rebuilt the index.
void BM_KeymapFromEntries(benchmark::State& state) {
  const Keymap keymap = yorune::keymap(KeymapPreset::standard);
  for (auto _ : state) benchmark::DoNotOptimize(Keymap(keymap.entries()));
}
BENCHMARK(BM_KeymapFromEntries)->Unit(benchmark::kMicrosecond);

}  // namespace
