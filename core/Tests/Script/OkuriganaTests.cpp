/*
 * These tests check the switch between two ways of writing okurigana, such as 行う and 行なう. They
 * first check the table of pairs, then the rewriting of a single text, and last the reordering of
 * a candidate list, which puts the chosen form first and adds it when it is absent. The engine
 * style leaves texts and lists as they are.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Script/Okurigana.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using test::candidate;
using test::texts;
using Texts = std::vector<std::string>;

// A row counts only if all three of its parts are filled, and a repeated standard stem counts
// once, so an incomplete or duplicate row lowers the number.
TEST(OkuriganaPairs, HoldEighteenDistinctRows) {
  std::set<std::string_view> stems;
  for (const Okurigana::Pair& pair : Okurigana::pairs) {
    if (!pair.standard.empty() && !pair.allowed.empty() && !pair.endings.empty()) {
      stems.insert(pair.standard);
    }
  }
  EXPECT_EQ(stems.size(), 18u);
}

TEST(OkuriganaRewrite, WritesTheChosenStyle) {
  struct Case {
    const char* text;
    OkuriganaStyle style;
    std::optional<std::string> expected;
  };
  // No value means that nothing was changed, also when the text already has the chosen style. The
  // stem needs a fitting ending, so 浮く stays while 浮ぶ changes, and 実行なう is not touched although
  // それを行なう is. The two directions differ: 行なった becomes 行った, but 行った is not turned back. Each
  // occurrence in a text is rewritten.
  const Case cases[] = {
      {"行なう", OkuriganaStyle::standard, "行う"},
      {"行う", OkuriganaStyle::allowed, "行なう"},
      {"行った", OkuriganaStyle::allowed, std::nullopt},
      {"行なった", OkuriganaStyle::standard, "行った"},
      {"浮ぶ", OkuriganaStyle::standard, "浮かぶ"},
      {"浮かぶ", OkuriganaStyle::allowed, "浮ぶ"},
      {"浮く", OkuriganaStyle::standard, std::nullopt},
      {"浮く", OkuriganaStyle::allowed, std::nullopt},
      {"実行なう", OkuriganaStyle::standard, std::nullopt},
      {"それを行なう", OkuriganaStyle::standard, "それを行う"},
      {"落す落す", OkuriganaStyle::standard, "落とす落とす"},
      {"表わす", OkuriganaStyle::standard, "表す"},
      {"終る", OkuriganaStyle::standard, "終わる"},
      {"行う", OkuriganaStyle::standard, std::nullopt},
      {"行なう", OkuriganaStyle::engine, std::nullopt},
      {"行う", OkuriganaStyle::engine, std::nullopt},
      {"", OkuriganaStyle::standard, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text << " " << c.style);
    EXPECT_EQ(Okurigana::rewrite(c.text, c.style), c.expected);
  }
}

TEST(OkuriganaReorder, PutsTheChosenFormFirstAndEachTextOnce) {
  const std::vector<Candidate> list = {candidate("行なう", 3), candidate("行う", 3),
                                       candidate("おこなう", 4)};
  EXPECT_EQ(texts(Okurigana::reorder(list, OkuriganaStyle::standard)),
            (Texts{"行う", "行なう", "おこなう"}));
  EXPECT_EQ(texts(Okurigana::reorder(list, OkuriganaStyle::allowed)),
            (Texts{"行なう", "行う", "おこなう"}));

  // The list lacks 行う, so it is made from 行なう and placed ahead of it. It keeps the 4 but gets the
  // combined origin and 0.0 in place of 2.0, while the source candidate stays unchanged.
  const std::vector<Candidate> alone = {candidate("行なう", 4, CandidateOrigin::engine(3), 2.0)};
  const std::vector<Candidate> made = Okurigana::reorder(alone, OkuriganaStyle::standard);
  ASSERT_EQ(texts(made), (Texts{"行う", "行なう"}));
  EXPECT_EQ(made[0], candidate("行う", 4, CandidateOrigin::combined(), 0.0));
  EXPECT_EQ(made[1], alone[0]);

  // Both entries have the same text but different origins, and the first one is kept. The engine
  // style returns the list with its duplicates.
  const std::vector<Candidate> twice = {candidate("書く", 2),
                                        candidate("書く", 2, CandidateOrigin::symbol())};
  EXPECT_EQ(Okurigana::reorder(twice, OkuriganaStyle::standard),
            (std::vector<Candidate>{twice[0]}));
  EXPECT_EQ(Okurigana::reorder(twice, OkuriganaStyle::engine), twice);
}

}  // namespace
}  // namespace yorune
