/*
 * Compares two JSON parsers on one generated document held in memory. The generator fills a tree
 * with settings-like values, using a seeded number sequence and loop counters, and prints it to
 * text once. Both parsers then read those same bytes in the benchmark.
 */
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "YoruneDomain/Support/JSONValue.h"

#include "BenchmarkSupport.h"

namespace {

using nlohmann::json;

// Appending instead of operator+ keeps GCC 12's -Wrestrict false positive away.
std::string joined(std::string_view first, std::string_view second) {
  std::string text(first);
  text += second;
  return text;
}

// A settings-like document of about 200 KB: option values, a keymap, user dictionary entries
// with Japanese readings and words, rule lists, macros and a theme. Deterministic, so every run
// parses the same bytes.
std::string settingsDocument() {
  static const char* const kReadings[] = {"にほんご", "へんかん", "よみがな",     "じしょ",
                                          "かんじ",   "ひらがな", "にゅうりょく", "せってい"};
  static const char* const kWords[] = {"日本語", "変換",   "読み仮名", "辞書",
                                       "漢字",   "平仮名", "入力",     "設定"};
  static const char* const kCommands[] = {"toggleInputMode", "convert",       "commit",
                                          "cancel",          "nextCandidate", "previousCandidate"};
  static const char* const kStates[] = {"anywhere", "composing", "converting", "idle"};
  std::uint32_t seed = 12345;
  // A linear congruential step that relies on unsigned wrap-around at 32 bits. The lowest bits of
  // such a sequence repeat soonest, so the result is taken from bits 8 to 23 and lies between 0
  // and 65535. All draws share one seed, so adding or removing one changes every value drawn
  // later.
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  };
  auto uuid = [&next] {
    char text[37];
    // The masks hold two of the groups to three hex digits after their fixed first digit. Without
    // them a larger value would print a fourth digit and push the text past its 36 characters.
    std::snprintf(text, sizeof text, "%04X%04X-%04X-4%03X-8%03X-%04X%04X%04X", next(), next(),
                  next(), next() & 0xFFF, next() & 0xFFF, next(), next(), next());
    return std::string(text);
  };

  json document = json::object();
  document["schemaVersion"] = 21;
  document["inputMode"] = "hiragana";
  document["candidateFontSize"] = 15.5;
  document["liveConversion"] = true;
  document["predictionDelay"] = 0.25;
  document["maximumCandidates"] = 9;
  for (int i = 0; i < 120; ++i) {
    // The kind of value goes by the remainder of i by 3: option6 is true, option4 a number up to
    // 655.35, option5 the word "平仮名". The json wrappers give the branches one common type.
    document[joined("option", std::to_string(i))] = (i % 3 == 0)   ? json(i % 2 == 0)
                                                    : (i % 3 == 1) ? json(next() / 100.0)
                                                                   : json(kWords[i % 8]);
  }
  json keymap = json::array();
  for (int i = 0; i < 400; ++i) {
    // A braced list made up of pairs that start with a string becomes an object in this library,
    // so this pushes one object with three keys.
    keymap.push_back(
        {{"state", kStates[next() % 4]},
         {"key", joined("Ctrl Shift ", std::string(1, static_cast<char>('A' + i % 26)))},
         {"command", kCommands[next() % 6]}});
  }
  document["keymap"] = keymap;
  json dictionary = json::array();
  for (int i = 0; i < 900; ++i) {
    const int which = static_cast<int>(next() % 8);
    // Reading and word use the same two indices, so they belong together: which 2 and i 3 give
    // "よみがなひらがな" and "読み仮名平仮名". Every fifth note is null, so the parsers meet that type too.
    dictionary.push_back(
        {{"id", uuid()},
         {"reading", joined(kReadings[which], kReadings[(which + i) % 8])},
         {"word", joined(kWords[which], kWords[(which + i) % 8])},
         {"wordClass", i % 2 == 0 ? "noun" : "properNoun"},
         {"priority", static_cast<int>(next() % 100)},
         {"isEnabled", i % 7 != 0},
         {"note", i % 5 == 0 ? json(nullptr) : json(joined("メモ・備考 ", std::to_string(i)))}});
  }
  document["userDictionary"] = dictionary;
  json romaji = json::array();
  for (int i = 0; i < 300; ++i) {
    romaji.push_back({{"keys", joined("x", std::to_string(i))}, {"kana", kReadings[i % 8]}});
  }
  document["customRomajiRules"] = romaji;
  json macros = json::array();
  for (int i = 0; i < 60; ++i) {
    // The arguments mix integers, fractions, a negative and a string; 1e20 is too large for a
    // 64-bit integer and has to be read as floating point.
    macros.push_back({{"id", uuid()},
                      {"name", joined("マクロ", std::to_string(i))},
                      {"pattern", "{datetime+1d:yyyy年M月d日|full}"},
                      {"isEnabled", i % 2 == 0},
                      {"arguments", {1, 2.5, -3, 1e20, "引数"}}});
  }
  document["conversionMacros"] = macros;
  json theme = json::object();
  for (int i = 0; i < 40; ++i) {
    theme[joined("color", std::to_string(i))] = {{"red", next() / 65535.0},
                                                 {"green", next() / 65535.0},
                                                 {"blue", next() / 65535.0},
                                                 {"alpha", 1.0}};
  }
  document["customTheme"] = {
      {"name", "夜の色"}, {"colors", theme}, {"nested", {{"a", {{"b", {1, 2, 3}}}}}}};
  // Printed without indentation, and with keys in sorted order instead of the order of insertion,
  // as the library's default object type keeps them.
  return document.dump();
}

const std::string& document() {
  static const std::string text = settingsDocument();
  return text;
}

// Our reader must take at most a quarter of the time of nlohmann's own parse of the same bytes.
void BM_ParseJSONValueOverNlohmann(benchmark::State& state) {
  // Fetched before the comparison starts, so building the document is not part of either side.
  const std::string& text = document();
  yorune::bench::interleaved(
      state,
      [&] {
        // Each side destroys its value before its lambda returns, so the cost of freeing the tree
        // falls inside both calls alike.
        json value = json::parse(text);
        benchmark::DoNotOptimize(value);
      },
      [&] {
        yorune::JSONValue value = yorune::JSONValue::parse(text);
        benchmark::DoNotOptimize(value);
      },
      0.25, 2);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseJSONValueOverNlohmann)->Unit(benchmark::kMillisecond);

}  // namespace
