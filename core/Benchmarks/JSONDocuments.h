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

// A release manifest of 256 KiB with 2,000 releases whose keys are not in ascending order.
inline std::string manifestDocument() {
  std::string releases;
  std::uint32_t seed = 2024;
  for (int i = 0; i < 2000; ++i) {
    const unsigned minor = nextRandom(seed) % 100;
    const unsigned patch = nextRandom(seed) % 100;
    if (i > 0) releases += ",";
    releases += R"({"version":")" + std::to_string(i % 7) + "." + std::to_string(minor) + "." +
                std::to_string(patch) + R"(","date":"2026-01-01","notes":"### 変更点\n- )";
    releases += std::string(40, 'x');
    releases += R"("})";
  }
  std::string text = R"({"version":"9.0.0","files":{"macos":"v9.0.0/Yorune-9.0.0.pkg"},)";
  text += R"("sha256":{"macos":")" + std::string(64, 'a') + R"("},"releases":[)" + releases + "]}";
  if (text.size() < 262144) text.append(262144 - text.size(), ' ');
  return text;
}

}  // namespace yorune::bench
