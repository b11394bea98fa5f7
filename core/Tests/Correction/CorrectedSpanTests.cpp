/*
 * Checks how a change in a reading is carried over to the text converted from it. One function
 * finds the changed range, others cut a candidate's text into marked and unmarked pieces, and the
 * last ones transfer the marks to a different text or reduce them to a single range. Each is
 * tested on its own with ranges and pieces written by hand. Ranges are half-open and count
 * characters, not bytes.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/CorrectedSpan.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using CorrectedSpan::Piece;
using CorrectedSpan::Unit;
using test::word;

TEST(CorrectedSpanChangedRange, LiesBetweenTheCommonEnds) {
  struct Case {
    const char* before;
    const char* after;
    std::optional<PositionRange> expected;
  };
  // Ranges refer to the text after the change. The common beginning is taken first, so "aaa" to
  // "aaaa" marks the last character. A deletion leaves nothing of its own to mark, so a neighbour
  // is used: "abd" marks the "d" after the gap, and "ab", with nothing after it, its last
  // character. A kana with a combining mark is one character, equal to its composed form.
  const Case cases[] = {
      {"かいぎ", "かいぎょう", PositionRange{3, 5}},
      {"abc", "abc", std::nullopt},
      {"abc", "", std::nullopt},
      {"abcd", "abd", PositionRange{2, 3}},
      {"aaa", "aaaa", PositionRange{3, 4}},
      {"", "ab", PositionRange{0, 2}},
      {"abc", "ab", PositionRange{1, 2}},
      {"かぎ", "か\u3099き", PositionRange{0, 2}},
      {"が", "か\u3099", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " -> " << c.after);
    EXPECT_EQ(CorrectedSpan::changedRange(c.before, c.after), c.expected);
  }
}

TEST(CorrectedSpanPieces, MarkWhatConvertsTheChangedReading) {
  const Candidate kaigi =
      test::candidate("会議", 3, CandidateOrigin::engine(0), 0.0, {word("会議", 3)});
  const Candidate asRead = test::candidate("かいぎ", 3);
  // The first two words join into one clause that covers reading positions 0 to 4, and the last
  // covers 4 to 6, so a change at 4 to 5 marks only the second piece.
  const Candidate sentence =
      test::candidate("今日は晴れ", 6, CandidateOrigin::engine(0), 0.0,
                      {word("今日", 3, {.startsWithNoun = true}), word("は", 1), word("晴れ", 2)});
  const Candidate misspelt =
      test::candidate("会議", 3, CandidateOrigin::engine(0), 0.0, {word("会", 3)});
  struct Case {
    const char* name;
    const Candidate& candidate;
    const char* reading;
    PositionRange changed;
    std::vector<Piece> expected;
  };
  // The ranges count reading positions, while the pieces hold converted text. A converted word
  // cannot be divided by reading, so a change in its last kana marks all of it; a text identical
  // to its reading can be cut at the exact character.
  const Case cases[] = {
      {"a word is marked whole", kaigi, "かいぎ", {2, 3}, {{"会議", true}}},
      {"an unconverted text is cut per character",
       asRead,
       "かいぎ",
       {1, 2},
       {{"か", false}, {"い", true}, {"ぎ", false}}},
      {"clause pieces are the units",
       sentence,
       "きょうははれ",
       {4, 5},
       {{"今日は", false}, {"晴れ", true}}},
      {"units that do not spell the text give one piece",
       misspelt,
       "かいぎ",
       {1, 2},
       {{"会議", true}}},
      {"an empty range marks nothing", asRead, "かいぎ", {0, 0}, {{"かいぎ", false}}},
      {"a range after the candidate marks nothing",
       test::candidate("かい", 2),
       "かいぎ",
       {2, 3},
       {{"かい", false}}},
      // Positions outside the reading are clamped into it.
      {"a range from below the start", asRead, "かいぎ", {-2, 1}, {{"か", true}, {"いぎ", false}}},
      {"a range past the end", asRead, "かいぎ", {2, 9}, {{"かい", false}, {"ぎ", true}}},
      {"a reading count past the end",
       test::candidate("かいぎ", 7),
       "かいぎ",
       {2, 3},
       {{"かい", false}, {"ぎ", true}}},
      {"a negative reading count",
       test::candidate("会議", -1),
       "かいぎ",
       {0, 3},
       {{"会議", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CorrectedSpan::pieces(c.candidate, c.reading, c.changed), c.expected);
  }
  EXPECT_TRUE(CorrectedSpan::pieces(test::candidate("", 0), "かいぎ", {0, 3}).empty());
}

TEST(CorrectedSpanPieces, UnitsMustSpellTheTextAndCoverTheReading) {
  // The brackets stand for no reading: the first sits at position 0 and the last at 3.
  const std::vector<Unit> units = {{"「", 0}, {"会議", 3}, {"」", 0}};
  // A unit without reading is marked when its position lies in the range, so the opening bracket
  // at 0 is marked and joins its equally marked neighbour, while the closing one at 3 is not.
  EXPECT_EQ(CorrectedSpan::unitPieces("「会議」", units, 3, {0, 1}),
            (std::vector<Piece>{{"「会議", true}, {"」", false}}));
  EXPECT_EQ(CorrectedSpan::unitPieces("「会議」", units, 3, {1, 3}),
            (std::vector<Piece>{{"「", false}, {"会議", true}, {"」", false}}));
  // These units cover three positions and not four, and in the next case they spell more than the
  // text; either mismatch gives no result rather than a wrong split.
  EXPECT_EQ(CorrectedSpan::unitPieces("「会議」", units, 4, {0, 1}), std::nullopt);
  EXPECT_EQ(CorrectedSpan::unitPieces("会議", units, 3, {0, 1}), std::nullopt);
  EXPECT_EQ(CorrectedSpan::unitPieces("", {}, 0, {0, 1}), std::nullopt);
}

TEST(CorrectedSpanAligning, KeepsTheCommonBeginning) {
  const std::vector<Piece> pieces = {{"今日は", false}, {"晴れ", true}};
  struct Case {
    const char* shown;
    std::vector<Piece> expected;
  };
  // What follows the common beginning is marked when it replaces any corrected text: in the fourth
  // case the rest takes the place of both the particle and the corrected word. Text added after
  // everything has matched stays unmarked, and a shortened text just loses the marks it no longer
  // reaches.
  const Case cases[] = {
      {"今日は晴れ", pieces},
      {"今日は雨", {{"今日は", false}, {"雨", true}}},
      {"今日", {{"今日", false}}},
      {"今日も晴れ", {{"今日", false}, {"も晴れ", true}}},
      {"今日は晴れだ", {{"今日は", false}, {"晴れ", true}, {"だ", false}}},
      {"昨日", {{"昨日", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(CorrectedSpan::aligning(pieces, c.shown), c.expected);
  }
  // A rest reached only by uncorrected pieces stays uncorrected, merged with its neighbour.
  EXPECT_EQ(CorrectedSpan::aligning(std::vector<Piece>{{"晴れ", true}, {"です", false}}, "晴れだ"),
            (std::vector<Piece>{{"晴れ", true}, {"だ", false}}));
  EXPECT_EQ(CorrectedSpan::aligning(std::vector<Piece>{{"あ", false}, {"い", false}}, "あう"),
            (std::vector<Piece>{{"あう", false}}));
}

TEST(CorrectedSpanTextRange, SpansFirstToLastCorrected) {
  // The pieces occupy 0-1, 1-3, 3-4 and 4-5, so the range runs from 1 to 5 and takes in the
  // unmarked "d" between the two marked ones.
  EXPECT_EQ(CorrectedSpan::textRange(
                std::vector<Piece>{{"a", false}, {"bc", true}, {"d", false}, {"e", true}}),
            (PositionRange{1, 5}));
  EXPECT_EQ(CorrectedSpan::textRange(std::vector<Piece>{{"ab", false}, {"c", false}}),
            std::nullopt);
  // A marked piece without text has no extent, so it yields no range instead of an empty one.
  EXPECT_EQ(CorrectedSpan::textRange(std::vector<Piece>{{"ab", false}, {"", true}}), std::nullopt);
  EXPECT_EQ(CorrectedSpan::textRange({}), std::nullopt);
}

}  // namespace
}  // namespace yorune
