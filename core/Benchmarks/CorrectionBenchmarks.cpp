#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Correction/EditDistance.h"
#include "YoruneDomain/Correction/HandShift.h"
#include "YoruneDomain/Correction/KanaEditSearch.h"
#include "YoruneDomain/Correction/KeyEditSearch.h"
#include "YoruneDomain/Correction/LooseReadings.h"
#include "YoruneDomain/Correction/MixedWordSplit.h"
#include "YoruneDomain/Correction/ReadingCorrectionRule.h"
#include "YoruneDomain/Correction/TypoCorrectionRule.h"
#include "YoruneDomain/Correction/WordLanguageJudge.h"
#include "YoruneDomain/Romaji/Composition.h"
#include "YoruneDomain/Support/Text.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::Composition;
using yorune::RomajiTable;
using yorune::SymbolSequenceSet;

// 30 keys with doubled consonants, "n" before a consonant and a pending letter at the end.
constexpr std::string_view kThirtyKeys = "kyouhaittenkidesunekonnnichiwk";

Composition typed(std::string_view keys) {
  Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
  composition.insertRomaji(keys);
  return composition;
}

void BM_Tails30Keys(benchmark::State& state) {
  const Composition composition = typed(kThirtyKeys);
  for (auto _ : state) benchmark::DoNotOptimize(composition.tails());
  yorune::bench::budgetNanoseconds(state, 2000);
}
BENCHMARK(BM_Tails30Keys);

void BM_Tails30KeysFiltered(benchmark::State& state) {
  const Composition composition = typed(kThirtyKeys);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        composition.tails({.maximumKeyCount = 8, .requiresLowercaseLetters = true}));
  }
}
BENCHMARK(BM_Tails30KeysFiltered);

// Baseline for the tails: one copy of the buffer they are taken from.
void BM_BaselineCopyComposition30Keys(benchmark::State& state) {
  const Composition composition = typed(kThirtyKeys);
  for (auto _ : state) {
    Composition copy = composition;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_BaselineCopyComposition30Keys);

void BM_DamerauLevenshtein20Kana(benchmark::State& state) {
  const std::string a = "きょうはいいてんきですねこんにちはまたね";
  const std::string b = "きようはいいでんきですねこにんちわまだね";
  for (auto _ : state) benchmark::DoNotOptimize(yorune::EditDistance::damerauLevenshtein(a, b));
  yorune::bench::budgetNanoseconds(state, 2000);
}
BENCHMARK(BM_DamerauLevenshtein20Kana);

void BM_DamerauLevenshtein20ASCII(benchmark::State& state) {
  const std::string a = "kyouhaiitenkidesunee";
  const std::string b = "kyouhaitenkkidesuene";
  for (auto _ : state) benchmark::DoNotOptimize(yorune::EditDistance::damerauLevenshtein(a, b));
  yorune::bench::budgetNanoseconds(state, 2000);
}
BENCHMARK(BM_DamerauLevenshtein20ASCII);

// Baseline for the distance: copying both texts.
void BM_BaselineCopyTwoTexts(benchmark::State& state) {
  const std::string a = "きょうはいいてんきですねこんにちはまたね";
  const std::string b = "きようはいいでんきですねこにんちわまだね";
  for (auto _ : state) {
    std::string x = a;
    std::string y = b;
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_BaselineCopyTwoTexts);

// The key-typo search as the application runs it on every key, with cheap caller functions.
// The first 24 keys are what the per-key figures have always been measured on.
constexpr std::string_view kSixtyFourKeys =
    "kyouhatenkigayoinodesukaashitahaamegafurusoudesukarakasawomottei";
static_assert(kSixtyFourKeys.size() == 64);
constexpr std::string_view kTwentyFourKeys = kSixtyFourKeys.substr(0, 24);

// Lambdas, since a function reference binds to a callable object.
const auto cheapPlausibility = [](std::string_view text) {
  return -0.5 * static_cast<double>(text.size());
};

const auto cheapModel = [](std::span<const std::string> entries) {
  std::vector<std::optional<double>> scores;
  scores.reserve(entries.size());
  for (const std::string& entry : entries) scores.emplace_back(-static_cast<double>(entry.size()));
  return scores;
};

// Where the application starts the search after the last of `keys` was typed.
std::int64_t searchStartAfterLastKey(std::string_view keys) {
  return yorune::KeyEditSearch::searchStart(keys, keys.substr(0, keys.size() - 1));
}

std::vector<yorune::ReadingCorrection> keyEditCorrections(std::string_view keys,
                                                          std::int64_t from) {
  return yorune::KeyEditSearch::corrections(
      keys, from, yorune::DefaultSettings::keyEditCandidateCount,
      yorune::DefaultSettings::keyEditCostScale, cheapPlausibility, cheapModel);
}

// The plain way: every candidate typed into a fresh buffer of its own.
std::vector<yorune::ReadingCorrection> keyEditCorrectionsTypingAfresh(std::string_view keys,
                                                                      std::int64_t from) {
  return yorune::KeyEditSearch::detail::correctionsTypingAfresh(
      keys, from, yorune::DefaultSettings::keyEditCandidateCount,
      yorune::DefaultSettings::keyEditCostScale, cheapPlausibility, cheapModel);
}

// Arguments: key count, and 1 to start where `searchStart` says after the last key, 0 for 0.
template <bool reusesTyping>
void BM_KeyEditCorrections(benchmark::State& state) {
  const std::string_view keys = kSixtyFourKeys.substr(0, static_cast<std::size_t>(state.range(0)));
  const std::int64_t from = state.range(1) == 0 ? 0 : searchStartAfterLastKey(keys);
  for (auto _ : state) {
    if constexpr (reusesTyping) {
      benchmark::DoNotOptimize(keyEditCorrections(keys, from));
    } else {
      benchmark::DoNotOptimize(keyEditCorrectionsTypingAfresh(keys, from));
    }
  }
  if constexpr (reusesTyping) {
    // From the search start at 24 keys: under 200 µs. From the first key (after a backspace):
    // under 3 ms at 24 keys and 2 ms at 64.
    if (state.range(0) == 24) yorune::bench::budgetNanoseconds(state, state.range(1) ? 200e3 : 3e6);
    if (state.range(0) == 64 && state.range(1) == 0) yorune::bench::budgetNanoseconds(state, 2e6);
  }
}
// Each search beside the same search typing every candidate afresh, per size.
#define YORUNE_KEY_EDIT_PAIR(keys, fromSearchStart) \
  BENCHMARK(BM_KeyEditCorrections<true>)            \
      ->Args({keys, fromSearchStart})               \
      ->Unit(benchmark::kMicrosecond);              \
  BENCHMARK(BM_KeyEditCorrections<false>)           \
      ->Args({keys, fromSearchStart})               \
      ->Unit(benchmark::kMicrosecond)
YORUNE_KEY_EDIT_PAIR(8, 1);
YORUNE_KEY_EDIT_PAIR(16, 1);
YORUNE_KEY_EDIT_PAIR(24, 1);
YORUNE_KEY_EDIT_PAIR(8, 0);
YORUNE_KEY_EDIT_PAIR(16, 0);
YORUNE_KEY_EDIT_PAIR(24, 0);
YORUNE_KEY_EDIT_PAIR(32, 0);
YORUNE_KEY_EDIT_PAIR(48, 0);
YORUNE_KEY_EDIT_PAIR(64, 0);

// The search from the first key grows linearly with the keys: 64 keys cost at most 2.2 times
// what 32 keys cost.
void BM_KeyEditCorrectionsLinearity(benchmark::State& state) {
  const std::string_view keys = kSixtyFourKeys;
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(keyEditCorrections(keys.substr(0, 32), 0)); },
      [&] { benchmark::DoNotOptimize(keyEditCorrections(keys, 0)); }, 2.2, 2);
}
BENCHMARK(BM_KeyEditCorrectionsLinearity)->Unit(benchmark::kMicrosecond);

// Sentences of other shapes, searched from the first key as after a backspace, at 32, 64 and 128
// keys (a long sentence typed before converting). Each is at least 128 keys.
constexpr std::string_view kOrdinarySentence =
    "watashihaashitanoasakarakaishanidekaketekaigiwoshitekarahirugohanwotabetesonoatodetomodachi"
    "toeiganiminiikutsumoridesuyoroshikuonegaishimasu";
constexpr std::string_view kLongVowelSentence =
    "kyouhatoukyouekinochikakudeyuumeinasenseinokouenwokikimashitaookunohitogaseitoutekinaikenwo"
    "iimashitagakoukouseimoooizeiimashitayo";
// "n" before vowels, consonants, "y" and another "n".
constexpr std::string_view kSyllabicNSentence =
    "konbanhasamukunarimashitanedenshanonakadehonwoyondeitarakanojogakinennnoshashinwomisetekurem"
    "ashitaannaihaminnnadegenkinikaerimashou";
constexpr std::string_view kDoubledConsonantSentence =
    "kittewokattekaettekitaraotoutogachottomatteittekaraissyonikissatenniittekoohiiwononderappawo"
    "fuitemottoyukkurishitakattatoomottanoni";
// Punctuation, digits, the table's "z" symbols and symbol sequences ("->", "<=>").
constexpr std::string_view kSymbolSentence =
    "kore->arenoshirushidesu,sore<-docchi?2024nen12gatsu25nichiha!z/nakaguroz-namiz.tenz[kakko]<="
    ">sonohoka=>kekka<=genin.owari-desu(1)ne";
constexpr std::string_view kRepeatedSentence =
    "sakuratokawasakuratokawasakuratokawasakuratokawasakuratokawasakuratokawasakuratokawasakurato"
    "kawasakuratokawasakuratokawasakuratokawa";
// English words typed as romaji: much of it is letters left unconverted.
constexpr std::string_view kEnglishSentence =
    "thisisapenandthatisabookiwanttogotoschooltomorrowmorningbecauseihaveanimportanttestwithmyfri"
    "endsandteacherafterlunchtimeokaythanks";
static_assert(kOrdinarySentence.size() >= 128 && kLongVowelSentence.size() >= 128 &&
              kSyllabicNSentence.size() >= 128 && kDoubledConsonantSentence.size() >= 128 &&
              kSymbolSentence.size() >= 128 && kRepeatedSentence.size() >= 128 &&
              kEnglishSentence.size() >= 128);

// Argument: key count. Budgets: 2 ms at 64 keys and 4.5 ms at 128.
void BM_KeyEditCorrectionsFromFirstKey(benchmark::State& state, std::string_view sentence) {
  const std::string_view keys = sentence.substr(0, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(keyEditCorrections(keys, 0));
  if (state.range(0) == 64) yorune::bench::budgetNanoseconds(state, 2e6);
  if (state.range(0) == 128) yorune::bench::budgetNanoseconds(state, 4.5e6);
}

// The longest prefix of `sentence` of at most `count` keys that ends where a syllable does, with no
// letter pending: a cut inside a syllable leaves nearly every candidate a reading with a letter
// left, dropped once typed, so that search says little of how the cost grows.
std::size_t syllableCut(std::string_view sentence, std::size_t count) {
  Composition composition(RomajiTable::standard(), SymbolSequenceSet::standard());
  std::size_t cut = 0;
  for (std::size_t at = 0; at < std::min(count, sentence.size()); ++at) {
    composition.insertRomaji(sentence.substr(at, 1));
    if (composition.pending().empty()) cut = at + 1;
  }
  return cut;
}

// How the search from the first key grows over a sentence cut where a syllable ends at or below
// each of `counts` keys (32, 64, 128 unless given), `lead` put before each cut, the searches timed
// in turn. Each ratio is scaled to a doubling of the keys actually searched ("doubling_2_1",
// "doubling_3_2", ...); "ratio" is the mean doubling from the first cut to the last: at most
// `budget`, so a longer sentence costs in proportion to its keys. Without one, the figures are
// printed alone.
constexpr std::array<std::size_t, 3> kGrowthCounts{32, 64, 128};
void BM_KeyEditCorrectionsGrowth(benchmark::State& state, std::string_view sentence,
                                 std::optional<double> budget,
                                 std::span<const std::size_t> counts = kGrowthCounts,
                                 std::string_view lead = {}) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::string> cuts;
  std::vector<Clock::duration> times(counts.size());
  for (const std::size_t count : counts) {
    cuts.push_back(std::string(lead) +
                   std::string(sentence.substr(0, syllableCut(sentence, count))));
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < cuts.size(); ++i) {
      const auto start = Clock::now();
      benchmark::DoNotOptimize(keyEditCorrections(cuts[i], 0));
      times[i] += Clock::now() - start;
    }
  }
  const auto keys = [&](std::size_t i) {
    return static_cast<double>(yorune::text::characterCount(cuts[i]));
  };
  const auto seconds = [&](std::size_t i) {
    return std::chrono::duration<double>(times[i]).count();
  };
  // The cost ratio of cut `b` over cut `a` per doubling of the keys between them.
  const auto doubling = [&](std::size_t a, std::size_t b) {
    return std::pow(seconds(b) / seconds(a), 1.0 / std::log2(keys(b) / keys(a)));
  };
  const double calls = static_cast<double>(state.iterations());
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const std::string suffix = std::to_string(i + 1);
    state.counters["keys_" + suffix] = keys(i);
    state.counters["ns_" + suffix] = seconds(i) * 1e9 / calls;
    if (i > 0) state.counters["doubling_" + suffix + "_" + std::to_string(i)] = doubling(i - 1, i);
  }
  state.counters["ratio"] = doubling(0, cuts.size() - 1);
  if (budget) state.counters["budget_ratio"] = *budget;
}

// A sentence with a doubled "n" before a vowel ("tenniitte", "annaiha": one each, past key 64)
// grows with the keys times those "n"s, each of which adds a nasal variant to every candidate
// from there on: its growth carries no budget (see the benchmarks' README).
#define YORUNE_KEY_EDIT_SENTENCE(name, sentence, growthBudget)                 \
  BENCHMARK_CAPTURE(BM_KeyEditCorrectionsFromFirstKey, name, sentence)         \
      ->Arg(32)                                                                \
      ->Arg(64)                                                                \
      ->Arg(128)                                                               \
      ->Unit(benchmark::kMicrosecond);                                         \
  BENCHMARK_CAPTURE(BM_KeyEditCorrectionsGrowth, name, sentence, growthBudget) \
      ->Unit(benchmark::kMicrosecond)
YORUNE_KEY_EDIT_SENTENCE(ordinary, kOrdinarySentence, 2.2);
YORUNE_KEY_EDIT_SENTENCE(longVowels, kLongVowelSentence, 2.2);
YORUNE_KEY_EDIT_SENTENCE(syllabicN, kSyllabicNSentence, std::nullopt);
YORUNE_KEY_EDIT_SENTENCE(doubledConsonants, kDoubledConsonantSentence, std::nullopt);
YORUNE_KEY_EDIT_SENTENCE(symbols, kSymbolSentence, 2.2);
YORUNE_KEY_EDIT_SENTENCE(repeatedSyllables, kRepeatedSentence, 2.2);
YORUNE_KEY_EDIT_SENTENCE(englishWords, kEnglishSentence, 2.2);

// One key outside ASCII (a composed "é", an "e" with a combining acute, a "ー") put at the start,
// the middle or the end of a sentence, against the same sentence without it, both searched from
// the first key: the candidates continue from the typed keys' typing whatever the keys are.
// Budgets: 1.5 on a 60-key sentence, 2 on a dense doubled-"n" text, whose every candidate has
// nasal variants.
constexpr std::string_view kSixtyKeySentence =
    "watashihaashitanoasakarakyoutonitabiwoshimasukaraoyasuminasa";
static_assert(kSixtyKeySentence.size() == 60);
constexpr std::string_view kDenseNasalText = "nninninninninninninninueaan";

void BM_KeyEditCorrectionsOutsideASCII(benchmark::State& state, std::string_view sentence,
                                       std::string_view key, double budget) {
  const std::size_t at = state.range(0) == 0   ? 0
                         : state.range(0) == 1 ? sentence.size() / 2
                                               : sentence.size();
  std::string keys(sentence);
  keys.insert(at, key);
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(keyEditCorrections(sentence, 0)); },
      [&] { benchmark::DoNotOptimize(keyEditCorrections(keys, 0)); }, budget, 1);
}
// Argument: where the key stands, 0 at the start, 1 in the middle, 2 at the end.
#define YORUNE_KEY_EDIT_OUTSIDE_ASCII(name, sentence, key, budget)                  \
  BENCHMARK_CAPTURE(BM_KeyEditCorrectionsOutsideASCII, name, sentence, key, budget) \
      ->DenseRange(0, 2)                                                            \
      ->Unit(benchmark::kMicrosecond)
YORUNE_KEY_EDIT_OUTSIDE_ASCII(sentenceComposedAcute, kSixtyKeySentence, "\u00e9", 1.5);
YORUNE_KEY_EDIT_OUTSIDE_ASCII(sentenceCombiningAcute, kSixtyKeySentence, "e\u0301", 1.5);
YORUNE_KEY_EDIT_OUTSIDE_ASCII(sentenceLongVowelMark, kSixtyKeySentence, "\u30fc", 1.5);
YORUNE_KEY_EDIT_OUTSIDE_ASCII(denseNasalComposedAcute, kDenseNasalText, "\u00e9", 2.0);
YORUNE_KEY_EDIT_OUTSIDE_ASCII(denseNasalCombiningAcute, kDenseNasalText, "e\u0301", 2.0);
YORUNE_KEY_EDIT_OUTSIDE_ASCII(denseNasalLongVowelMark, kDenseNasalText, "\u30fc", 2.0);

// Keys that are no character of their own where they stand, or no simple one: a lone combining
// acute joins the letter before it (or stands before everything), U+FE0F and a ZWJ join the letter
// before, LF joins the CR before it, a pictograph, U+0600 (a prepended mark, which joins the
// letter after it), U+037E (which NFC replaces with ";"). Each is put at byte `at` of the 60-key
// sentence, against the sentence without it, both searched from the first key. Budget: 1.5, so a
// key that joins another, or a character that is no simple scalar, costs about what another does.
void BM_KeyEditCorrectionsOutsideASCII(benchmark::State& state, std::string_view sentence,
                                       std::string_view key, std::size_t at, double budget) {
  std::string keys(sentence);
  keys.insert(at, key);
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(keyEditCorrections(sentence, 0)); },
      [&] { benchmark::DoNotOptimize(keyEditCorrections(keys, 0)); }, budget, 1);
}
// Places in the 60-key sentence: after its first key ("w"), after the "k" of "kyouto", the middle
// (after a vowel), and before key 0.
constexpr std::size_t kAfterFirstConsonant = 1;
constexpr std::size_t kAfterMiddleConsonant = 25;
constexpr std::size_t kMiddle = kSixtyKeySentence.size() / 2;
static_assert(kSixtyKeySentence.substr(kAfterMiddleConsonant - 1, 6) == "kyouto");
#define YORUNE_KEY_EDIT_JOINING_KEY(name, key, at)                                            \
  BENCHMARK_CAPTURE(BM_KeyEditCorrectionsOutsideASCII, name, kSixtyKeySentence, key, at, 1.5) \
      ->Unit(benchmark::kMicrosecond)
YORUNE_KEY_EDIT_JOINING_KEY(sentenceLoneAcuteBeforeFirstKey, "\u0301", 0);
YORUNE_KEY_EDIT_JOINING_KEY(sentenceLoneAcuteAfterFirstConsonant, "\u0301", kAfterFirstConsonant);
YORUNE_KEY_EDIT_JOINING_KEY(sentenceLoneAcuteAfterMiddleConsonant, "\u0301", kAfterMiddleConsonant);
YORUNE_KEY_EDIT_JOINING_KEY(sentenceVariationSelectorAfterFirstConsonant, "\ufe0f",
                            kAfterFirstConsonant);
YORUNE_KEY_EDIT_JOINING_KEY(sentenceCarriageReturnLineFeedAfterFirstConsonant, "\r\n",
                            kAfterFirstConsonant);
YORUNE_KEY_EDIT_JOINING_KEY(sentencePictographMiddle, "\U0001f600", kMiddle);
YORUNE_KEY_EDIT_JOINING_KEY(sentencePrependedMarkMiddle, "\u0600", kMiddle);
YORUNE_KEY_EDIT_JOINING_KEY(sentenceGreekQuestionMarkMiddle, "\u037e", kMiddle);
// A lone combining acute after the first "k" of a sentence whose "n" comes before a vowel, a
// consonant and the end, so its candidates have nasal variants.
constexpr std::string_view kNasalSentence =
    "kyouhatotemoatsuikaraaisukuriimuwotabetaitoomoimasenkaminnade";
#define YORUNE_KEY_EDIT_NASAL_SENTENCE_KEY(name, key, at)                                  \
  BENCHMARK_CAPTURE(BM_KeyEditCorrectionsOutsideASCII, name, kNasalSentence, key, at, 1.5) \
      ->Unit(benchmark::kMicrosecond)
YORUNE_KEY_EDIT_NASAL_SENTENCE_KEY(nasalSentenceLoneAcuteAfterFirstConsonant, "\u0301",
                                   kAfterFirstConsonant);
// CR LF, a ZWJ with a pictograph and U+037E in the middle of that sentence: the variant of every
// edit before them, at the doubled "n" near the end, changes the reading across them.
constexpr std::size_t kNasalMiddle = kNasalSentence.size() / 2;
YORUNE_KEY_EDIT_NASAL_SENTENCE_KEY(nasalSentenceCarriageReturnLineFeedMiddle, "\r\n", kNasalMiddle);
YORUNE_KEY_EDIT_NASAL_SENTENCE_KEY(nasalSentenceEmojiSequenceMiddle, "\u200d\U0001f600",
                                   kNasalMiddle);
YORUNE_KEY_EDIT_NASAL_SENTENCE_KEY(nasalSentenceGreekQuestionMarkMiddle, "\u037e", kNasalMiddle);
// U+037E, U+200B and a ZWJ with a pictograph after the "i" of "omoi", where most edits come
// before the doubled "n" and have its variant.
constexpr std::size_t kNasalLate = 47;
static_assert(kNasalSentence.substr(kNasalLate - 4, 4) == "omoi");
YORUNE_KEY_EDIT_NASAL_SENTENCE_KEY(nasalSentenceGreekQuestionMarkLate, "\u037e", kNasalLate);
YORUNE_KEY_EDIT_NASAL_SENTENCE_KEY(nasalSentenceZeroWidthSpaceLate, "\u200b", kNasalLate);
YORUNE_KEY_EDIT_NASAL_SENTENCE_KEY(nasalSentenceEmojiSequenceLate, "\u200d\U0001f600", kNasalLate);
// A lone combining acute before key 0 of that sentence and the 61-key one in turn, cut where a
// syllable ends at 254 keys: every candidate has the nasal variants of the typed keys' doubled
// "n"s, far from its edit.
constexpr std::string_view kSentencesInTurnOf254Keys =
    "watashihaashitanoasakarakyoutonitabiwoshimasukaraoyasuminasai"
    "kyouhatotemoatsuikaraaisukuriimuwotabetaitoomoimasenkaminnade"
    "watashihaashitanoasakarakyoutonitabiwoshimasukaraoyasuminasai"
    "kyouhatotemoatsuikaraaisukuriimuwotabetaitoomoimasenkaminnade"
    "watashihaa";
static_assert(kSentencesInTurnOf254Keys.size() == 254);
BENCHMARK_CAPTURE(BM_KeyEditCorrectionsOutsideASCII, nasalSentencesInTurnLoneAcuteBeforeFirstKey,
                  kSentencesInTurnOf254Keys, "\u0301", 0, 1.5)
    ->Unit(benchmark::kMicrosecond);

// A lone combining acute before key 0 of a sentence cut where a syllable ends at or below 32, 64,
// 128 and 256 keys. Budget: a mean doubling of 2.2, as the ASCII sentences'.
constexpr std::string_view kRepeatedSentenceOf61Keys =
    "watashihaashitanoasakarakyoutonitabiwoshimasukaraoyasuminasai"
    "watashihaashitanoasakarakyoutonitabiwoshimasukaraoyasuminasai"
    "watashihaashitanoasakarakyoutonitabiwoshimasukaraoyasuminasai"
    "watashihaashitanoasakarakyoutonitabiwoshimasukaraoyasuminasai"
    "watashihaashitanoasakarakyoutonitabiwoshimasukaraoyasuminasai";
static_assert(kRepeatedSentenceOf61Keys.size() >= 256);
constexpr std::array<std::size_t, 4> kGrowthCountsTo256{32, 64, 128, 256};
BENCHMARK_CAPTURE(BM_KeyEditCorrectionsGrowth, loneAcuteBeforeFirstKey, kRepeatedSentenceOf61Keys,
                  2.2, kGrowthCountsTo256, "\u0301")
    ->Unit(benchmark::kMicrosecond);

void BM_CorrectionDecision17Entries(benchmark::State& state) {
  std::vector<yorune::ReadingCorrection> list;
  list.push_back({.keys = "kyouhatenki", .reading = "キョウハテンキ", .score = -20.0, .cost = 0.0});
  for (int i = 0; i < 16; ++i) {
    list.push_back({.keys = "kyouhatenkk" + std::string(static_cast<std::size_t>(i), 'a'),
                    .reading = "キョウハテンカ" + std::string(static_cast<std::size_t>(i), 'x'),
                    .score = -24.0 + 0.2 * i,
                    .cost = 2.0 + 0.25 * (i % 3),
                    .plausibilityGain = 0.5 * i});
  }
  const yorune::ReadingCorrectionRule rule{yorune::TypoCorrectionLevel::standard,
                                           yorune::CorrectionSensitivity::standard, true};
  for (auto _ : state) benchmark::DoNotOptimize(rule.decision(list, "きょうはてんき"));
  yorune::bench::budgetNanoseconds(state, 5000);
}
BENCHMARK(BM_CorrectionDecision17Entries);

// Baseline for the decision: one copy of the list it judges.
void BM_BaselineCopyCorrectionList17Entries(benchmark::State& state) {
  std::vector<yorune::ReadingCorrection> list(17,
                                              {.keys = "kyouhatenki", .reading = "キョウハテンキ"});
  for (auto _ : state) {
    auto copy = list;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_BaselineCopyCorrectionList17Entries);

// English words typed among romaji: 64 keys, half of them words the test knows.
constexpr std::string_view kSixtyFourMixedKeys =
    "korehaiphonenoappdesuxyzwotsukattepdfwomiruslackdemeetingshimasu";
static_assert(kSixtyFourMixedKeys.size() == 64);

const auto cheapWordTest = [](std::string_view slice) {
  for (const std::string_view word : {"iphone", "app", "xyz", "pdf", "slack", "meeting"}) {
    if (slice == word) return true;
  }
  return false;
};

void BM_MixedWordSplit64Keys(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(yorune::MixedWordSplit::split(kSixtyFourMixedKeys, cheapWordTest));
  }
  yorune::bench::budgetNanoseconds(state, 500e3);
}
BENCHMARK(BM_MixedWordSplit64Keys)->Unit(benchmark::kMicrosecond);

// Baseline for the split: the keys typed into one composition.
void BM_BaselineType64Keys(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(typed(kSixtyFourMixedKeys));
}
BENCHMARK(BM_BaselineType64Keys)->Unit(benchmark::kMicrosecond);

void BM_WordLanguageDecide(benchmark::State& state) {
  yorune::WordLanguageJudge judge{.mode = yorune::WordLanguageJudge::Mode::englishFirst,
                                  .japaneseReadingLength = 2};
  // Lists of the size a user keeps, none of them holding the word.
  for (int i = 0; i < 50; ++i) {
    judge.settings.englishWords.push_back(
        "english" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i));
    judge.settings.japaneseWords.push_back("nihongo" + std::to_string(i));
  }
  for (int i = 0; i < 20; ++i) {
    judge.settings.rules.push_back({"rule" + std::to_string(i),
                                    yorune::WordLanguageContext::afterEnglish,
                                    yorune::WordLanguage::english});
  }
  const yorune::WordLanguageJudge::Evidence evidence{.keys = "Stone",
                                                     .isEnglishWord = true,
                                                     .reading = "すとね",
                                                     .plausibilityPerCharacter = -6.0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(judge.decide(evidence, yorune::WordLanguageContext::afterJapanese));
  }
  yorune::bench::budgetNanoseconds(state, 1000);
}
BENCHMARK(BM_WordLanguageDecide);

void BM_TypoCorrectionTails24Keys(benchmark::State& state) {
  const Composition composition = typed("watashihaxyzwpdfdesuyone");
  const yorune::TypoCorrectionRule rule{yorune::TypoCorrectionLevel::standard};
  for (auto _ : state) benchmark::DoNotOptimize(rule.tails(composition, true));
  yorune::bench::budgetNanoseconds(state, 5000);
}
BENCHMARK(BM_TypoCorrectionTails24Keys);

// The kana-edit search over a 10-character stretch of a reading, with cheap caller functions.
void BM_KanaEditCorrections10Characters(benchmark::State& state) {
  const std::string reading = "きょうはいいてんきですね";
  const std::vector<yorune::PositionRange> stretch{{1, 11}};
  const auto nothingLeft = [](std::string_view) { return std::vector<yorune::PositionRange>{}; };
  for (auto _ : state) {
    benchmark::DoNotOptimize(yorune::KanaEditSearch::corrections(
        reading, stretch, yorune::DefaultSettings::kanaEditCandidateCount,
        yorune::DefaultSettings::keyEditCostScale, cheapPlausibility, nothingLeft, cheapModel));
  }
  yorune::bench::budgetNanoseconds(state, 350e3);
}
BENCHMARK(BM_KanaEditCorrections10Characters)->Unit(benchmark::kMicrosecond);

// Baseline for the kana-edit search: the key-typo search from where the application starts it.
void BM_BaselineKeyEditCorrectionsFromSearchStart(benchmark::State& state) {
  const std::int64_t from = searchStartAfterLastKey(kTwentyFourKeys);
  for (auto _ : state) benchmark::DoNotOptimize(keyEditCorrections(kTwentyFourKeys, from));
}
BENCHMARK(BM_BaselineKeyEditCorrectionsFromSearchStart)->Unit(benchmark::kMicrosecond);

void BM_LooseReadingVariants10Characters(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(yorune::LooseReadings::variants("しゅうがくりょこうだ"));
  yorune::bench::budgetNanoseconds(state, 10e3);
}
BENCHMARK(BM_LooseReadingVariants10Characters);

void BM_HandShiftVariants10Keys(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        yorune::HandShift::variants("gstrwfahdu", yorune::KeyboardGeometry::qwerty()));
  }
  yorune::bench::budgetNanoseconds(state, 10e3);
}
BENCHMARK(BM_HandShiftVariants10Keys);

// Baseline for the two variant makers: one copy of a 10-character reading.
void BM_BaselineCopy10Characters(benchmark::State& state) {
  const std::string reading = "しゅうがくりょこうだ";
  for (auto _ : state) {
    std::string copy = reading;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_BaselineCopy10Characters);

}  // namespace
