/*
 * Times five kana and width conversions against ICU's transliterators, each pair on the same
 * kilobyte of UTF-8 text. A registered function picks a conversion, an ICU identifier and a text
 * that the conversion changes, and passes them to one shared template. The template fetches the
 * transliterator, then has both sides timed in turn under one limit. Texts and transliterators are
 * function-local statics, built on first use and before the timed calls, so their cost stays out
 * of the figures.
 */
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "YoruneDomain/Script/KanaWidth.h"

#include "BenchmarkSupport.h"

namespace {

// About 1 KB of text made of one unit repeated.
std::string kilobyte(std::string_view unit) {
  // Only whole units are added, so no UTF-8 sequence is cut: the 66-byte hiragana unit fits 15
  // times, giving 990 bytes. The unit must not be empty, or the loop would never end.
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

const std::string& asciiText() {
  static const std::string text = kilobyte("Romaji input, 2024 edition! ");
  return text;
}

const std::string& fullwidthText() {
  // Each of these characters takes three bytes, so this text holds 323 characters where the ASCII
  // one holds 1,008; compare times within a benchmark, not between the two.
  static const std::string text = kilobyte("Ｒｏｍａｊｉ　ｉｎｐｕｔ，　２０２４！");
  return text;
}

// ICU's transliterator of that name, made once: what an application without this library would
// call. It works on UTF-16, so a call converts from UTF-8 and back, as ours takes and gives UTF-8.
const icu::Transliterator& transliterator(const char* id) {
  // One status serves all four creations, and ICU does nothing when handed a failed status, so one
  // failure leaves the later entries null as well.
  UErrorCode status = U_ZERO_ERROR;
  static const std::unique_ptr<icu::Transliterator> made[] = {
      std::unique_ptr<icu::Transliterator>(
          icu::Transliterator::createInstance("Hiragana-Katakana", UTRANS_FORWARD, status)),
      std::unique_ptr<icu::Transliterator>(
          icu::Transliterator::createInstance("Katakana-Hiragana", UTRANS_FORWARD, status)),
      std::unique_ptr<icu::Transliterator>(
          icu::Transliterator::createInstance("Fullwidth-Halfwidth", UTRANS_FORWARD, status)),
      std::unique_ptr<icu::Transliterator>(
          icu::Transliterator::createInstance("Halfwidth-Fullwidth", UTRANS_FORWARD, status)),
  };
  for (const auto& transliterator : made) {
    if (transliterator && transliterator->getID() == icu::UnicodeString(id)) return *transliterator;
  }
  // Reached for an identifier not in the list or a transliterator that could not be made: stopping
  // beats timing against nothing.
  std::abort();
}

std::string transliterated(const icu::Transliterator& transliterator, const std::string& text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
  // Rewrites the string in place.
  transliterator.transliterate(unicode);
  std::string result;
  unicode.toUTF8String(result);
  return result;
}

// Each conversion against ICU's transliterator on the same text: at least 10 times faster.
template <std::string (*convert)(std::string_view)>
void kanaWidthOverTransliterator(benchmark::State& state, const char* id, const std::string& text) {
  const icu::Transliterator& peer = transliterator(id);
  // ICU is the base and the limit is a ratio to it: if ICU takes 50 µs, the conversion may take 5
  // µs.
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(transliterated(peer, text)); },
      [&] { benchmark::DoNotOptimize(convert(text)); }, 0.1);
  state.SetLabel(id);
}

void BM_KanaWidthKatakanaOverTransliterator(benchmark::State& state) {
  kanaWidthOverTransliterator<yorune::KanaWidth::katakana>(state, "Hiragana-Katakana",
                                                           hiraganaText());
}
BENCHMARK(BM_KanaWidthKatakanaOverTransliterator);

void BM_KanaWidthHiraganaOverTransliterator(benchmark::State& state) {
  kanaWidthOverTransliterator<yorune::KanaWidth::hiragana>(state, "Katakana-Hiragana",
                                                           katakanaText());
}
BENCHMARK(BM_KanaWidthHiraganaOverTransliterator);

void BM_KanaWidthHalfwidthKatakanaOverTransliterator(benchmark::State& state) {
  kanaWidthOverTransliterator<yorune::KanaWidth::halfwidthKatakana>(state, "Fullwidth-Halfwidth",
                                                                    katakanaText());
}
BENCHMARK(BM_KanaWidthHalfwidthKatakanaOverTransliterator);

void BM_KanaWidthFullwidthASCIIOverTransliterator(benchmark::State& state) {
  kanaWidthOverTransliterator<yorune::KanaWidth::fullwidthASCII>(state, "Halfwidth-Fullwidth",
                                                                 asciiText());
}
BENCHMARK(BM_KanaWidthFullwidthASCIIOverTransliterator);

void BM_KanaWidthHalfwidthASCIIOverTransliterator(benchmark::State& state) {
  // Shares its ICU identifier, and so its label, with the halfwidth katakana benchmark; only the
  // text makes ICU convert ASCII here.
  kanaWidthOverTransliterator<yorune::KanaWidth::halfwidthASCII>(state, "Fullwidth-Halfwidth",
                                                                 fullwidthText());
}
BENCHMARK(BM_KanaWidthHalfwidthASCIIOverTransliterator);

}  // namespace
