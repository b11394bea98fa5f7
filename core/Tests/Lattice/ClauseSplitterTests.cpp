/*
 * Tests how a candidate's words are grouped into clauses, each with its text and reading length.
 * pieces first cuts a word where a clause begins inside it, and clauses then merges the pieces
 * that continue the clause before them. The decisions rest on the script of the characters, the
 * noun and particle flags, and small character tables.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Lattice/ClauseSplitter.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using Clause = ClauseSplitter::Clause;
using test::word;

TEST(ClauseSplitterTables, HoldTheirCharacters) {
  EXPECT_EQ(ClauseSplitter::nonInitialCharacters.size(), 38u);
  EXPECT_EQ(ClauseSplitter::honorificPrefixes.size(), 2u);
  EXPECT_EQ(ClauseSplitter::singleParticles.size(), 10u);
  for (const char* character : {"ん", "ッ", "ゖ", "ヶ", "ー", "ｰ", "ｯ", "ﾝ"}) {
    // Small kana, ん and the long vowel mark cannot begin a clause, in halfwidth form too.
    EXPECT_FALSE(ClauseSplitter::canStartClause(character)) << character;
  }
  // The lookup takes the whole character, so ん with a combining voicing mark is not ん, and an
  // empty string is not in the table.
  for (const char* character : {"か", "カ", "ゝ", "・", "ｶ", "", "ん\u3099"}) {
    EXPECT_TRUE(ClauseSplitter::canStartClause(character)) << character;
  }
}

TEST(ClauseSplitterClauses, StartAtContentWords) {
  struct Case {
    const char* name;
    std::vector<Candidate::Word> words;
    std::vector<Clause> clauses;
  };
  // Reading counts add up as words join: 今日 2 + は 1 = 3. ビル continues the katakana run of タワー,
  // giving 3 + 2 = 5, but タワー itself starts after kanji. ッテ would start too, except that ッ cannot,
  // so it joins 東京 for 4 + 2 = 6. An empty word drops its count as well, which leaves 今日 at 2.
  const Case cases[] = {
      {"particles and endings follow their word",
       {word("今日", 2, {.startsWithNoun = true}), word("は", 1, {.startsWithParticle = true}),
        word("晴れ", 2), word("です", 2)},
       {{"今日は", 3}, {"晴れです", 4}}},
      {"katakana runs stay together",
       {word("東京", 4), word("タワー", 3), word("ビル", 2)},
       {{"東京", 4}, {"タワービル", 5}}},
      {"alphanumeric runs stay together",
       {word("の", 1), word("ABC", 3), word("１２", 2), word("を", 1)},
       {{"の", 1}, {"ABC１２を", 6}}},
      {"a katakana word after kanji starts unless it cannot",
       {word("東京", 4), word("ッテ", 2), word("漢", 1), word("ーン", 2)},
       {{"東京ッテ", 6}, {"漢ーン", 3}}},
      {"an empty word does not break a run",
       {word("テレ", 2), word("", 0), word("ビ", 1)},
       {{"テレビ", 3}}},
      {"an empty word adds nothing, even with a reading count",
       {word("今日", 2), word("", 1)},
       {{"今日", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClauseSplitter::clauses(c.words), c.clauses);
  }
  EXPECT_TRUE(ClauseSplitter::clauses({}).empty());
}

TEST(ClauseSplitterPieces, CutWordsWhereAClauseStartsInside) {
  struct Case {
    const char* name;
    Candidate::Word word;
    std::vector<Clause> pieces;
  };
  // Each word follows 山, so a piece that continues joins 山's clause.
  const Case cases[] = {
      {"a particle before katakana",
       word("をテレビ", 4, {.startsWithParticle = true}),
       {{"を", 1}, {"テレビ", 3}}},
      {"an honorific prefix stays with its noun", word("お茶", 2), {{"お茶", 2}}},
      {"an honorific read as a particle is cut",
       word("お茶", 2, {.startsWithParticle = true}),
       {{"お", 1}, {"茶", 1}}},
      {"a noun is never cut", word("ごはん", 3, {.startsWithNoun = true}), {{"ごはん", 3}}},
      {"a long kana word after a one-kana particle",
       word("はずの", 3, {.startsWithParticle = true}),
       {{"は", 1}, {"ずの", 2}}},
      {"a two-kana particle word stays whole",
       word("はい", 2, {.startsWithParticle = true}),
       {{"はい", 2}}},
      {"kana without a particle flag stay whole", word("はずの", 3), {{"はずの", 3}}},
      {"leading kana continue, the rest starts",
       word("ご覧", 3, {.startsWithParticle = true}),
       {{"ご", 1}, {"覧", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Clause> expected = {{"山", 2}};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    const std::vector<Candidate::Word> words = {word("山", 2), c.word};
    // pieces leaves 山 and the piece after it separate even where they belong to one clause.
    EXPECT_EQ(ClauseSplitter::pieces(words), expected);
  }
  // Merged, a continuing first piece joins 山 and a starting one opens the next clause.
  const std::vector<Candidate::Word> words = {word("山", 2),
                                              word("をテレビ", 4, {.startsWithParticle = true})};
  // The same cut after merging: 山 2 + を 1 = 3, and テレビ keeps its 3.
  EXPECT_EQ(ClauseSplitter::clauses(words), (std::vector<Clause>{{"山を", 3}, {"テレビ", 3}}));
}

}  // namespace
}  // namespace yorune
