#include <string>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Support/Text.h"

#include "BenchmarkSupport.h"

namespace {

std::string repeated(std::string_view unit, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += unit;
  return text;
}

// The baseline: counting scalars by their lead bytes, the least any character count can do.
std::size_t plainScalarCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

const std::string& kanaText() {
  static const std::string text = repeated("にほんごのにゅうりょく", 1024);
  return text;
}

const std::string& asciiText() {
  static const std::string text = repeated("romaji input method ", 1024);
  return text;
}

// Kanji, kana and punctuation as a sentence has them: still all on the fast path.
const std::string& japaneseText() {
  static const std::string text = repeated("「変換候補」を選んで、確定する…次へ。", 1024);
  return text;
}

// An emoji sequence now and then sends a short stretch to the break iterator.
const std::string& kanaWithEmojiText() {
  static const std::string text =
      repeated("にほんごのにゅうりょく👍🏽ですね", 1024);
  return text;
}

void BM_PlainScalarCountKana(benchmark::State& state) {
  const std::string& text = kanaText();
  for (auto _ : state) benchmark::DoNotOptimize(plainScalarCount(text));
}
BENCHMARK(BM_PlainScalarCountKana);

void BM_CharacterCountKana(benchmark::State& state) {
  const std::string& text = kanaText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::text::characterCount(text));
}
BENCHMARK(BM_CharacterCountKana);

void BM_PlainScalarCountASCII(benchmark::State& state) {
  const std::string& text = asciiText();
  for (auto _ : state) benchmark::DoNotOptimize(plainScalarCount(text));
}
BENCHMARK(BM_PlainScalarCountASCII);

void BM_CharacterCountASCII(benchmark::State& state) {
  const std::string& text = asciiText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::text::characterCount(text));
}
BENCHMARK(BM_CharacterCountASCII);

// Counting characters of 1 KB of kana, and of ASCII, costs at most 3 times the plain scalar count.
void BM_CharacterCountOverScalarCount(benchmark::State& state) {
  const std::string& text = state.range(0) == 0 ? kanaText() : asciiText();
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(plainScalarCount(text)); },
      [&] { benchmark::DoNotOptimize(yorune::text::characterCount(text)); }, 3, 64);
}
BENCHMARK(BM_CharacterCountOverScalarCount)->ArgName("ascii")->Arg(0)->Arg(1);

void BM_PlainScalarCountJapanese(benchmark::State& state) {
  const std::string& text = japaneseText();
  for (auto _ : state) benchmark::DoNotOptimize(plainScalarCount(text));
}
BENCHMARK(BM_PlainScalarCountJapanese);

void BM_CharacterCountJapanese(benchmark::State& state) {
  const std::string& text = japaneseText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::text::characterCount(text));
}
BENCHMARK(BM_CharacterCountJapanese);

void BM_PlainScalarCountKanaWithEmoji(benchmark::State& state) {
  const std::string& text = kanaWithEmojiText();
  for (auto _ : state) benchmark::DoNotOptimize(plainScalarCount(text));
}
BENCHMARK(BM_PlainScalarCountKanaWithEmoji);

void BM_CharacterCountKanaWithEmoji(benchmark::State& state) {
  const std::string& text = kanaWithEmojiText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::text::characterCount(text));
}
BENCHMARK(BM_CharacterCountKanaWithEmoji);

// Kana with an emoji every twentieth character: plain ones, skin tones, ZWJ sequences, flags,
// variation selectors and keycaps in turn.
const std::string& kanaWithEmojiEveryTwentyText() {
  static const std::string text = [] {
    const std::string_view emoji[] = {
        "\U0001F600",
        "\U0001F44D\U0001F3FD",
        "\U0001F468\u200D\U0001F469\u200D\U0001F467",
        "\U0001F1EF\U0001F1F5",
        "\u2764\uFE0F",
        "\U0001F469\U0001F3FB\u200D\U0001F4BB",
        "1\uFE0F\u20E3",
        "\U0001F3F3\uFE0F\u200D\U0001F308",
    };
    const std::string kana = "にほんごのにゅうりょくはかなですよね";  // 19 characters
    std::string built;
    for (std::size_t i = 0; built.size() < 4096; ++i) {
      built += kana;
      built += emoji[i % std::size(emoji)];
    }
    return built;
  }();
  return text;
}

// Counting characters of kana with emoji, at most eight times the scalar count of the same text.
void BM_CharacterCountKanaWithEmojiEveryTwentyInterleaved(benchmark::State& state) {
  const std::string& text = kanaWithEmojiEveryTwentyText();
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(plainScalarCount(text)); },
      [&] { benchmark::DoNotOptimize(yorune::text::characterCount(text)); }, 8.0);
}
BENCHMARK(BM_CharacterCountKanaWithEmojiEveryTwentyInterleaved);

// Iterating characters one by one, against the same baseline.
void BM_CharactersKana(benchmark::State& state) {
  const std::string& text = kanaText();
  for (auto _ : state) {
    std::size_t count = 0;
    for (std::string_view character : yorune::text::Characters(text)) {
      benchmark::DoNotOptimize(character);
      ++count;
    }
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_CharactersKana);

// The last few characters of a long text cost no pass over the whole of it.
void BM_SuffixKana(benchmark::State& state) {
  const std::string& text = kanaText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::text::suffix(text, 3));
}
BENCHMARK(BM_SuffixKana);

}  // namespace
