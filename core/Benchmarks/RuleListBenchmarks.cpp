// The editable rule lists, the symbol table and the application profile rules: what the settings
// window and the typing loop call on the user's lists.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Input/InputMode.h"
#include "YoruneDomain/Script/TextLines.h"
#include "YoruneDomain/Settings/ProfileRuleCSV.h"
#include "YoruneDomain/Settings/RuleList.h"
#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Settings/SymbolTable.h"

#include "BenchmarkSupport.h"
#include "CountingAllocator.h"

namespace {

using yorune::RuleList;
using yorune::RuleListRow;
using yorune::Settings;

// Every printable ASCII character: 32 symbols among letters and digits.
std::vector<std::string> typedMix() {
  std::vector<std::string> mix;
  for (char c = 0x21; c < 0x7F; ++c) mix.emplace_back(1, c);
  return mix;
}

// What the symbol table does at the least, its answer for a letter: copy the typed character
// into the result, behind a call as the table is.
[[gnu::noinline]] std::string copyTyped(std::string_view typed) { return std::string(typed); }

// The symbol table costs at most three times copying the typed character into the result.
void SymbolTableTextOverCopy(benchmark::State& state) {
  const std::vector<std::string> mix = typedMix();
  const Settings settings;
  yorune::bench::interleaved(
      state,
      [&] {
        for (const std::string& typed : mix) benchmark::DoNotOptimize(copyTyped(typed));
      },
      [&] {
        for (const std::string& typed : mix) {
          benchmark::DoNotOptimize(
              yorune::SymbolTable::text(typed, yorune::AppProfile::standard, settings));
        }
      },
      3.0);
}
BENCHMARK(SymbolTableTextOverCopy);

void SymbolTableText(benchmark::State& state) {
  const std::vector<std::string> mix = typedMix();
  const Settings settings;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        yorune::SymbolTable::text(mix[i % mix.size()], yorune::AppProfile::standard, settings));
    ++i;
  }
  yorune::bench::budgetNanoseconds(state, 30);
}
BENCHMARK(SymbolTableText);

// Letters only, from a number, so that every key is a valid typed text of 2 to 24 letters.
std::string letters(std::size_t number) {
  std::string text;
  do {
    text += static_cast<char>('a' + number % 26);
    number /= 26;
  } while (number > 0);
  return text;
}

// A list of `size` correction rules, and twice as many rows: every other row names a key of
// the list (in capitals, with spaces around it), the others new keys.
struct CorrectionMerge {
  explicit CorrectionMerge(std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      list.push_back({"k" + letters(i), "word" + std::to_string(i)});
    }
    for (std::size_t i = 0; i < 2 * size; ++i) {
      if (i % 2 == 0) {
        std::string key = " K" + letters(i / 2) + " ";
        for (char& c : key) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        rows.push_back({key, " replaced " + std::to_string(i)});
      } else {
        rows.push_back({"n" + letters(i), "new " + std::to_string(i)});
      }
    }
  }

  std::int64_t run(Settings& settings) const {
    settings.correction.rules = list;
    return yorune::merge(RuleList::correctionRules, rows, settings);
  }

  std::vector<yorune::CorrectionRule> list;
  std::vector<RuleListRow> rows;
};

void RuleListMergeCorrectionRows(benchmark::State& state) {
  const CorrectionMerge merge(1000);
  Settings settings;
  for (auto _ : state) {
    state.PauseTiming();
    settings.correction.rules = merge.list;
    state.ResumeTiming();
    benchmark::DoNotOptimize(yorune::merge(RuleList::correctionRules, merge.rows, settings));
  }
  yorune::bench::budgetNanoseconds(state, 20e6);
}
BENCHMARK(RuleListMergeCorrectionRows)->Unit(benchmark::kMillisecond);

// Twice the rows into twice the list costs at most 2.5 times as much: an upsert per row that
// scanned the list would cost four times. Both sides copy their list in first.
void RuleListMergeLinear(benchmark::State& state) {
  const CorrectionMerge half(500);
  const CorrectionMerge full(1000);
  Settings settings;
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(half.run(settings)); },
      [&] { benchmark::DoNotOptimize(full.run(settings)); }, 2.5, 1);
}
BENCHMARK(RuleListMergeLinear)->Unit(benchmark::kMillisecond);

// The merge allocates at most twice what the rows and the list it fills hold: the elements made
// from the rows, the list's growth and the key index, never a copy of the record.
void RuleListMergeMemory(benchmark::State& state) {
  const CorrectionMerge merge(1000);
  Settings filled;
  merge.run(filled);
  const std::vector<RuleListRow> rows = merge.rows;
  const std::vector<yorune::CorrectionRule> list = filled.correction.rules;
  const double held =
      static_cast<double>(yorune::bench::measureAllocations([&] { return rows; }).allocatedBytes +
                          yorune::bench::measureAllocations([&] { return list; }).allocatedBytes);
  double allocated = 0;
  Settings settings;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh list of exactly its size, so that the merge grows it as it would the user's.
    settings.correction.rules = std::vector<yorune::CorrectionRule>(merge.list);
    state.ResumeTiming();
    allocated =
        static_cast<double>(yorune::bench::measureAllocations([&] {
                              return yorune::merge(RuleList::correctionRules, merge.rows, settings);
                            }).allocatedBytes);
  }
  yorune::bench::budgetBytesRatio(state, held, allocated, 2.0);
}
BENCHMARK(RuleListMergeMemory)->Unit(benchmark::kMillisecond);

// 262,144 bytes of rule lines over 700 applications in modes of both kinds, case names and
// labels: the keys repeat, so every line is read and the rule cap is never reached.
std::string ruleText() {
  const char* const modes[] = {"terminal", "imeOff", "programming", "標準", "IME をオン"};
  std::string text;
  for (std::size_t i = 0;; ++i) {
    std::string line = "com.example.app" + letters(i % 700) + "," + modes[i % 5] + "\n";
    if (text.size() + line.size() > static_cast<std::size_t>(262'144)) break;
    text += line;
  }
  return text;
}

// Parsing costs at most twice counting the rule lines, which splits and trims them all.
void ProfileRuleCSVParseOverLineCount(benchmark::State& state) {
  const std::string text = ruleText();
  yorune::bench::interleaved(
      state, [&] { benchmark::DoNotOptimize(yorune::ProfileRuleCSV::ruleLineCount(text)); },
      [&] { benchmark::DoNotOptimize(yorune::ProfileRuleCSV::parse(text)); }, 2.0, 1);
  state.counters["lines"] = static_cast<double>(yorune::ProfileRuleCSV::ruleLineCount(text));
}
BENCHMARK(ProfileRuleCSVParseOverLineCount)->Unit(benchmark::kMillisecond);

void ProfileRuleCSVParse(benchmark::State& state) {
  const std::string text = ruleText();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::ProfileRuleCSV::parse(text));
  yorune::bench::budgetNanoseconds(state, 10e6);
}
BENCHMARK(ProfileRuleCSVParse)->Unit(benchmark::kMillisecond);

// Parsing holds at most 1.5 times what the text's lines hold at their peak: the lines are
// trimmed in place and only the rules are added.
void ProfileRuleCSVParseMemory(benchmark::State& state) {
  const std::string text = ruleText();
  const double lines = static_cast<double>(
      yorune::bench::measureAllocations([&] { return yorune::nonEmptyLines(text); }).peakBytes);
  double parsed = 0;
  std::size_t rules = 0;
  for (auto _ : state) {
    parsed = static_cast<double>(yorune::bench::measureAllocations([&] {
                                   std::vector<yorune::ProfileRule> result =
                                       yorune::ProfileRuleCSV::parse(text);
                                   rules = result.size();
                                   return result;
                                 }).peakBytes);
  }
  yorune::bench::budgetBytesRatio(state, lines, parsed, 1.5);
  state.counters["rules"] = static_cast<double>(rules);
}
BENCHMARK(ProfileRuleCSVParseMemory)->Unit(benchmark::kMillisecond);

// The 35 default rules, none matching: every rule's prefix is lowercased and compared.
void ProfileLookupNoMatch(benchmark::State& state) {
  const Settings settings;
  const std::string application = "org.example.NoSuchApplication";
  for (auto _ : state) benchmark::DoNotOptimize(settings.profile(application));
  yorune::bench::budgetNanoseconds(state, 5000);
}
BENCHMARK(ProfileLookupNoMatch);

}  // namespace
