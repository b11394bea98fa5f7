#pragma once

// Stored-looking JSON documents for the JSON benchmarks, made the same on every run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace yorune::bench {

inline std::uint32_t nextRandom(std::uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return (seed >> 8) & 0xFFFF;
}

inline std::string uuidText(std::uint32_t& seed) {
  char text[37];
  std::snprintf(text, sizeof text, "%04X%04X-%04X-4%03X-8%03X-%04X%04X%04X", nextRandom(seed),
                nextRandom(seed), nextRandom(seed), nextRandom(seed) & 0xFFF,
                nextRandom(seed) & 0xFFF, nextRandom(seed), nextRandom(seed), nextRandom(seed));
  return text;
}

// One user dictionary entry as the settings store it, keys in the order a writer that does not
// sort would give them.
inline nlohmann::json dictionaryEntry(std::uint32_t& seed, int i) {
  static const char* const kReadings[] = {"にほんご", "へんかん", "よみがな",     "じしょ",
                                          "かんじ",   "ひらがな", "にゅうりょく", "せってい"};
  static const char* const kWords[] = {"日本語", "変換",   "読み仮名", "辞書",
                                       "漢字",   "平仮名", "入力",     "設定"};
  const int which = static_cast<int>(nextRandom(seed) % 8);
  nlohmann::json entry = nlohmann::json::object();
  entry["id"] = uuidText(seed);
  entry["reading"] = std::string(kReadings[which]) + kReadings[(which + i) % 8];
  entry["word"] = std::string(kWords[which]) + kWords[(which + i) % 8];
  entry["wordClass"] = i % 2 == 0 ? "noun" : "properNoun";
  entry["priority"] = static_cast<int>(nextRandom(seed) % 100);
  entry["isEnabled"] = i % 7 != 0;
  entry["note"] =
      i % 5 == 0 ? nlohmann::json(nullptr) : nlohmann::json("メモ・備考 " + std::to_string(i));
  return entry;
}

// An array of dictionary entries of at least `bytes` bytes, for the cost as documents grow.
inline std::string entriesDocument(std::size_t bytes) {
  std::uint32_t seed = 7;
  std::string text = "[";
  for (int i = 0; text.size() < bytes; ++i) {
    if (i > 0) text += ",";
    text += dictionaryEntry(seed, i).dump();
  }
  return text + "]";
}

}  // namespace yorune::bench
