// The palette search over a catalog of 5,000 items made here from ICU's own data (recommended
// emoji with their character names, symbols of ICU's symbol categories, synthetic kaomoji) with
// kana names and readings derived from the English words. It also writes the items and queries
// for the peer comparison script beside this binary.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/usetiter.h>

#include "YoruneDomain/Palette/FuzzyMatch.h"
#include "YoruneDomain/Palette/PaletteSearch.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

#include "BenchmarkSupport.h"

namespace yorune {
namespace {

using Kind = PaletteItem::Kind;
using Query = PaletteSearch::Query;

constexpr std::size_t kItemCount = 5000;

// One kana per Latin letter, so a typed prefix and its kana have the same length.
std::string kanaOf(std::string_view word) {
  static const char* const kana[26] = {"あ", "ぶ", "く", "ど", "え", "ふ", "ぐ", "は", "い",
                                       "じ", "か", "る", "ま", "ん", "お", "ぷ", "け", "ら",
                                       "す", "と", "う", "ゔ", "わ", "こ", "や", "ず"};
  std::string result;
  for (char c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') result += kana[c - 'a'];
  }
  return result;
}

std::vector<std::string> wordsOf(std::string_view name) {
  std::vector<std::string> words;
  std::string current;
  for (char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      current += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else if (!current.empty()) {
      words.push_back(std::move(current));
      current.clear();
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

std::string characterName(UChar32 c) {
  char buffer[256];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &status);
  if (U_FAILURE(status) || length <= 0) return "symbol";
  return std::string(buffer, static_cast<std::size_t>(length));
}

// Names, readings, keywords and shortcodes from an English name: 10 to 25 keys an item.
void describe(PaletteItem& item, const std::string& englishName, std::uint32_t salt) {
  std::vector<std::string> words = wordsOf(englishName);
  if (words.empty()) words = {"item"};
  if (words.size() > 4) words.resize(4);
  item.englishName = englishName;
  std::string reading;
  for (const auto& word : words) reading += kanaOf(word);
  item.nameReading = reading;
  item.japaneseName = KanaWidth::katakana(reading);
  item.readings.clear();
  for (const auto& word : words) item.readings.push_back(kanaOf(word));
  item.readings.push_back(kanaOf(words.front()) + kanaOf(std::to_string(salt % 7)));
  item.keywords = words;
  item.keywords.push_back(KanaWidth::katakana(kanaOf(words.back())));
  std::string code;
  for (const auto& word : words) code += (code.empty() ? "" : "_") + word;
  item.shortcodes = {code, words.front() + std::to_string(salt % 10)};
}

struct Fixture {
  PaletteCatalog catalog;
  EmojiSynonyms synonyms;
  struct Case {
    std::string label;
    std::string form;
    Query query;
  };
  std::vector<Case> queries;
};

Fixture makeFixture() {
  std::vector<PaletteItem> items;
  std::uint32_t salt = 0;

  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet emoji(icu::UnicodeString(u"[:RGI_Emoji:]"), status);
  std::set<std::string> all;
  for (icu::UnicodeSetIterator it(emoji); it.next();) {
    std::string text;
    it.getString().toUTF8String(text);
    all.insert(text);
  }
  const char* const tones[] = {"\U0001F3FB", "\U0001F3FC", "\U0001F3FD", "\U0001F3FE",
                               "\U0001F3FF"};
  for (const std::string& text : all) {
    const auto scalars = text::scalars(text);
    if (std::any_of(scalars.begin(), scalars.end(),
                    [](char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; })) {
      continue;  // a variant, listed under its base
    }
    PaletteItem item;
    item.kind = Kind::emoji;
    item.category = PaletteCategory::smileys;
    item.text = text;
    item.version = EmojiVersion{static_cast<std::int64_t>(salt % 16), 0};
    describe(item, characterName(static_cast<UChar32>(scalars.front())), salt++);
    if (scalars.size() == 1) {
      std::vector<std::string> variants;
      for (const char* tone : tones) {
        if (all.contains(text + tone)) variants.push_back(text + tone);
      }
      if (variants.size() == 5) item.skinTones = variants;
    }
    items.push_back(std::move(item));
  }

  const icu::UnicodeSet symbols(icu::UnicodeString(u"[[:Sm:][:So:][:Sc:]-[:Emoji:]]"), status);
  const std::size_t kaomojiCount = 600;
  for (icu::UnicodeSetIterator it(symbols);
       it.next() && items.size() < kItemCount - kaomojiCount;) {
    if (it.isString()) continue;
    PaletteItem item;
    item.kind = Kind::symbol;
    item.category = PaletteCategory::misc;
    item.text = text::fromScalar(static_cast<char32_t>(it.getCodepoint()));
    describe(item, characterName(it.getCodepoint()), salt++);
    items.push_back(std::move(item));
  }

  const char* const eyes[] = {"^", "o", "T", "-", ">", "ﾟ", "･", "´", "`", "*"};
  const char* const mouths[] = {"_", "ω", "▽", "∀", "д", "o", "ε", "ー"};
  const char* const moods[] = {"happy face",   "crying face",  "surprised look", "angry stare",
                               "sleepy smile", "waving hello", "shy blush",      "cat face"};
  for (std::size_t i = 0; items.size() < kItemCount; ++i) {
    PaletteItem item;
    item.kind = Kind::kaomoji;
    item.category = PaletteCategory::joy;
    const std::string eye = eyes[i % 10];
    const std::string eye2 = eyes[(i / 10) % 10];
    item.text = "(" + eye + mouths[(i / 100) % 8] + eye2 + ")" + (i >= 800 ? "ﾉ" : "");
    describe(item, moods[i % 8], salt++);
    items.push_back(std::move(item));
  }

  std::string synonymText;
  for (std::size_t i = 0; i < items.size(); i += 3) {
    if (items[i].kind != Kind::emoji) continue;
    const std::string& reading = items[i].readings.front();
    synonymText += items[i].keywords.front() + "\t" + reading + "\t" + items[i].text + " " +
                   items[(i + 7) % items.size()].text + "\n";
    synonymText += KanaWidth::katakana(reading) + "\t" + reading + "\t" + items[i].text + "\n";
  }

  Fixture fixture{PaletteCatalog(std::move(items)), EmojiSynonyms::fromText(synonymText), {}};

  // Queries of every class from words, names and shortcodes of the catalog: typed letters with
  // their kana at lengths 1, 2, 3, 5 and 8 (one letter, two letters, romaji with kana), the kana
  // alone, shortcodes, a whole word typed, and scattered letters of a name.
  const auto& catalogItems = fixture.catalog.items();
  const std::vector<std::size_t> picks{11, 1207, 3001, 4400};
  for (std::size_t pick : picks) {
    const PaletteItem& item = catalogItems[pick];
    const std::vector<std::string> words =
        item.englishName.empty() ? std::vector<std::string>{"symbol"} : wordsOf(item.englishName);
    std::string word = words.front();
    while (word.size() < 8) word += word;
    std::string code = item.shortcodes.front();
    while (code.size() < 8) code += code;
    for (std::size_t length : {1, 2, 3, 5, 8}) {
      const std::string typed = word.substr(0, length);
      const std::string suffix = "/" + std::to_string(length) + "/" + typed;
      fixture.queries.push_back({"romaji+kana" + suffix, "romaji+kana", {typed, kanaOf(typed)}});
      fixture.queries.push_back({"kana" + suffix, "kana", {"", kanaOf(typed)}});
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
  for (const auto& c : fixture().queries) {
    const auto pattern = c.query.shortcodePattern();
    queries.push_back(JSONValue::object(
        {{"label", JSONValue::string(c.label)},
         {"form", JSONValue::string(c.form)},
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

void PaletteSearchQuery(benchmark::State& state) {
  const auto& c = fixture().queries[static_cast<std::size_t>(state.range(0))];
  PaletteSearch::Ranking ranking;
  const auto& items = fixture().catalog.items();
  for (std::size_t i = 0; i < items.size(); i += 17) ranking.usage[items[i].text] = 1.0 + i % 5;
  ranking.pinned = {items[5].text, items[900].text};
  std::size_t found = 0;
  for (auto _ : state) {
    const auto result = index().search(c.query, ranking, std::nullopt, 400);
    found = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.SetLabel(c.label);
  state.counters["results"] = static_cast<double>(found);
  yorune::bench::budgetNanoseconds(state, 5e6);
}

// Emoji for a converted word: one common English word and its kana, with its synonyms and every
// emoji sharing the reading judged by the relevance rules.
void PaletteSearchEmojiForWord(benchmark::State& state) {
  const auto& items = fixture().catalog.items();
  const PaletteItem& item = items[state.range(0) == 0 ? 0 : 3];
  const std::string word = state.range(0) == 0 ? std::string("face") : item.keywords.front();
  const std::string reading = kanaOf(word);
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
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  writePeerFiles(self.parent_path() / "palette-peers");
  return true;
}();

}  // namespace
}  // namespace yorune
