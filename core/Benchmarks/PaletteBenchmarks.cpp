/*
 * Times the palette's work one call at a time: fuzzy matching, reading a catalog, looking up a
 * key, and updating, querying and loading the usage history. Inputs are built outside the timed
 * work, so a figure covers the call and little else. Where a benchmark takes two inputs,
 * state.range(0) picks one and the label names it. In the two that read a whole text, argument 0
 * times a baseline step without a budget, and argument 1 times the full read against 20 ms.
 */
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Input/KeyEvent.h"
#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Palette/PaletteCatalog.h"
#include "YoruneDomain/Palette/PaletteKeymap.h"
#include "YoruneDomain/Palette/PaletteUsage.h"
#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

#include "BenchmarkSupport.h"

namespace yorune {
namespace {

using text::fromScalar;

// The letters f, c and r occur in this order in the twelve characters, with c and r side by side
// in "crying", so the query is a subsequence. Both strings are normalized before the loop, which
// leaves only the matching in the figure.
void FuzzyMatchThreeInTwelve(benchmark::State& state) {
  const auto query = FuzzyMatch::normalized("fcr");
  const auto candidate = FuzzyMatch::normalized("face crying ");
  for (auto _ : state) {
    benchmark::DoNotOptimize(FuzzyMatch::match(query, candidate));
  }
  yorune::bench::budgetNanoseconds(state, 150);
}
BENCHMARK(FuzzyMatchThreeInTwelve);

// Here f and c are present but z is not, so the candidate can't match.
void FuzzyMatchNonSubsequence(benchmark::State& state) {
  const auto query = FuzzyMatch::normalized("fcz");
  const auto candidate = FuzzyMatch::normalized("face crying ");
  for (auto _ : state) {
    benchmark::DoNotOptimize(FuzzyMatch::match(query, candidate));
  }
  yorune::bench::budgetNanoseconds(state, 30);
}
BENCHMARK(FuzzyMatchNonSubsequence);

void FuzzyMatchNormalizedTwelve(benchmark::State& state) {
  const std::string latin = "Face Crying!";
  const std::string kana = "ナキガオノカオデスヨネコ";
  // Both texts have twelve characters, but the katakana takes 36 bytes in UTF-8 and the Latin text
  // 12.
  const std::string& text = state.range(0) == 0 ? latin : kana;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FuzzyMatch::normalized(text));
  }
  state.SetLabel(state.range(0) == 0 ? "latin" : "katakana");
  yorune::bench::budgetNanoseconds(state, 100);
}
BENCHMARK(FuzzyMatchNormalizedTwelve)->Arg(0)->Arg(1);

// A catalog text of 5,000 lines of all three kinds, with names, lists and skin tones.
std::string catalogText() {
  std::string text = "# generated\n";
  const char* tones[] = {"\U0001F3FB", "\U0001F3FC", "\U0001F3FD", "\U0001F3FE", "\U0001F3FF"};
  for (int i = 0; i < 5000; ++i) {
    // Of every ten lines six are emoji, three symbols and one kaomoji: 3,000, 1,500 and 500 in
    // all.
    const int kind = i % 10 < 6 ? 0 : i % 10 < 9 ? 1 : 2;
    std::string itemText;
    if (kind == 0) {
      text += "emoji\tpeople\t";
      itemText = fromScalar(0x1F300 + static_cast<char32_t>(i));
    } else if (kind == 1) {
      text += "symbol\tshapes\t";
      itemText = fromScalar(0x4E00 + static_cast<char32_t>(i));
    } else {
      text += "kaomoji\tjoy\t";
      itemText = "(^o^)ﾉ" + std::to_string(i);
    }
    text += itemText + "\t13.0\tてをふる\tてをふる\twaving hand " + std::to_string(i) +
            "\tばいばい|さようなら\twave|hello\twave|hand\t";
    // Only emoji list skin tones, five variants joined by "|". The other kinds leave the field
    // empty, but the tabs around it are still written, so "cldr" stays in the same column on every
    // line.
    if (kind == 0) {
      for (int t = 0; t < 5; ++t) text += (t ? "|" : "") + itemText + tones[t];
    }
    text += "\tcldr\n";
  }
  return text;
}

void PaletteCatalogFromText(benchmark::State& state) {
  const std::string text = catalogText();
  // With lines lost, the timing would cover less work than the budget assumes, so SkipWithError
  // keeps the loop from running. The expected count leaves out the "#" line at the top.
  if (PaletteCatalog::fromText(text).items().size() != 5000) state.SkipWithError("lines lost");
  for (auto _ : state) {
    if (state.range(0) == 0) {
      benchmark::DoNotOptimize(nonEmptyLines(text));
    } else {
      benchmark::DoNotOptimize(PaletteCatalog::fromText(text));
    }
  }
  state.SetLabel(state.range(0) == 0 ? "nonEmptyLines baseline" : "fromText");
  if (state.range(0) == 1) yorune::bench::budgetNanoseconds(state, 20e6);
}
BENCHMARK(PaletteCatalogFromText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PaletteKeymapCommand(benchmark::State& state) {
  KeyEvent event;
  event.key = state.range(0) == 0 ? KeyEvent::Key::character("d") : KeyEvent::Key::escape();
  event.modifiers = KeyEvent::Modifiers(state.range(0) == 0 ? 2 : 0);
  state.SetLabel(state.range(0) == 0 ? "Ctrl d (last but two)" : "Escape (last row)");
  for (auto _ : state) {
    benchmark::DoNotOptimize(PaletteKeymap::command(event));
  }
  yorune::bench::budgetNanoseconds(state, 100);
}
BENCHMARK(PaletteKeymapCommand)->Arg(0)->Arg(1);

// A full history: 500 records of emoji-like texts over the last months, 300 learning keys of a
// few picks each, pins and both frequent rows.
constexpr double kNow = 1.7e9;

PaletteUsage fullHistory() {
  PaletteUsage usage;
  for (int i = 0; i < 500; ++i) {
    // The times lie an hour apart, from kNow back to 499 hours before it, and the first value
    // cycles from 1 to 17.
    usage.records[fromScalar(0x1F300 + static_cast<char32_t>(i))] = {1.0 + i % 17,
                                                                     kNow - 3600.0 * (i % 2000)};
  }
  for (int k = 0; k < 300; ++k) {
    auto& picks = usage.choices["query" + std::to_string(k)];
    // Key k holds three neighbouring emoji with counts 1, 2 and 3. For "query7" they are U+1F307
    // to U+1F309, the first of which PaletteUsageRecord picks again.
    for (int p = 0; p < 3; ++p) picks[fromScalar(0x1F300 + static_cast<char32_t>(k + p))] = 1 + p;
  }
  for (int i = 0; i < 20; ++i)
    usage.pinned.push_back(fromScalar(0x1F600 + static_cast<char32_t>(i)));
  usage.frequentRows[PaletteCellShape::square] = {fromScalar(0x1F300), fromScalar(0x1F301)};
  usage.frequentRows[PaletteCellShape::wide] = {"(^^)"};
  return usage;
}

void PaletteUsageRecord(benchmark::State& state) {
  PaletteUsage usage = fullHistory();
  const std::optional<PaletteSearch::Query> query = PaletteSearch::Query{"query7", ""};
  // Already a record (i = 7) and a pick under "query7", so the benchmark times repeated use of a
  // known text, not the arrival of a new one.
  const std::string text = fromScalar(0x1F307);
  double now = kNow;
  for (auto _ : state) {
    usage.record(text, query, now);
    now += 1;
  }
  yorune::bench::budgetNanoseconds(state, 10000);
}
BENCHMARK(PaletteUsageRecord);

void PaletteUsageRecordPruning(benchmark::State& state) {
  const PaletteUsage full = fullHistory();
  for (auto _ : state) {
    state.PauseTiming();
    // Recording changes the history, so each iteration needs a fresh copy: on a reused one the
    // text and the query would be new only the first time. The copying is kept out of the figure
    // by the pause.
    PaletteUsage usage = full;
    state.ResumeTiming();
    usage.record("new text", PaletteSearch::Query{"a new query", ""}, kNow);
    benchmark::DoNotOptimize(usage);
  }
  yorune::bench::budgetNanoseconds(state, 1e6);
}
BENCHMARK(PaletteUsageRecordPruning)->Unit(benchmark::kMicrosecond);

void PaletteUsageScores(benchmark::State& state) {
  const PaletteUsage usage = fullHistory();
  for (auto _ : state) benchmark::DoNotOptimize(usage.scores(kNow));
  yorune::bench::budgetNanoseconds(state, 5e5);
}
BENCHMARK(PaletteUsageScores)->Unit(benchmark::kMicrosecond);

void PaletteUsageRefreshFrequentRow(benchmark::State& state) {
  PaletteUsage usage = fullHistory();
  const PaletteTextSet excluding(usage.pinned.begin(), usage.pinned.end());
  // The pins start at U+1F600, past the last record at U+1F4F3, and every recorded text is four
  // bytes long, so neither the exclusion nor this test turns a record away.
  const auto accepting = [](std::string_view text) { return text.size() > 1; };
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        usage.refreshFrequentRow(18, kNow, excluding, PaletteCellShape::square, accepting));
  }
  yorune::bench::budgetNanoseconds(state, 5e5);
}
BENCHMARK(PaletteUsageRefreshFrequentRow)->Unit(benchmark::kMicrosecond);

// A history file of 1 MiB: far more records and keys than the caps keep, as a worst case.
std::string historyFile() {
  PaletteUsage usage = fullHistory();
  for (int i = 0; usage.encode().compactText().size() < 1048576 - 32768; ++i) {
    // Measuring the size encodes the whole history, so it is done once per 500 added records. The
    // outer loop steps i once more after each batch, which only leaves gaps in the names: "text
    // 500" is never made. Stopping 32,768 bytes short of 1 MiB leaves about 65 bytes per record
    // for the last batch's overshoot.
    for (int j = 0; j < 500; ++j, ++i) {
      usage.records["text " + std::to_string(i)] = {1.5 + i % 7, kNow - i};
    }
  }
  return usage.encode().compactText();
}

void PaletteUsageReadFile(benchmark::State& state) {
  const std::string file = historyFile();
  for (auto _ : state) {
    if (state.range(0) == 0) {
      benchmark::DoNotOptimize(JSONValue::parse(file));
    } else {
      benchmark::DoNotOptimize(PaletteUsage::decode(JSONValue::parse(file)));
    }
  }
  state.SetLabel(state.range(0) == 0 ? "JSONValue::parse baseline" : "parse and decode");
  state.counters["bytes"] = static_cast<double>(file.size());
  if (state.range(0) == 1) yorune::bench::budgetNanoseconds(state, 20e6);
}
BENCHMARK(PaletteUsageReadFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yorune
