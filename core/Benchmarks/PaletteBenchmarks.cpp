#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Input/KeyEvent.h"
#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Palette/PaletteCatalog.h"
#include "YoruneDomain/Palette/PaletteKeymap.h"
#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

using text::fromScalar;

void FuzzyMatchThreeInTwelve(benchmark::State& state) {
  const auto query = FuzzyMatch::normalized("fcr");
  const auto candidate = FuzzyMatch::normalized("face crying ");
  for (auto _ : state) {
    benchmark::DoNotOptimize(FuzzyMatch::match(query, candidate));
  }
}
BENCHMARK(FuzzyMatchThreeInTwelve);

void FuzzyMatchNonSubsequence(benchmark::State& state) {
  const auto query = FuzzyMatch::normalized("fcz");
  const auto candidate = FuzzyMatch::normalized("face crying ");
  for (auto _ : state) {
    benchmark::DoNotOptimize(FuzzyMatch::match(query, candidate));
  }
}
BENCHMARK(FuzzyMatchNonSubsequence);

void FuzzyMatchNormalizedTwelve(benchmark::State& state) {
  const std::string latin = "Face Crying!";
  const std::string kana = "ナキガオノカオデスヨネコネコ";
  const std::string& text = state.range(0) == 0 ? latin : kana;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FuzzyMatch::normalized(text));
  }
  state.SetLabel(state.range(0) == 0 ? "latin" : "katakana");
}
BENCHMARK(FuzzyMatchNormalizedTwelve)->Arg(0)->Arg(1);

// A catalog text of 5,000 lines of all three kinds, with names, lists and skin tones.
std::string catalogText() {
  std::string text = "# generated\n";
  const char* tones[] = {"\U0001F3FB", "\U0001F3FC", "\U0001F3FD", "\U0001F3FE", "\U0001F3FF"};
  for (int i = 0; i < 5000; ++i) {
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
    if (kind == 0) {
      for (int t = 0; t < 5; ++t) text += (t ? "|" : "") + itemText + tones[t];
    }
    text += "\tcldr\n";
  }
  return text;
}

void PaletteCatalogFromText(benchmark::State& state) {
  const std::string text = catalogText();
  if (PaletteCatalog::fromText(text).items().size() != 5000) state.SkipWithError("lines lost");
  for (auto _ : state) {
    if (state.range(0) == 0) {
      benchmark::DoNotOptimize(nonEmptyLines(text));
    } else {
      benchmark::DoNotOptimize(PaletteCatalog::fromText(text));
    }
  }
  state.SetLabel(state.range(0) == 0 ? "nonEmptyLines baseline" : "fromText");
}
BENCHMARK(PaletteCatalogFromText)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PaletteKeymapCommand(benchmark::State& state) {
  KeyEvent event;
  event.key = state.range(0) == 0 ? KeyEvent::Key::character("d") : KeyEvent::Key::escape();
  event.modifiers = KeyEvent::Modifiers(state.range(0) == 0 ? 2 : 0);
  state.SetLabel(state.range(0) == 0 ? "Ctrl d (last but two)" : "Escape (last row)");
  for (auto _ : state) {
    benchmark::DoNotOptimize(PaletteKeymap::command(event));
  }
}
BENCHMARK(PaletteKeymapCommand)->Arg(0)->Arg(1);

}  // namespace
}  // namespace yorune
