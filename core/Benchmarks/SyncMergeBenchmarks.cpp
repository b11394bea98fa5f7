#include <cstddef>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Sync/SettingsCoding.h"
#include "YoruneDomain/Sync/SyncMerge.h"

#include "BenchmarkSupport.h"
#include "CountingAllocator.h"
#include "SettingsFixture.h"

namespace {

using namespace yorune;

constexpr double kNow = 1'800'000'000;

// Kana and kanji to spell distinct readings and words from an index.
constexpr std::string_view kKana[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ",
                                      "さ", "し", "す", "せ", "そ", "た", "ち", "つ", "て", "と",
                                      "な", "に", "ぬ", "ね", "の", "は", "ひ", "ふ", "へ", "ほ"};
constexpr std::string_view kKanji[] = {"夜", "音", "月", "星", "海", "山", "川", "空", "風", "雨"};

std::string reading(std::size_t index) {
  std::string text;
  for (int digit = 0; digit < 4; ++digit) {
    text += kKana[index % std::size(kKana)];
    index /= std::size(kKana);
  }
  return text;
}

std::string word(std::size_t index) {
  std::string text;
  for (int digit = 0; digit < 3; ++digit) {
    text += kKanji[index % std::size(kKanji)];
    index /= std::size(kKanji);
  }
  return text;
}

/// The full settings file as an object, with `words` user words in place of its own.
SettingsObject settingsObject(std::size_t words) {
  Settings settings = bench::fullSettings();
  settings.userDictionary.clear();
  settings.userDictionary.reserve(words);
  for (std::size_t i = 0; i < words; ++i) {
    UserDictionaryEntry entry;
    entry.reading = reading(i);
    entry.word = word(i);
    entry.wordClass = i % 3 == 0 ? WordClass::properNoun : WordClass::noun;
    if (i % 4 == 0) entry.comment = "メモ";
    settings.userDictionary.push_back(entry);
  }
  return SettingsCoding::object(settings);
}

/// This device's words dated in its ledger, and a document that holds them with the same dates,
/// 1,000 words from elsewhere and 1,000 recent tombstones of yet other words.
struct Workload {
  SettingsObject settings;
  SyncLedger ledger;
  SyncDocument document;
};

Workload workload(std::size_t words) {
  Workload w;
  w.settings = settingsObject(words);
  for (std::size_t i = 0; i < words; ++i) {
    w.ledger.dictionaryAddedAt.emplace(SyncMerge::key(reading(i), word(i)),
                                       Date{kNow - 1e6 + static_cast<double>(i)});
  }
  for (SyncGroup group : syncableCases()) w.ledger.groupModifiedAt[group] = Date{kNow - 2e6};
  w.document = SyncMerge::merge(w.settings, w.ledger, nullptr, {.now = Date{kNow - 1e5}}).document;
  for (std::size_t i = words; i < words + 1000; ++i) {
    w.document.dictionary.push_back({.reading = reading(i),
                                     .word = word(i),
                                     .wordClass = "noun",
                                     .addedAt = Date{kNow - 5e5 + static_cast<double>(i)}});
  }
  for (std::size_t i = words + 1000; i < words + 2000; ++i) {
    w.document.tombstones.emplace(SyncMerge::key(reading(i), word(i)),
                                  Date{kNow - 1e5 + static_cast<double>(i)});
  }
  // As the application reads them from their files.
  w.settings = *JSONValue::parse(JSONValue::object(w.settings).compactText()).objectValue();
  w.ledger = SyncLedger::decode(JSONValue::parse(w.ledger.encode().compactText()));
  w.document = SyncDocument::decode(JSONValue::parse(w.document.encode().compactText()));
  return w;
}

const Workload& fullWorkload() {
  static const Workload w = workload(10'000);
  return w;
}

const Workload& halfWorkload() {
  static const Workload w = workload(5'000);
  return w;
}

SyncMerge::Result runMerge(const Workload& w) {
  return SyncMerge::merge(w.settings, w.ledger, &w.document, {.now = Date{kNow}});
}

// Against copying the settings object and the document and comparing each with its copy.
void BM_SyncMergeOverCopies(benchmark::State& state) {
  const Workload& w = fullWorkload();
  bench::interleaved(
      state,
      [&] {
        const SettingsObject settings = w.settings;
        const SyncDocument document = w.document;
        benchmark::DoNotOptimize(settings == w.settings);
        benchmark::DoNotOptimize(document == w.document);
      },
      [&] { benchmark::DoNotOptimize(runMerge(w)); }, 5.0, 2);
}
BENCHMARK(BM_SyncMergeOverCopies)->Unit(benchmark::kMillisecond);

void BM_SyncMerge(benchmark::State& state) {
  const Workload& w = fullWorkload();
  bench::budgetNanoseconds(state, 30e6);
  for (auto _ : state) benchmark::DoNotOptimize(runMerge(w));
}
BENCHMARK(BM_SyncMerge)->Unit(benchmark::kMillisecond);

// Twice the words may take at most 2.5 times as long.
void BM_SyncMergeOverHalfTheWords(benchmark::State& state) {
  const Workload& full = fullWorkload();
  const Workload& half = halfWorkload();
  bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(runMerge(half)); },
      [&] { benchmark::DoNotOptimize(runMerge(full)); }, 2.5, 2);
}
BENCHMARK(BM_SyncMergeOverHalfTheWords)->Unit(benchmark::kMillisecond);

/// The settings before and after one option and one word changed. The option's key sorts after
/// "userDictionary" and the word is the first, so that `==`, which walks a list from its end,
/// compares both objects whole before it finds a difference.
struct Change {
  SettingsObject before;
  SettingsObject after;
};

const Change& change() {
  static const Change c = [] {
    Change made{.before = fullWorkload().settings, .after = fullWorkload().settings};
    made.after.insert_or_assign("yenKey", JSONValue::string("backslash"));
    JSONValue& first = (*made.after.at("userDictionary").arrayValue())[0];
    first.objectValue()->insert_or_assign("comment", JSONValue::string("変更"));
    return made;
  }();
  return c;
}

void BM_SyncNoteChangeOverEquality(benchmark::State& state) {
  const Change& c = change();
  bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(c.before == c.after); },
      [&] {
        // A fresh ledger each time: the few dates written cost the same in a full one.
        SyncLedger ledger;
        SyncMerge::noteChange(c.before, c.after, ledger, {.now = Date{kNow}});
        benchmark::DoNotOptimize(ledger);
      },
      2.0, 4);
}
BENCHMARK(BM_SyncNoteChangeOverEquality)->Unit(benchmark::kMillisecond);

void BM_SyncNoteChange(benchmark::State& state) {
  const Change& c = change();
  bench::budgetNanoseconds(state, 10e6);
  for (auto _ : state) {
    SyncLedger ledger;
    SyncMerge::noteChange(c.before, c.after, ledger, {.now = Date{kNow}});
    benchmark::DoNotOptimize(ledger);
  }
}
BENCHMARK(BM_SyncNoteChange)->Unit(benchmark::kMillisecond);

// What a merge allocates: at most three times what its result holds.
void BM_SyncMergeAllocations(benchmark::State& state) {
  const Workload& w = fullWorkload();
  bench::AllocationMeasure merge;
  for (auto _ : state) merge = bench::measureAllocations([&] { return runMerge(w); });
  state.counters["peak_bytes"] = static_cast<double>(merge.peakBytes);
  bench::budgetBytesRatio(state, static_cast<double>(merge.retainedBytes),
                          static_cast<double>(merge.allocatedBytes), 3);
}
BENCHMARK(BM_SyncMergeAllocations)->Iterations(3);

// What recording a change allocates: at most what one copy of the settings object holds.
void BM_SyncNoteChangeAllocations(benchmark::State& state) {
  const Change& c = change();
  bench::AllocationMeasure copy;
  bench::AllocationMeasure note;
  for (auto _ : state) {
    copy = bench::measureAllocations([&] { return SettingsObject(c.before); });
    note = bench::measureAllocations([&] {
      SyncLedger ledger;
      SyncMerge::noteChange(c.before, c.after, ledger, {.now = Date{kNow}});
      return ledger;
    });
  }
  bench::budgetBytesRatio(state, static_cast<double>(copy.retainedBytes),
                          static_cast<double>(note.allocatedBytes), 1);
}
BENCHMARK(BM_SyncNoteChangeAllocations)->Iterations(3);

}  // namespace
