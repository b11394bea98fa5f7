#include <cstddef>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Script/KanaWidth.h"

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

// The baseline: a plain byte-by-byte copy of the same text into a new string.
std::string plainCopy(std::string_view text) {
  std::string copy;
  copy.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) copy[i] = text[i];
  return copy;
}

void BM_PlainCopyKana(benchmark::State& state) {
  const std::string& text = hiraganaText();
  for (auto _ : state) benchmark::DoNotOptimize(plainCopy(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainCopyKana);

void BM_KanaWidthKatakana(benchmark::State& state) {
  const std::string& text = hiraganaText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::KanaWidth::katakana(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_KanaWidthKatakana);

void BM_KanaWidthHiragana(benchmark::State& state) {
  const std::string& text = katakanaText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::KanaWidth::hiragana(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_KanaWidthHiragana);

}  // namespace
