// JSONValue::parse beside the readers a user would pick instead, on the same bytes: simdjson's
// DOM parser with one parser reused (what JSONValue::parse wraps) and nlohmann's parser, on four
// kinds of stored document; and the cost per kilobyte as documents grow. The heap a parse holds
// is measured apart (JSONHeapBenchmarks), since counting allocations slows every parse.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <thread>

#include <simdjson.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "YoruneDomain/Palette/PaletteUsage.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

#include "BenchmarkSupport.h"
#include "JSONDocuments.h"

namespace {

using nlohmann::json;
using yorune::JSONValue;
using namespace yorune::bench;

// MARK: Documents

// A settings-like document of about 222 KB: options, a keymap, dictionary entries, romaji rules
// and a theme.
std::string settingsDocument() {
  static const char* const kCommands[] = {"toggleInputMode", "convert",       "commit",
                                          "cancel",          "nextCandidate", "previousCandidate"};
  static const char* const kStates[] = {"anywhere", "composing", "converting", "idle"};
  std::uint32_t seed = 12345;
  json document = json::object();
  document["schemaVersion"] = 21;
  document["inputMode"] = "hiragana";
  for (int i = 0; i < 120; ++i) {
    document["option" + std::to_string(i)] = (i % 3 == 0)   ? json(i % 2 == 0)
                                             : (i % 3 == 1) ? json(nextRandom(seed) / 100.0)
                                                            : json("値" + std::to_string(i));
  }
  json keymap = json::array();
  for (int i = 0; i < 400; ++i) {
    keymap.push_back({{"state", kStates[nextRandom(seed) % 4]},
                      {"key", "Ctrl Shift " + std::string(1, static_cast<char>('A' + i % 26))},
                      {"command", kCommands[nextRandom(seed) % 6]}});
  }
  document["keymap"] = keymap;
  json romaji = json::array();
  for (int i = 0; i < 300; ++i) {
    romaji.push_back({{"keys", "x" + std::to_string(i)}, {"kana", "かな"}});
  }
  document["customRomajiRules"] = romaji;
  json theme = json::object();
  for (int i = 0; i < 40; ++i) {
    theme["color" + std::to_string(i)] = {{"red", nextRandom(seed) / 65535.0},
                                          {"green", nextRandom(seed) / 65535.0},
                                          {"blue", nextRandom(seed) / 65535.0},
                                          {"alpha", 1.0}};
  }
  document["customTheme"] = {{"name", "夜の色"}, {"colors", theme}};
  // The dictionary fills the rest, up to the size of a well-used settings file.
  json& dictionary = document["userDictionary"] = json::array();
  std::string text = document.dump();
  for (int i = 0; text.size() < 222 * 1024; text = document.dump()) {
    for (const int end = i + 50; i < end; ++i) dictionary.push_back(dictionaryEntry(seed, i));
  }
  return text;
}

// A palette history of 1 MiB: far more records than the caps keep.
std::string historyDocument() {
  yorune::PaletteUsage usage;
  for (int i = 0; i < 500; ++i) {
    usage.records[yorune::text::fromScalar(0x1F300 + static_cast<char32_t>(i))] = {
        1.0 + i % 17, 1.7e9 - 3600.0 * (i % 2000)};
  }
  for (int k = 0; k < 300; ++k) {
    auto& picks = usage.choices["query" + std::to_string(k)];
    for (int p = 0; p < 3; ++p) {
      picks[yorune::text::fromScalar(0x1F300 + static_cast<char32_t>(k + p))] = 1 + p;
    }
  }
  std::string text = usage.encode().compactText();
  for (int i = 0; text.size() < 1048576 - 32768; ++i) {
    for (int j = 0; j < 4000; ++j, ++i) {
      usage.records["text " + std::to_string(i)] = {1.5 + i % 7, 1.7e9 - i};
    }
    text = usage.encode().compactText();
  }
  return text;
}

// One small stored record of about 110 bytes, as a sync ledger entry or a macro holds.
std::string smallDocument() {
  return R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","isEnabled":true,"priority":42,)"
         R"("reading":"にほんご","word":"日本語"})";
}

enum Document { settings, history, manifest, small };

// Each document is made on first use, so a filtered run makes only what it parses.
const std::string& document(std::int64_t which) {
  switch (static_cast<Document>(which)) {
    case settings: {
      static const std::string text = settingsDocument();
      return text;
    }
    case history: {
      static const std::string text = historyDocument();
      return text;
    }
    case manifest: {
      static const std::string text = manifestDocument();
      return text;
    }
    case small:
      break;
  }
  static const std::string text = smallDocument();
  return text;
}

const char* documentLabel(std::int64_t which) {
  static const char* const labels[] = {"settings", "history", "manifest", "small"};
  return labels[which];
}

simdjson::dom::parser& reusedParser() {
  static simdjson::dom::parser parser;
  return parser;
}

void parseWithSimdjson(const std::string& text) {
  simdjson::dom::element root;
  if (reusedParser().parse(text.data(), text.size(), true).get(root)) std::abort();
  benchmark::DoNotOptimize(root);
}

void parseWithJSONValue(const std::string& text) {
  JSONValue value = JSONValue::parse(text);
  benchmark::DoNotOptimize(value);
}

int batchFor(const std::string& text) { return text.size() < 4096 ? 256 : 2; }

// JSONValue::parse at most 1.5 times simdjson's DOM parse with a reused parser.
void BM_JSONValueParseOverSimdjsonDOM(benchmark::State& state) {
  const std::string& text = document(state.range(0));
  yorune::bench::interleaved(
      state, [&] { parseWithSimdjson(text); }, [&] { parseWithJSONValue(text); }, 1.5,
      batchFor(text));
  state.SetLabel(documentLabel(state.range(0)));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JSONValueParseOverSimdjsonDOM)
    ->DenseRange(settings, small)
    ->Unit(benchmark::kMicrosecond);

// JSONValue::parse at least 5 times faster than nlohmann's parse of the same bytes.
void BM_JSONValueParseOverNlohmann(benchmark::State& state) {
  const std::string& text = document(state.range(0));
  yorune::bench::interleaved(
      state,
      [&] {
        json value = json::parse(text);
        benchmark::DoNotOptimize(value);
      },
      [&] { parseWithJSONValue(text); }, 0.2, batchFor(text));
  state.SetLabel(documentLabel(state.range(0)));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JSONValueParseOverNlohmann)
    ->DenseRange(settings, small)
    ->Unit(benchmark::kMicrosecond);

// The cost per kilobyte of a 10 MB document against that of a 100 KB one of the same kind: at
// most 1.3 times. The ratio is of the time per byte.
void BM_JSONValueParsePerKilobyte10MBOver100KB(benchmark::State& state) {
  static const std::string smallText = entriesDocument(100 * 1024);
  static const std::string largeText = entriesDocument(10 * 1024 * 1024);
  const std::size_t repeats = largeText.size() / smallText.size();
  yorune::bench::interleaved(
      state,
      [&] {
        for (std::size_t i = 0; i < repeats; ++i) parseWithJSONValue(smallText);
      },
      [&] { parseWithJSONValue(largeText); }, 1.3, 1);
  const double perByteSmall = state.counters["baseline_ns"] / static_cast<double>(repeats) /
                              static_cast<double>(smallText.size());
  const double perByteLarge = state.counters["subject_ns"] / static_cast<double>(largeText.size());
  state.counters["ratio"] = perByteLarge / perByteSmall;
  state.counters["us_per_kb_100kb"] = perByteSmall * 1024 / 1000;
  state.counters["us_per_kb_10mb"] = perByteLarge * 1024 / 1000;
}
BENCHMARK(BM_JSONValueParsePerKilobyte10MBOver100KB)->Unit(benchmark::kMillisecond);

}  // namespace
