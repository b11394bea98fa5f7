#include <cstddef>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Script/KanaWidth.h"

#include "BenchmarkSupport.h"

namespace {

// About 1 KB of kana with the long-vowel mark and punctuation mixed in.
std::string kilobyte(std::string_view unit) {
  std::string text;
  while (text.size() + unit.size() <= 1024) text += unit;
  return text;
}

const std::string& hiraganaText() {
  static const std::string text = kilobyte("にほんごのにゅうりょく、らーめんとぎょうざ。");
  return text;
}

const std::string& katakanaText() {
  static const std::string text = kilobyte("ニホンゴノニュウリョク、ラーメントギョウザ。");
  return text;
}

// The baseline of each conversion is a plain copy of the same text into a new string, the least
// any conversion that returns a new text costs.
void BM_KanaWidthKatakanaOverCopy(benchmark::State& state) {
  const std::string& text = hiraganaText();
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(std::string(text)); },
      [&] { benchmark::DoNotOptimize(yorune::KanaWidth::katakana(text)); }, 3);
}
BENCHMARK(BM_KanaWidthKatakanaOverCopy);

void BM_KanaWidthHiraganaOverCopy(benchmark::State& state) {
  const std::string& text = katakanaText();
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(std::string(text)); },
      [&] { benchmark::DoNotOptimize(yorune::KanaWidth::hiragana(text)); }, 3);
}
BENCHMARK(BM_KanaWidthHiraganaOverCopy);

}  // namespace
