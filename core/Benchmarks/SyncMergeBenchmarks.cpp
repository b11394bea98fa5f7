#include <cstddef>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Sync/SyncMerge.h"

#include "BenchmarkSupport.h"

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

JSONValue userEntry(std::size_t index) {
  JSONObject entry{{"reading", JSONValue::string(reading(index))},
                   {"word", JSONValue::string(word(index))},
                   {"wordClass", JSONValue::string(index % 3 == 0 ? "properNoun" : "noun")}};
  if (index % 4 == 0) entry.emplace("comment", JSONValue::string("メモ"));
  return JSONValue::object(std::move(entry));
}

/// Every settings key with a value of a plausible shape, a keymap of 300 bindings and `words`
/// user words.
SettingsObject settingsObject(std::size_t words) {
  SettingsObject settings;
  std::size_t i = 0;
  for (SyncGroup group : allCases<SyncGroup>()) {
    for (std::string_view key : fieldNames(group)) {
      const std::size_t shape = i++ % 3;
      settings.emplace(std::string(key), shape == 0   ? JSONValue::boolean(i % 2 == 0)
                                         : shape == 1 ? JSONValue::number(static_cast<double>(i))
                                                      : JSONValue::string("value"));
    }
  }
  JSONValue::Array keymap;
  for (std::size_t b = 0; b < 300; ++b) {
    keymap.push_back(JSONValue::object(
        {{"key", JSONValue::string("Ctrl " + std::string(1, static_cast<char>('A' + b % 26)))},
         {"command", JSONValue::string("convert")},
         {"state", JSONValue::string(b % 2 == 0 ? "composing" : "converting")}}));
  }
  settings.insert_or_assign("keymap", JSONValue::array(std::move(keymap)));
  JSONValue::Array list;
  list.reserve(words);
  for (std::size_t w = 0; w < words; ++w) list.push_back(userEntry(w));
  settings.insert_or_assign("userDictionary", JSONValue::array(std::move(list)));
  settings.insert_or_assign("schemaVersion", JSONValue::number(21));
  return settings;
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

}  // namespace
