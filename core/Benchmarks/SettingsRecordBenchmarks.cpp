// The settings record on the full settings file: reading, writing, repairing and making the
// default, each against the least its work can cost, and what the record holds in memory.

#include <algorithm>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Settings/ProfileRuleCSV.h"
#include "YoruneDomain/Settings/RuleList.h"
#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Support/JSONValue.h"

#include "BenchmarkSupport.h"
#include "CountingAllocator.h"
#include "SettingsFixture.h"

namespace {

using yorune::JSONValue;
using yorune::Settings;
using yorune::bench::fullSettings;
using yorune::bench::fullSettingsText;

const JSONValue& parsedFullSettings() {
  static const JSONValue document = JSONValue::parse(fullSettingsText());
  return document;
}

// Reading the parsed document. It was held to 1.75 times parsing the same bytes; the parse has
// since become faster, so the read holds that time instead: 1.75 times the 329 us the parse then
// took.
void BM_SettingsDecode(benchmark::State& state) {
  const JSONValue::Object& object = *parsedFullSettings().objectValue();
  for (auto _ : state) benchmark::DoNotOptimize(Settings::decode(object));
  yorune::bench::budgetNanoseconds(state, 575e3);
}
BENCHMARK(BM_SettingsDecode);

void BM_SettingsParseAndDecode(benchmark::State& state) {
  const std::string& text = fullSettingsText();
  for (auto _ : state) benchmark::DoNotOptimize(Settings::decode(JSONValue::parse(text)));
  yorune::bench::budgetNanoseconds(state, 1e6);
}
BENCHMARK(BM_SettingsParseAndDecode);

// Writing the record and printing it against printing the parsed document alone.
void BM_SettingsEncodeAgainstPrint(benchmark::State& state) {
  const JSONValue& document = parsedFullSettings();
  const Settings& settings = fullSettings();
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(document.prettyText()); },
      [&] { benchmark::DoNotOptimize(settings.encode().prettyText()); }, 2.5, 4);
}
BENCHMARK(BM_SettingsEncodeAgainstPrint);

void BM_SettingsEncodeAndPrint(benchmark::State& state) {
  const Settings& settings = fullSettings();
  for (auto _ : state) benchmark::DoNotOptimize(settings.encode().prettyText());
  yorune::bench::budgetNanoseconds(state, 1e6);
}
BENCHMARK(BM_SettingsEncodeAndPrint);

// The owners' own tests, each run once over the elements of the lists the repair walks.
void elementTests(const Settings& settings) {
  for (const auto& rule : settings.symbolRules) benchmark::DoNotOptimize(rule.isValid());
  for (const auto& rule : settings.correction.rules) benchmark::DoNotOptimize(rule.isValid());
  for (const auto& text : settings.correction.exceptions) {
    benchmark::DoNotOptimize(yorune::RuleListEditing::isValidException(text));
  }
  for (const auto& text : settings.hiddenPredictions) {
    benchmark::DoNotOptimize(yorune::RuleListEditing::isValidHiddenPrediction(text));
  }
  for (const auto& rule : settings.profileRules) {
    benchmark::DoNotOptimize(yorune::ProfileRuleCSV::isValidIdentifier(rule.applicationPrefix));
  }
  for (const auto& macro : settings.macros) benchmark::DoNotOptimize(macro.isValid());
  for (const auto& command : settings.commands) benchmark::DoNotOptimize(command.isValid());
  for (const auto& theme : settings.customThemes) benchmark::DoNotOptimize(theme.isValid());
  for (const auto& dictionary : settings.associationDictionaries) {
    benchmark::DoNotOptimize(dictionary.hasValidIdentity());
  }
  for (const auto& term : settings.englishTerms) {
    benchmark::DoNotOptimize(std::all_of(term.begin(), term.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }));
  }
  for (const auto& entry : settings.keymap.entries()) {
    benchmark::DoNotOptimize(yorune::isAvailable(entry.command, entry.state));
  }
  for (const auto& word : settings.wordLanguage.englishWords) {
    benchmark::DoNotOptimize(yorune::WordLanguageSettings::isValidWord(word));
  }
  for (const auto& word : settings.wordLanguage.japaneseWords) {
    benchmark::DoNotOptimize(yorune::WordLanguageSettings::isValidWord(word));
  }
}

// The repair of a valid full record (which leaves it as it is, so one record serves every
// call) against the element tests alone.
void BM_SettingsClampAgainstElementTests(benchmark::State& state) {
  const Settings& full = fullSettings();
  Settings settings = full;
  yorune::bench::interleaved(
      state, [&] { elementTests(full); },
      [&] {
        settings.clampToValidRanges();
        benchmark::DoNotOptimize(settings);
      },
      2.0);
}
BENCHMARK(BM_SettingsClampAgainstElementTests);

void BM_SettingsClamp(benchmark::State& state) {
  Settings settings = fullSettings();
  for (auto _ : state) {
    settings.clampToValidRanges();
    benchmark::DoNotOptimize(settings);
  }
  yorune::bench::budgetNanoseconds(state, 200e3);
}
BENCHMARK(BM_SettingsClamp);

// Making the default against copying the shared one.
void BM_SettingsDefaultAgainstCopy(benchmark::State& state) {
  const Settings& shared = yorune::DefaultSettings::settings();
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(Settings(shared)); },
      [&] { benchmark::DoNotOptimize(Settings()); }, 1.5);
}
BENCHMARK(BM_SettingsDefaultAgainstCopy);

void BM_SettingsDefault(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Settings());
  yorune::bench::budgetNanoseconds(state, 10e3);
}
BENCHMARK(BM_SettingsDefault);

// Memory: a measured call per iteration, so the counters are reported beside a time.
void BM_SettingsDefaultAllocates(benchmark::State& state) {
  const Settings& shared = yorune::DefaultSettings::settings();
  yorune::bench::AllocationMeasure copy;
  yorune::bench::AllocationMeasure made;
  for (auto _ : state) {
    copy = yorune::bench::measureAllocations([&] { return Settings(shared); });
    made = yorune::bench::measureAllocations([] { return Settings(); });
  }
  yorune::bench::budgetBytesRatio(state, static_cast<double>(copy.allocatedBytes),
                                  static_cast<double>(made.allocatedBytes), 1.0);
}
BENCHMARK(BM_SettingsDefaultAllocates)->Iterations(20);

// The decoded record against the parsed tree it came from, both as retained bytes.
void BM_SettingsRecordRetains(benchmark::State& state) {
  const std::string& text = fullSettingsText();
  const JSONValue::Object& object = *parsedFullSettings().objectValue();
  yorune::bench::AllocationMeasure tree;
  yorune::bench::AllocationMeasure record;
  for (auto _ : state) {
    tree = yorune::bench::measureAllocations([&] { return JSONValue::parse(text); });
    record = yorune::bench::measureAllocations([&] { return Settings::decode(object); });
  }
  yorune::bench::budgetBytesRatio(state, static_cast<double>(tree.retainedBytes),
                                  static_cast<double>(record.retainedBytes), 0.75);
  state.counters["document_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SettingsRecordRetains)->Iterations(20);

// What the reader allocates against what its result keeps: no copy of the document or its lists
// on the way.
void BM_SettingsReaderAllocates(benchmark::State& state) {
  const JSONValue::Object& object = *parsedFullSettings().objectValue();
  yorune::bench::AllocationMeasure record;
  for (auto _ : state) {
    record = yorune::bench::measureAllocations([&] { return Settings::decode(object); });
  }
  yorune::bench::budgetBytesRatio(state, static_cast<double>(record.retainedBytes),
                                  static_cast<double>(record.allocatedBytes), 2.0);
  state.counters["peak_bytes"] = static_cast<double>(record.peakBytes);
}
BENCHMARK(BM_SettingsReaderAllocates)->Iterations(20);

}  // namespace
