/*
 * Times reranking and cleaning a candidate list against the cost of merely copying one. A single
 * fixture, built on first use and read-only afterwards, supplies fifty candidates, three more to
 * add and a score for each text. One benchmark feeds the reranked list into the cleaning step,
 * another cleans the fifty directly, so comparing the two shows what reranking adds.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Fusion/CandidateReranking.h"
#include "YoruneDomain/Input/BrokenSpellings.h"
#include "YoruneDomain/Input/Candidate.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::Candidate;
using yorune::CandidateOrigin;

Candidate::Word word(std::string text, std::int64_t readingCount) {
  return Candidate::Word(std::move(text), readingCount, false, false, false, false, false, false,
                         false, false, false);
}

// Fifty conversions of こうえんにいく as an engine lists them: ten nouns with five endings, a few
// of them broken spellings, each with its words; and a cached second score for every text.
struct RerankFixture {
  std::vector<Candidate> candidates;
  std::vector<Candidate> adding;
  struct Hash {
    using is_transparent = void;
    // Together with is_transparent and std::equal_to<>, hashing a string_view lets find() take one
    // directly, so a lookup in the timed loop builds no temporary std::string.
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, double, Hash, std::equal_to<>> scores;

  RerankFixture() {
    const char* nouns[] = {"公園", "講演", "公演", "後援",     "好演",
                           "口演", "高遠", "荒園", "こうえん", "コウエン"};
    const char* endings[] = {"に行く", "にいく", "に逝く", "にイく", "に往く"};
    const std::int64_t readingCount = 7;
    int id = 0;
    for (const char* ending : endings) {
      for (const char* noun : nouns) {
        const std::string text = std::string(noun) + ending;
        // Scores run 0, -1, -2 and so on, so the list starts out in descending order of score.
        Candidate candidate{.text = text,
                            .readingCount = readingCount,
                            .origin = CandidateOrigin::engine(id),
                            .score = -static_cast<double>(id)};
        // substr(3) skips the three UTF-8 bytes of に, leaving 行く from に行く. The counts 4 + 1 + 2
        // add up to the candidate's readingCount of 7; a new ending must also begin with に.
        candidate.words = {word(noun, 4), word("に", 1), word(std::string(ending).substr(3), 2)};
        candidates.push_back(std::move(candidate));
        // Second scores cycle through 0 to 10 out of step with the list order: ids 0, 1, 2 and 3
        // get 0, 4, 8 and 1.
        scores[text] = static_cast<double>((id * 37) % 11);
        ++id;
      }
    }
    for (const char* text : {"公園へ行く", "講演へ行く", "公演へ行く"}) {
      adding.push_back(
          {.text = text, .readingCount = readingCount, .origin = CandidateOrigin::engine(99)});
      // 4.5 lies between the whole-number scores above, so an added text never ties with one of
      // the fifty.
      scores[text] = 4.5;
    }
  }
};

const RerankFixture& rerankFixture() {
  static const RerankFixture fixture;
  return fixture;
}

// The baseline: copying the list, which every policy that returns a new list pays at least.
void BM_CopyFiftyCandidates(benchmark::State& state) {
  const RerankFixture& fixture = rerankFixture();
  for (auto _ : state) {
    std::vector<Candidate> copy(fixture.candidates);
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyFiftyCandidates);

void BM_RerankedThenCleaned(benchmark::State& state) {
  const RerankFixture& fixture = rerankFixture();
  const auto score = [&](std::string_view text) -> std::optional<double> {
    const auto found = fixture.scores.find(text);
    if (found == fixture.scores.end()) return std::nullopt;
    return found->second;
  };
  for (auto _ : state) {
    // The literal 7 equals the fixture's readingCount; change both together.
    const std::vector<Candidate> ranked =
        yorune::CandidateReranking::reranked(fixture.candidates, fixture.adding, 7, score);
    benchmark::DoNotOptimize(yorune::BrokenSpellings::cleaned(ranked));
  }
  yorune::bench::budgetNanoseconds(state, 50e3);
}
BENCHMARK(BM_RerankedThenCleaned);

void BM_CleanedFiftyCandidates(benchmark::State& state) {
  const RerankFixture& fixture = rerankFixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(yorune::BrokenSpellings::cleaned(fixture.candidates));
}
BENCHMARK(BM_CleanedFiftyCandidates);

}  // namespace
