#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Sync/SettingsCoding.h"
#include "YoruneDomain/Sync/SettingsSchema.h"

#include "BenchmarkSupport.h"
#include "CountingAllocator.h"
#include "SettingsFixture.h"

namespace {

using yorune::JSONValue;
using yorune::Settings;
using yorune::SettingsObject;
namespace SettingsCoding = yorune::SettingsCoding;

const SettingsObject& fullObject() {
  static const SettingsObject object =
      *JSONValue::parse(yorune::bench::fullSettingsText()).objectValue();
  return object;
}

void BM_Decode(benchmark::State& state) {
  const std::string& text = yorune::bench::fullSettingsText();
  for (auto _ : state) benchmark::DoNotOptimize(SettingsCoding::decode(text));
  yorune::bench::budgetNanoseconds(state, 1e6);
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

// A file of about `kilobytes` KB that carries one unknown key: arrays nested 500 deep (shape 0),
// or flat arrays of small numbers (shape 1).
std::string carriedOverFile(std::int64_t shape, std::int64_t kilobytes) {
  const std::size_t bytes = static_cast<std::size_t>(kilobytes) << 10;
  std::string item = std::string(500, '[') + "1" + std::string(500, ']');
  if (shape == 1) {
    item = "[";
    for (int i = 0; i < 200; ++i) item += (i > 0 ? "," : "") + std::to_string(i * 37 % 1000);
    item += "]";
  }
  std::string text = R"({"schemaVersion":21,"carried":[)";
  for (std::size_t i = 0; text.size() + item.size() + 3 < bytes; ++i) {
    if (i > 0) text += ',';
    text += item;
  }
  return text + "]}";
}

// Reading such a file costs at most three parses of it: what the reader carries over is taken
// from the document it parsed, not copied node by node.
void BM_DecodeOverParse(benchmark::State& state) {
  const std::string text = carriedOverFile(state.range(0), state.range(1) << 10);
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(JSONValue::parse(text)); },
      [&] { benchmark::DoNotOptimize(SettingsCoding::decode(text)); }, 3, 1);
}
BENCHMARK(BM_DecodeOverParse)
    ->ArgNames({"shape", "MB"})
    ->ArgsProduct({{0, 1}, {1, 10}})
    ->Unit(benchmark::kMillisecond);

// Writing back such a file reads what it carries where it lies: the heap held at the peak of
// decoding it and then encoding the settings is at most 1.3 times that of decoding it alone. Files
// of 1 MB and of the most a written file may hold, the options beside the carried key included
// (9,152 KB), are written; one of 10 MB passes that limit, so its encoding is refused
// ("written_bytes" 0) once measured, without building a text.
void BM_DecodeAndEncodePeakHeap(benchmark::State& state) {
  const std::string text = carriedOverFile(state.range(0), state.range(1));
  yorune::bench::AllocationMeasure decode;
  yorune::bench::AllocationMeasure roundTrip;
  std::size_t written = 0;
  for (auto _ : state) {
    decode = yorune::bench::measureAllocations([&] { return SettingsCoding::decode(text); });
    roundTrip = yorune::bench::measureAllocations([&] {
      std::string file;
      try {
        file = SettingsCoding::encode(SettingsCoding::decode(text));
      } catch (const yorune::EncodingError&) {
      }
      written = file.size();
      return file;
    });
  }
  yorune::bench::budgetBytesRatio(state, static_cast<double>(decode.peakBytes),
                                  static_cast<double>(roundTrip.peakBytes), 1.3);
  state.counters["file_bytes"] = static_cast<double>(text.size());
  state.counters["written_bytes"] = static_cast<double>(written);
}
BENCHMARK(BM_DecodeAndEncodePeakHeap)
    ->ArgNames({"shape", "KB"})
    ->ArgsProduct({{0, 1}, {1024, 9152, 10240}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A file of about `kilobytes` KB whose keymap carries what no binding is: one element, an array
// of arrays nested 500 deep (shape 0); one element, an object holding such arrays (shape 1);
// elements each nested 500 deep (shape 2); or one element, a flat array of digits (shape 3). The
// file claims `schema` (none for 0), and with `legacy` holds the key settings of early releases
// beside the keymap.
std::string olderFile(std::int64_t shape, std::int64_t schema, bool legacy,
                      std::int64_t kilobytes) {
  const std::size_t bytes = static_cast<std::size_t>(kilobytes) << 10;
  std::string text = "{";
  if (schema > 0) text += R"("schemaVersion":)" + std::to_string(schema) + ",";
  if (legacy) {
    text += R"("conversionKeys":{"commands":{"nextCandidate":[{"key":{"space":{}},"shift":false,)"
            R"("control":false,"option":false}],"nextSegment":[]}},)"
            R"("modeKeys":{"eisu":"none","kana":"toggle"},)";
  }
  const std::string deep = std::string(500, '[') + "1" + std::string(500, ']');
  const std::string opening[] = {"[[", R"([{"carried":[)", "[", "[["};
  const std::string closing[] = {"]]", "]}]", "]", "]]"};
  const std::size_t index = static_cast<std::size_t>(shape);
  text += R"("keymap":)" + opening[index];
  const std::string_view item = shape == 3 ? std::string_view("7") : std::string_view(deep);
  for (std::size_t i = 0; text.size() + item.size() + 8 < bytes; ++i) {
    if (i > 0) text += ',';
    text += item;
  }
  return text + closing[index] + "}";
}

// Reading a file of an older schema whose keymap carries large values costs about what reading one
// of the current schema does: the steps hand on what the keymap carries instead of copying it on
// every step. The most heap held is at most 1.5 times that of parsing the file, and the time at
// most three times.
void BM_DecodeOlderFileOverParse(benchmark::State& state) {
  const std::string text =
      olderFile(state.range(0), state.range(1), state.range(2) != 0, state.range(3));
  // The thread's parser grows to the file once, outside the measure.
  benchmark::DoNotOptimize(JSONValue::parse(text));
  const yorune::bench::AllocationMeasure parse =
      yorune::bench::measureAllocations([&] { return JSONValue::parse(text); });
  const yorune::bench::AllocationMeasure decode =
      yorune::bench::measureAllocations([&] { return SettingsCoding::decode(text); });
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(JSONValue::parse(text)); },
      [&] { benchmark::DoNotOptimize(SettingsCoding::decode(text)); }, 3, 1);
  yorune::bench::budgetBytesRatio(state, static_cast<double>(parse.peakBytes),
                                  static_cast<double>(decode.peakBytes), 1.5);
  state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DecodeOlderFileOverParse)
    ->ArgNames({"shape", "schema", "legacy", "KB"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 10, 21}, {0}, {1024, 8800}})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 21}, {1}, {1024, 8800}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// An object without legacy keys goes straight to the reader, checked for what no file can hold
// on the way: at most 1.3 times reading it.
void BM_SettingsFromOverReader(benchmark::State& state) {
  const SettingsObject& object = fullObject();
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(Settings::decode(object)); },
      [&] { benchmark::DoNotOptimize(SettingsCoding::settings(object)); }, 1.3, 2);
}
BENCHMARK(BM_SettingsFromOverReader)->Unit(benchmark::kMillisecond);

// What reading allocates beyond the parse of the same bytes: at most twice what the settings
// it returns hold, so no text round trip and no second copy of the document.
void BM_DecodeAllocations(benchmark::State& state) {
  const std::string& text = yorune::bench::fullSettingsText();
  yorune::bench::AllocationMeasure parse;
  yorune::bench::AllocationMeasure decode;
  for (auto _ : state) {
    parse = yorune::bench::measureAllocations([&] { return JSONValue::parse(text); });
    decode = yorune::bench::measureAllocations([&] { return SettingsCoding::decode(text); });
  }
  const double beyondParse =
      static_cast<double>(decode.allocatedBytes) - static_cast<double>(parse.allocatedBytes);
  state.counters["parse_peak_bytes"] = static_cast<double>(parse.peakBytes);
  state.counters["decode_peak_bytes"] = static_cast<double>(decode.peakBytes);
  yorune::bench::budgetBytesRatio(state, static_cast<double>(decode.retainedBytes), beyondParse, 2);
}
BENCHMARK(BM_DecodeAllocations)->Iterations(3);

// A version-1 file with the full file's customised 300-binding keymap runs all twenty steps:
// under 5 ms, and at most 20 times one decoding and encoding of that keymap.
SettingsObject versionOneKeymap() {
  return SettingsObject{{"schemaVersion", JSONValue::number(1)},
                        {"keymap", yorune::bench::fullSettings().keymap.encode()}};
}

void BM_TwentySteps(benchmark::State& state) {
  const SettingsObject stored = versionOneKeymap();
  for (auto _ : state) {
    SettingsObject settings = stored;
    yorune::SettingsSchema::migrate(settings);
    benchmark::DoNotOptimize(settings);
  }
  yorune::bench::budgetNanoseconds(state, 5e6);
}
BENCHMARK(BM_TwentySteps)->Unit(benchmark::kMillisecond);

void BM_TwentyStepsOverKeymapRoundTrip(benchmark::State& state) {
  const SettingsObject stored = versionOneKeymap();
  const JSONValue& keymap = stored.at("keymap");
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(yorune::Keymap::decode(keymap).encode()); },
      [&] {
        SettingsObject settings = stored;
        yorune::SettingsSchema::migrate(settings);
        benchmark::DoNotOptimize(settings);
      },
      20, 1);
}
BENCHMARK(BM_TwentyStepsOverKeymapRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
