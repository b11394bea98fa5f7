#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Dictionary/TemplateReference.h"
#include "YoruneDomain/Dictionary/TextTemplate.h"
#include "YoruneDomain/Settings/LauncherCommand.h"
#include "YoruneDomain/Support/Text.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::LauncherCommand;
using yorune::TemplateReference;

// 200 commands (the settings' cap) over 20 readings, a quarter of them opening addresses; ten
// match the reading looked up.
std::vector<LauncherCommand> commands() {
  static constexpr const char* readings[] = {
      "めーる",   "ぶらうざ", "かれんだー", "めも", "てんき", "にゅーす", "ちず",
      "おんがく", "しゃしん", "えいが",     "mail", "web",    "ka",       "ta",
      "na",       "ha",       "ma",         "ya",   "ra",     "wa"};
  std::vector<LauncherCommand> list;
  for (int i = 0; i < 200; ++i) {
    const bool isAddress = i % 4 == 0;
    char id[37];
    std::snprintf(id, sizeof id, "0F1E2D3C-4B5A-4978-8695-%012d", i);
    list.push_back({id, readings[i % 20], "コマンド" + std::to_string(i),
                    isAddress ? LauncherCommand::Kind::openURL : LauncherCommand::Kind::openFile,
                    isAddress ? "https://example.com/path/" + std::to_string(i) + "?q=a%20b"
                              : "/Users/me/Documents/file" + std::to_string(i) + ".txt",
                    true});
  }
  return list;
}

void BM_MatchingOver200Commands(benchmark::State& state) {
  const auto list = commands();
  for (auto _ : state) {
    benchmark::DoNotOptimize(yorune::LauncherCommands::matching("めーる", list));
  }
  yorune::bench::budgetNanoseconds(state, 500'000);
}
BENCHMARK(BM_MatchingOver200Commands)->Unit(benchmark::kMicrosecond);

// A 4 KB template with the caret at its end, inside an open placeholder being named.
std::string fourKilobyteTemplate() {
  std::string text;
  while (text.size() < 4096) text += "東京{text}（{reading|katakana}）と{date:YYYY/MM/DD}。";
  return text + "{da";
}

// Baseline for the insertion: reading the text before the caret into template tokens, which
// finding the open placeholder needs once.
void BM_BaselineTemplateTokens(benchmark::State& state) {
  const std::string text = fourKilobyteTemplate();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::TextTemplate::tokens(text));
}
BENCHMARK(BM_BaselineTemplateTokens)->Unit(benchmark::kMicrosecond);

void BM_InsertionAtTheEndOf4KBText(benchmark::State& state) {
  const std::string text = fourKilobyteTemplate();
  const TemplateReference::Item item("{date}", "今日の日付");
  const auto length = static_cast<std::int64_t>(yorune::text::utf16Count(text));
  for (auto _ : state) {
    benchmark::DoNotOptimize(TemplateReference::insertion(item, TemplateReference::Kind::syntax,
                                                          text, {length, length}));
  }
  yorune::bench::budgetNanoseconds(state, 100'000);
}
BENCHMARK(BM_InsertionAtTheEndOf4KBText)->Unit(benchmark::kMicrosecond);

}  // namespace
