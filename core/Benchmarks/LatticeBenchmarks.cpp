/*
 * Times splitting a converted sentence into segments, grouping words into clauses, and moving the
 * selection and focus in a lattice. Fixed inputs stand in for an engine, so no real conversion is
 * timed. The splitter, clause and selection benchmarks each follow a baseline that does only the
 * unavoidable part of similar work, and the yorune operations carry a time budget. The split
 * inputs are shared and constant, while each navigation benchmark changes a lattice of its own.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "YoruneDomain/Input/Candidate.h"
#include "YoruneDomain/Lattice/ClauseSplitter.h"
#include "YoruneDomain/Lattice/SegmentLattice.h"
#include "YoruneDomain/Lattice/SegmentSplitter.h"

#include "BenchmarkSupport.h"

namespace {

using yorune::Candidate;
using yorune::SegmentLattice;

Candidate::Word word(std::string text, std::int64_t readingCount, bool noun = false,
                     bool particle = false) {
  // The flags are positional: particle fills three of them, noun two, and a word that is neither
  // gets the fourth flag instead. Callers should not set both noun and particle.
  return Candidate::Word(std::move(text), readingCount, particle, particle, noun,
                         !noun && !particle, false, false, particle, noun, false);
}

// A 20-character reading cut into the words an engine would give, and a cache that answers every
// prefix and suffix of it as the application's engine cache would: the words joined where the
// reading falls on word boundaries, two wrong guesses elsewhere.
struct SplitFixture {
  std::string reading;
  std::string shown;
  std::unordered_map<std::string, std::vector<std::string>> conversions;
  std::vector<std::string> fallback = {"ダミー", "駄目"};
  // The splitter is handed these same two words whatever text it asks about.
  yorune::SegmentSplitter::Words words = {word("今日", 3, true), word("は", 1, false, true)};

  SplitFixture() {
    const std::pair<const char*, const char*> pieces[] = {
        {"きょう", "今日"}, {"は", "は"},         {"いい", "いい"},
        {"てんき", "天気"}, {"なので", "なので"}, {"さんぽ", "散歩"},
        {"に", "に"},       {"いき", "行き"},     {"ます", "ます"}};
    // Joins every run of neighbouring pieces but stores only those touching the start or the end
    // of the reading. きょうは gives 今日は and x今日は, and いきます gives 行きます and x行きます, while はいい, touching
    // neither end, is left out.
    for (std::size_t from = 0; from < std::size(pieces); ++from) {
      std::string r, t;
      for (std::size_t to = from; to < std::size(pieces); ++to) {
        r += pieces[to].first;
        t += pieces[to].second;
        if (from == 0 || to + 1 == std::size(pieces)) conversions[r] = {t, "x" + t};
      }
    }
    for (const auto& piece : pieces) {
      reading += piece.first;
      shown += piece.second;
    }
  }

  std::vector<std::string> candidates(std::string_view r) const {
    // The map has no transparent hash, so each lookup builds a std::string key. The baseline and
    // the split both call this method and both pay for it.
    const auto found = conversions.find(std::string(r));
    return found == conversions.end() ? fallback : found->second;
  }
};

const SplitFixture& splitFixture() {
  static const SplitFixture fixture;
  return fixture;
}

// The baseline: the caller's answers alone, asked as often as a split asks them.
void BM_SplitCallerAnswersOnly(benchmark::State& state) {
  const SplitFixture& fixture = splitFixture();
  const std::vector<std::size_t> bounds = [&] {
    std::vector<std::size_t> result;
    // Each kana takes three bytes in UTF-8, so steps of 3 land on character boundaries. The 20
    // characters make 60 bytes and 21 bounds, from 0 to 60. A reading with one-byte characters
    // would be cut wrongly.
    for (std::size_t i = 0; i <= fixture.reading.size(); i += 3) result.push_back(i);
    return result;
  }();
  for (auto _ : state) {
    // Skips the first and last bounds, where one side would be empty. The 19 inner cuts ask for a
    // suffix and a prefix each, 38 answers per iteration.
    for (std::size_t i = 1; i + 1 < bounds.size(); ++i) {
      benchmark::DoNotOptimize(
          fixture.candidates(std::string_view(fixture.reading).substr(bounds[i])));
      benchmark::DoNotOptimize(
          fixture.candidates(std::string_view(fixture.reading).substr(0, bounds[i])));
    }
  }
}
BENCHMARK(BM_SplitCallerAnswersOnly);

void BM_SegmentSplitterSplit(benchmark::State& state) {
  const SplitFixture& fixture = splitFixture();
  for (auto _ : state) {
    benchmark::DoNotOptimize(yorune::SegmentSplitter::split(
        fixture.shown, fixture.reading, [&](std::string_view r) { return fixture.candidates(r); },
        [&](std::string_view) { return fixture.words; }));
  }
  yorune::bench::budgetNanoseconds(state, 20e3);
}
BENCHMARK(BM_SegmentSplitterSplit);

// Thirty words of a long sentence, as an engine reports them.
std::vector<Candidate::Word> thirtyWords() {
  const std::pair<const char*, int> words[] = {
      {"昨日", 3},   {"は", 1},     {"東京", 4},     {"の", 1},       {"タワー", 3}, {"に", 1},
      {"上り", 3},   {"ました", 3}, {"。", 1},       {"お茶", 2},     {"を", 1},     {"飲み", 2},
      {"ながら", 3}, {"ABC", 3},    {"１２３", 3},   {"を", 1},       {"見", 1},     {"て", 1},
      {"いる", 2},   {"はずの", 3}, {"コーヒー", 4}, {"ショップ", 4}, {"で", 1},     {"友達", 4},
      {"と", 1},     {"話し", 2},   {"ました", 3},   {"ッ", 1},       {"ね", 1},     {"。", 1}};
  std::vector<Candidate::Word> result;
  for (const auto& [text, count] : words) {
    // A string_view makes the comparisons below go by content; comparing the const char* itself
    // would compare addresses.
    const std::string_view t = text;
    const bool particle =
        t == "は" || t == "の" || t == "に" || t == "を" || t == "で" || t == "と" || t == "はずの";
    // Only three words are marked as nouns, and none of them is in the particle list. The others,
    // such as タワー and ました, take the neither case of word().
    result.push_back(word(text, count, t == "昨日" || t == "東京" || t == "友達", particle));
  }
  return result;
}

// The baseline: joining the words' texts, the least a pass over them does.
void BM_JoinThirtyWords(benchmark::State& state) {
  const std::vector<Candidate::Word> words = thirtyWords();
  for (auto _ : state) {
    // Starts empty on each iteration, so the growth of the string is part of the baseline.
    std::string joined;
    for (const Candidate::Word& w : words) joined += w.text;
    benchmark::DoNotOptimize(joined);
  }
}
BENCHMARK(BM_JoinThirtyWords);

void BM_ClauseSplitterClauses(benchmark::State& state) {
  const std::vector<Candidate::Word> words = thirtyWords();
  for (auto _ : state) benchmark::DoNotOptimize(yorune::ClauseSplitter::clauses(words));
  yorune::bench::budgetNanoseconds(state, 20e3);
}
BENCHMARK(BM_ClauseSplitterClauses);

// Eight segments with 20 candidates and 5 variants each. Returned by value, so each benchmark can
// move about in its own copy.
SegmentLattice navigationLattice() {
  SegmentLattice lattice;
  for (int s = 0; s < 8; ++s) {
    SegmentLattice::Segment segment;
    for (int i = 0; i < 20; ++i) segment.candidates.push_back({.text = "候補", .readingCount = 2});
    for (int i = 0; i < 5; ++i) segment.variants.push_back({.text = "コウホ", .readingCount = 2});
    lattice.segments.push_back(std::move(segment));
  }
  return lattice;
}

// The baseline: the index arithmetic of a wrapping move with nothing around it.
void BM_WrappingIndexStep(benchmark::State& state) {
  std::int64_t index = 0;
  std::int64_t count = 20;
  // Hides the value 20 from the optimiser, which could otherwise replace the division in the
  // remainder with cheaper constant arithmetic.
  benchmark::DoNotOptimize(count);
  for (auto _ : state) {
    // Steps from 19 to 20 % 20 = 0, so the index stays within 0 to 19.
    index = (index + 1) % count;
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_WrappingIndexStep);

void BM_LatticeMoveSelection(benchmark::State& state) {
  SegmentLattice lattice = navigationLattice();
  for (auto _ : state) {
    // The lattice is not reset between iterations, so each move starts where the previous one
    // ended and the timing averages over the positions visited.
    lattice.moveSelection({.by = 1, .entersVariants = true});
    benchmark::DoNotOptimize(lattice.segments[0].choice);
  }
  yorune::bench::budgetNanoseconds(state, 50);
}
BENCHMARK(BM_LatticeMoveSelection);

void BM_LatticeMoveFocus(benchmark::State& state) {
  SegmentLattice lattice = navigationLattice();
  for (auto _ : state) {
    // The focus also carries over, and with only eight segments a long run soon comes to the last
    // one, so the wraps setting matters to what is timed.
    lattice.moveFocus({.by = 1, .wraps = true});
    benchmark::DoNotOptimize(lattice.focusedIndex);
  }
  yorune::bench::budgetNanoseconds(state, 50);
}
BENCHMARK(BM_LatticeMoveFocus);

}  // namespace
