#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Notes/UsageDictionary.h"
#include "YoruneDomain/Script/TextLines.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::UsageDictionary;

// A meanings file of `lines` lines: five-row verbs, adjectives and nouns with two-kana stems over
// 40 initials, so that each initial holds some 250 entries, as a real file's common initials do.
std::string meaningsFile(int lines) {
  static constexpr const char* kana[] = {
      "あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ", "さ", "し", "す", "せ",
      "そ", "た", "ち", "つ", "て", "と", "な", "に", "ぬ", "ね", "の", "は", "ひ", "ふ",
      "へ", "ほ", "ま", "み", "む", "め", "も", "や", "ゆ", "よ", "ら", "り"};
  static constexpr const char* kanji[] = {"書", "読", "走", "歩", "話", "見", "聞", "思",
                                          "考", "知", "重", "軽", "高", "低", "長", "短"};
  std::string text = "# generated\n";
  for (int i = 0; i < lines; ++i) {
    const std::string reading = std::string(kana[i % 40]) + kana[(i / 40) % 40];
    const std::string stem = std::string(kanji[i % 16]) + kanji[(i / 16) % 16];
    switch (i % 3) {
      case 0:
        text += reading + "く\t" + stem + "く\t五段・カ行\t1. 意味。「例文」\\n2. 別の意味\t動詞\n";
        break;
      case 1:
        text += reading + "い\t" + stem + "い\t形容詞\t様子を表す\t形容詞\n";
        break;
      default:
        text += reading + "\t" + stem + "\t*\t〈分野〉名詞の意味\t名詞\n";
        break;
    }
  }
  return text;
}

void BM_ReadMeaningsFile(benchmark::State& state) {
  const std::string text = meaningsFile(10000);
  for (auto _ : state) {
    UsageDictionary dictionary(text);
    benchmark::DoNotOptimize(dictionary);
  }
  yorune::bench::budgetNanoseconds(state, 100'000'000);
}
BENCHMARK(BM_ReadMeaningsFile)->Unit(benchmark::kMillisecond);

// Baseline for the reader: splitting the same text into lines and fields, and nothing else.
void BM_BaselineSplitLinesAndFields(benchmark::State& state) {
  const std::string text = meaningsFile(10000);
  for (auto _ : state) {
    std::size_t fields = 0;
    for (const std::string& line : yorune::nonEmptyLines(text)) {
      for (const char c : line) fields += c == '\t';
    }
    benchmark::DoNotOptimize(fields);
  }
}
BENCHMARK(BM_BaselineSplitLinesAndFields)->Unit(benchmark::kMillisecond);

void BM_NoteForInflectedWord(benchmark::State& state) {
  const UsageDictionary dictionary(meaningsFile(10000));
  // An inflected verb of the file, a noun followed by する, and a word the file does not know.
  const std::vector<std::pair<std::string, std::string>> probes{
      {"書書いた", "ああいた"}, {"走書する", "うあする"}, {"猫", "あかさ"}};
  if (!dictionary.note(probes[0].first, probes[0].second) ||
      !dictionary.note(probes[1].first, probes[1].second)) {
    state.SkipWithError("the probes do not find their entries");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [word, reading] = probes[i++ % probes.size()];
    benchmark::DoNotOptimize(dictionary.note(word, reading));
  }
  yorune::bench::budgetNanoseconds(state, 5'000);
}
BENCHMARK(BM_NoteForInflectedWord)->Unit(benchmark::kMicrosecond);

}  // namespace
