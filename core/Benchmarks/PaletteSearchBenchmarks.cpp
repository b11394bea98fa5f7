// The palette search over a catalog of 5,000 items made from ICU's own data (see
// PaletteFixture.h), and over one of 20,000 for the queries that most items match only
// scattered. It also writes the items and queries for the peer comparison script beside this
// binary.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Palette/PaletteSearch.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

#include "BenchmarkSupport.h"
#include "PaletteFixture.h"

namespace yorune {
namespace {

using Query = PaletteSearch::Query;

struct Fixture {
  PaletteCatalog catalog;
  EmojiSynonyms synonyms;
  struct Case {
    std::string label;
    std::string form;
    Query query;
  };
  std::vector<Case> queries;
  // The first query of the scattered words, which have budgets of their own.
  std::size_t firstScatteredWord = 0;
};

Fixture makeFixture() {
  bench::PaletteFixture made = bench::paletteFixture(5000);
  Fixture fixture{std::move(made.catalog), std::move(made.synonyms), {}};

  // Queries of every class from words, names and shortcodes of the catalog: typed letters with
  // their kana at lengths 1, 2, 3, 5 and 8 (one letter, two letters, romaji with kana), the kana
  // alone, shortcodes, a whole word typed, and scattered letters of a name.
  const auto& catalogItems = fixture.catalog.items();
  const std::vector<std::size_t> picks{11, 1207, 3001, 4400};
  for (std::size_t pick : picks) {
    const PaletteItem& item = catalogItems[pick];
    const std::vector<std::string> words = item.englishName.empty()
                                               ? std::vector<std::string>{"symbol"}
                                               : bench::paletteWords(item.englishName);
    std::string word = words.front();
    while (word.size() < 8) word += word;
    std::string code = item.shortcodes.front();
    while (code.size() < 8) code += code;
    for (std::size_t length : {1, 2, 3, 5, 8}) {
      const std::string typed = word.substr(0, length);
      const std::string suffix = "/" + std::to_string(length) + "/" + typed;
      fixture.queries.push_back(
          {"romaji+kana" + suffix, "romaji+kana", {typed, bench::paletteKana(typed)}});
      fixture.queries.push_back({"kana" + suffix, "kana", {"", bench::paletteKana(typed)}});
      fixture.queries.push_back(
          {"shortcode/" + std::to_string(length) + "/" + code.substr(0, length),
           "shortcode",
           {":" + code.substr(0, length), ""}});
    }
    fixture.queries.push_back({"word/" + words.back(), "romaji", {words.back(), ""}});
    // Every other letter of the name's words run together: in order, but never contiguous.
    std::string letters;
    for (const std::string& w : words) letters += w;
    std::string scattered;
    for (std::size_t i = 0; i < letters.size() && scattered.size() < 4; i += 2) {
      scattered += letters[i];
    }
    fixture.queries.push_back({"scattered/" + scattered, "romaji", {scattered, ""}});
  }
  // Words that most items hold only scattered, so that most results come from aligning.
  fixture.firstScatteredWord = fixture.queries.size();
  for (const std::string_view word : bench::paletteScatteredWords()) {
    fixture.queries.push_back({"words/" + std::string(word), "romaji", {std::string(word), ""}});
  }
  return fixture;
}

const Fixture& fixture() {
  static const Fixture value = makeFixture();
  return value;
}

const PaletteSearch& index() {
  static const PaletteSearch value(fixture().catalog, fixture().synonyms);
  return value;
}

std::string normalizedText(std::string_view text) {
  std::string result;
  for (char32_t c : FuzzyMatch::normalized(text)) text::appendScalar(result, c);
  return result;
}

// The items' normalized keys by the form they are searched in, and the queries, as JSON for the
// peer script.
void writePeerFiles(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  JSONValue::Array items;
  for (const PaletteItem& item : fixture().catalog.items()) {
    JSONValue::Array typed, kana, shortcodes;
    const auto add = [](JSONValue::Array& keys, const std::string& text) {
      if (!text.empty()) keys.push_back(JSONValue::string(normalizedText(text)));
    };
    for (const auto& code : item.shortcodes) {
      add(typed, code);
      add(shortcodes, code);
    }
    add(typed, item.text);
    add(typed, item.englishName);
    add(typed, item.japaneseName);
    add(kana, item.nameReading);
    add(kana, item.japaneseName);
    for (const auto& reading : item.readings) add(kana, reading);
    for (const auto& keyword : item.keywords) {
      const bool ascii = std::all_of(keyword.begin(), keyword.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      add(ascii ? typed : kana, keyword);
    }
    items.push_back(JSONValue::object({{"text", JSONValue::string(item.text)},
                                       {"typed", JSONValue::array(std::move(typed))},
                                       {"kana", JSONValue::array(std::move(kana))},
                                       {"shortcodes", JSONValue::array(std::move(shortcodes))}}));
  }
  JSONValue::Array queries;
  for (std::size_t i = 0; i < fixture().queries.size(); ++i) {
    const auto& c = fixture().queries[i];
    const auto pattern = c.query.shortcodePattern();
    // The scattered words are budgeted apart from the queries of every class.
    const bool isWord = i >= fixture().firstScatteredWord;
    queries.push_back(JSONValue::object(
        {{"label", JSONValue::string(c.label)},
         {"form", JSONValue::string(c.form)},
         {"budgets", JSONValue::string(isWord ? "scatteredWords" : "classes")},
         {"typed", JSONValue::string(normalizedText(pattern ? *pattern : c.query.typed))},
         {"kana", JSONValue::string(normalizedText(pattern ? "" : c.query.kana))}}));
  }
  std::ofstream(folder / "items.json") << JSONValue::array(std::move(items)).compactText();
  std::ofstream(folder / "queries.json") << JSONValue::array(std::move(queries)).compactText();
}

void PaletteSearchBuild(benchmark::State& state) {
  for (auto _ : state) {
    PaletteSearch search(fixture().catalog, fixture().synonyms);
    benchmark::DoNotOptimize(search);
  }
  state.counters["items"] = static_cast<double>(fixture().catalog.items().size());
  yorune::bench::budgetNanoseconds(state, 30e6);
}
BENCHMARK(PaletteSearchBuild)->Unit(benchmark::kMillisecond);

// A history of a few hundred used items and two pins.
PaletteSearch::Ranking rankingOf(const PaletteCatalog& catalog) {
  PaletteSearch::Ranking ranking;
  const auto& items = catalog.items();
  for (std::size_t i = 0; i < items.size(); i += 17) ranking.usage[items[i].text] = 1.0 + i % 5;
  ranking.pinned = {items[5].text, items[900].text};
  return ranking;
}

void searchQuery(benchmark::State& state, const PaletteSearch& search,
                 const PaletteCatalog& catalog, double budgetNanoseconds) {
  const auto& c = fixture().queries[static_cast<std::size_t>(state.range(0))];
  const PaletteSearch::Ranking ranking = rankingOf(catalog);
  std::size_t found = 0;
  for (auto _ : state) {
    const auto result = search.search(c.query, ranking, std::nullopt, 400);
    found = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.SetLabel(c.label);
  state.counters["results"] = static_cast<double>(found);
  yorune::bench::budgetNanoseconds(state, budgetNanoseconds);
}

void PaletteSearchQuery(benchmark::State& state) {
  searchQuery(state, index(), fixture().catalog, 5e6);
}

const bench::PaletteFixture& largeFixture() {
  static const bench::PaletteFixture value = bench::paletteFixture(20000);
  return value;
}

// The scattered words over 20,000 items, where aligning them weighs most.
void PaletteSearchQuery20k(benchmark::State& state) {
  static const PaletteSearch search(largeFixture().catalog, largeFixture().synonyms);
  searchQuery(state, search, largeFixture().catalog, 2e6);
}

// Emoji for a converted word: one common English word and its kana, with its synonyms and every
// emoji sharing the reading judged by the relevance rules.
void PaletteSearchEmojiForWord(benchmark::State& state) {
  const auto& items = fixture().catalog.items();
  const PaletteItem& item = items[state.range(0) == 0 ? 0 : 3];
  const std::string word = state.range(0) == 0 ? std::string("face") : item.keywords.front();
  const std::string reading = bench::paletteKana(word);
  const EmojiWord emojiWord{.text = word, .isNoun = true, .hiraganaText = reading};
  PaletteSearch::Ranking ranking;
  for (std::size_t i = 0; i < items.size(); i += 17) ranking.usage[items[i].text] = 2.0;
  std::size_t found = 0;
  for (auto _ : state) {
    const auto result = index().emoji(reading, emojiWord, ranking, 5);
    found = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.SetLabel(word);
  state.counters["results"] = static_cast<double>(found);
  yorune::bench::budgetNanoseconds(state, 50e3);
}
BENCHMARK(PaletteSearchEmojiForWord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Registered per query, so each has its own figure and the peers' script can find it by label.
const bool kRegistered = [] {
  for (std::size_t i = 0; i < fixture().queries.size(); ++i) {
    benchmark::RegisterBenchmark(("PaletteSearch/" + fixture().queries[i].label).c_str(),
                                 PaletteSearchQuery)
        ->Arg(static_cast<std::int64_t>(i))
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  // Every run goes to the results file, whose median scripts/bench-table holds to the budget.
  for (std::size_t i = fixture().firstScatteredWord; i < fixture().queries.size(); ++i) {
    benchmark::RegisterBenchmark(("PaletteSearch20k/" + fixture().queries[i].label).c_str(),
                                 PaletteSearchQuery20k)
        ->Arg(static_cast<std::int64_t>(i))
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->DisplayAggregatesOnly(true);
  }
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  writePeerFiles(self.parent_path() / "palette-peers");
  return true;
}();

}  // namespace
}  // namespace yorune
