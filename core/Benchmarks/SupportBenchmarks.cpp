#include <string>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Support/Text.h"

namespace {

std::string repeated(std::string_view unit, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += unit;
  return text;
}

std::size_t plainScalarCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

void BM_PlainScalarCountKana(benchmark::State& state) {
  const std::string text = repeated("にほんごのにゅうりょく", 1024);
  for (auto _ : state) benchmark::DoNotOptimize(plainScalarCount(text));
}
BENCHMARK(BM_PlainScalarCountKana);

void BM_CharacterCountKana(benchmark::State& state) {
  const std::string text = repeated("にほんごのにゅうりょく", 1024);
  for (auto _ : state) benchmark::DoNotOptimize(yorune::text::characterCount(text));
}
BENCHMARK(BM_CharacterCountKana);

void BM_PlainScalarCountASCII(benchmark::State& state) {
  const std::string text = repeated("romaji input method ", 1024);
  for (auto _ : state) benchmark::DoNotOptimize(plainScalarCount(text));
}
BENCHMARK(BM_PlainScalarCountASCII);

void BM_CharacterCountASCII(benchmark::State& state) {
  const std::string text = repeated("romaji input method ", 1024);
  for (auto _ : state) benchmark::DoNotOptimize(yorune::text::characterCount(text));
}
BENCHMARK(BM_CharacterCountASCII);

}  // namespace
