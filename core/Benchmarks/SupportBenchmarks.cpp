#include <cstddef>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include "YoruneDomain/Support/Text.h"

#include "BenchmarkSupport.h"

namespace {

std::string repeated(std::string_view unit, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += unit;
  return text;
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

void BM_CharacterCountKana(benchmark::State& state) {
  const std::string& text = kanaText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::text::characterCount(text));
}
BENCHMARK(BM_CharacterCountKana);

void BM_CharacterCountASCII(benchmark::State& state) {
  const std::string& text = asciiText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::text::characterCount(text));
}
BENCHMARK(BM_CharacterCountASCII);

void BM_CharacterCountJapanese(benchmark::State& state) {
  const std::string& text = japaneseText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::text::characterCount(text));
}
BENCHMARK(BM_CharacterCountJapanese);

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

// ICU's character break iterator over the UTF-8 text itself, made once: what an application
// without this library would count characters with.
std::size_t breakIteratorCount(const std::string& text) {
  static icu::BreakIterator* const iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status);
  }();
  UErrorCode status = U_ZERO_ERROR;
  UText unicode = UTEXT_INITIALIZER;
  utext_openUTF8(&unicode, text.data(), static_cast<std::int64_t>(text.size()), &status);
  iterator->setText(&unicode, status);
  std::size_t count = 0;
  for (iterator->first(); iterator->next() != icu::BreakIterator::DONE;) ++count;
  utext_close(&unicode);
  return count;
}

// Counting characters against the break iterator on the same text: at least 10 times faster on
// kana and on ASCII, 3 times on kana with an emoji every twentieth character.
void BM_CharacterCountOverBreakIterator(benchmark::State& state) {
  static const std::string* const texts[] = {&kanaText(), &asciiText(),
                                             &kanaWithEmojiEveryTwentyText()};
  static const char* const labels[] = {"kana", "ASCII", "kana with emoji"};
  const std::string& text = *texts[state.range(0)];
  if (breakIteratorCount(text) != yorune::text::characterCount(text)) {
    state.SkipWithError("the counts differ");
    return;
  }
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(breakIteratorCount(text)); },
      [&] { benchmark::DoNotOptimize(yorune::text::characterCount(text)); },
      state.range(0) == 2 ? 1.0 / 3 : 0.1, 16);
  state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_CharacterCountOverBreakIterator)->DenseRange(0, 2);

// Iterating characters one by one.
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
