#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Palette/FuzzyMatch.h"

namespace yorune {
namespace {

using FuzzyMatch::Kind;
using FuzzyMatch::normalized;
using Scalars = std::vector<char32_t>;

TEST(FuzzyMatch, NormalizesCaseAndFoldsKatakana) {
  struct Case {
    std::string text;
    Scalars expected;
  };
  const Case cases[] = {
      {"ネコ", normalized("ねこ")},
      {"ABC", {U'a', U'b', U'c'}},
      {"ラーメン", {U'ら', U'ー', U'め', U'ん'}},
      {"ｶﾀ", {U'ｶ', U'ﾀ'}},
      {"ヴヵヶヷ", {U'ゔ', U'ゕ', U'ゖ', U'ヷ'}},
      // Each scalar takes its own full mapping: no final sigma, and İ gives two scalars.
      {"ΟΔΟΣ", {U'ο', U'δ', U'ο', U'σ'}},
      {"İ", {U'i', U'\u0307'}},
      {"Ä", {U'ä'}},
      {"", {}},
      {"\xff", {U'\uFFFD'}},
      {"\xe3\x82", {U'\uFFFD', U'\uFFFD'}},
      {"ゟ゠ヿ〇㈠", {U'ゟ', U'゠', U'ヿ', U'〇', U'㈠'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(normalized(c.text), c.expected);
  }
}

TEST(FuzzyMatch, ClassifiesAndScoresMatches) {
  struct Case {
    std::string query;
    std::string candidate;
    std::optional<FuzzyMatch::Match> expected;
  };
  const Case cases[] = {
      {"abc", "abc", FuzzyMatch::Match{Kind::exact, 88}},
      {"ab", "xab", FuzzyMatch::Match{Kind::substring, 36}},
      {"ab", "x-ab", FuzzyMatch::Match{Kind::wordPrefix, 56}},
      {"ac", "abc", FuzzyMatch::Match{Kind::scattered, 49}},
      {"ab", "a b", FuzzyMatch::Match{Kind::scattered, 59}},
      {"ab", "ab-ab", FuzzyMatch::Match{Kind::prefix, 62}},
      {"aa", "aab", FuzzyMatch::Match{Kind::prefix, 62}},
      {"ab", "aab", FuzzyMatch::Match{Kind::substring, 49}},
      // The word start is looked for across every occurrence, not only the first.
      {"ab", "xab ab", FuzzyMatch::Match{Kind::wordPrefix, 62}},
      {"a", "b\u3000a", FuzzyMatch::Match{Kind::wordPrefix, 36}},
      {"ねこ", "ねこ", FuzzyMatch::Match{Kind::exact, 62}},
      {"", "abc", std::nullopt},
      {"abcd", "abc", std::nullopt},
      {"ca", "abc", std::nullopt},
      {"x", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query + " in " + c.candidate);
    EXPECT_EQ(FuzzyMatch::match(normalized(c.query), normalized(c.candidate)), c.expected);
  }
  EXPECT_EQ(FuzzyMatch::kindFromRawValue(4), Kind::exact);
  EXPECT_EQ(FuzzyMatch::kindFromRawValue(0), Kind::scattered);
  EXPECT_EQ(FuzzyMatch::kindFromRawValue(5), std::nullopt);
  EXPECT_EQ(FuzzyMatch::kindFromRawValue(-1), std::nullopt);
}

TEST(FuzzyMatch, AlignsLongCandidatesWithLongGaps) {
  // Longer than the rows kept on the stack; the gap penalty grows by one per skipped scalar.
  Scalars candidate(500, U'x');
  candidate.front() = U'a';
  candidate.back() = U'b';
  const Scalars query{U'a', U'b'};
  // 36 for the first scalar, then a gap of 498 scalars: -3 - 497, then 16.
  EXPECT_EQ(FuzzyMatch::alignmentScore(query, candidate), 36 - 3 - 497 + 16);
  EXPECT_EQ(FuzzyMatch::match(query, candidate)->kind, Kind::scattered);
  EXPECT_EQ(FuzzyMatch::alignmentScore(Scalars{U'b', U'a'}, candidate), std::nullopt);
}

TEST(FuzzyMatch, AlignsFromWordStartsAsFromScalars) {
  EXPECT_EQ(FuzzyMatch::wordStarts(normalized("a b-c\u3000d")),
            (FuzzyMatch::WordStarts{.afterWhitespace = 0b1000100, .afterDelimiter = 0b10000}));
  // Random candidates over letters and separators, some past the 64 positions the starts cover.
  const Scalars alphabet{U'a', U'b', U'c', U'a', U'b', U' ', U'-', U'\u3000', U'あ'};
  std::uint32_t seed = 7;
  const auto next = [&](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int round = 0; round < 3000; ++round) {
    Scalars candidate(next(round % 10 == 0 ? 90 : round % 3 == 0 ? 65 : 24));
    for (char32_t& c : candidate) c = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
    Scalars query(1 + next(5));
    for (char32_t& c : query) c = alphabet[next(5)];
    SCOPED_TRACE(round);
    EXPECT_EQ(FuzzyMatch::alignmentScore(query, candidate, FuzzyMatch::wordStarts(candidate)),
              FuzzyMatch::alignmentScore(query, candidate));
  }
}

// One prepared query over many candidates gives the plain alignment, and a floor hides only
// scores below it: random letters with separators and kana, queries repeating scalars and some
// longer than the prepared form reads.
// A prepared query refers to the query's scalars, so none is made of a temporary list of them.
static_assert(std::is_constructible_v<FuzzyMatch::AlignmentQuery, const std::vector<char32_t>&> &&
              std::is_constructible_v<FuzzyMatch::AlignmentQuery, std::span<const char32_t>>);
static_assert(!std::is_constructible_v<FuzzyMatch::AlignmentQuery, std::vector<char32_t>>);

TEST(FuzzyMatch, AlignsAPreparedQueryAsThePlainAlignment) {
  const Scalars alphabet{U'n', U'i', U'e', U'n', U'x', U' ', U'-', U'\u3000', U'あ', U'ア'};
  std::uint32_t seed = 11;
  const auto next = [&](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int round = 0; round < 400; ++round) {
    Scalars query(round % 50 == 0 ? 33 + next(3) : 1 + next(6));
    for (char32_t& c : query) c = alphabet[next(round % 4 == 0 ? 10 : 4)];
    const FuzzyMatch::AlignmentQuery prepared(query);
    for (int c = 0; c < 20; ++c) {
      Scalars candidate(next(c % 5 == 0 ? 80 : 40));
      for (char32_t& s : candidate) {
        s = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
      }
      const FuzzyMatch::WordStarts starts = FuzzyMatch::wordStarts(candidate);
      const std::optional<std::int64_t> plain = FuzzyMatch::alignmentScore(query, candidate);
      SCOPED_TRACE(std::to_string(round) + "/" + std::to_string(c));
      EXPECT_EQ(prepared.score(candidate, starts), plain);
      for (const std::int64_t floor :
           {std::int64_t{0}, std::int64_t{40}, plain.value_or(50), plain.value_or(50) + 1}) {
        const std::optional<std::int64_t> floored = prepared.score(candidate, starts, floor);
        if (plain && *plain >= floor) {
          EXPECT_EQ(floored, plain) << floor;
        } else if (floored) {
          EXPECT_EQ(floored, plain) << floor;
        }
      }
    }
  }
}

}  // namespace
}  // namespace yorune
