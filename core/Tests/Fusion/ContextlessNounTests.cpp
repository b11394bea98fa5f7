/*
 * Checks when the plain noun for a reading is put ahead of the reading itself. The function under
 * test gets the list, the reading and a callback for the plain conversion, and asks the callback
 * only if the first candidate is the reading in full. The answer is used only if it passes further
 * conditions; otherwise the list keeps its order.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Fusion/ContextlessNoun.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using test::candidate;
using test::texts;
using test::word;
using Texts = std::vector<std::string>;

// Builds the form that is accepted: one word, marked as a common noun. The refused cases below
// each spoil one property of it.
Candidate noun(const char* text, std::int64_t readingCount = 2) {
  return candidate(text, readingCount, CandidateOrigin::engine(9), 0.0,
                   {word(text, readingCount, {.isCommonNoun = true})});
}

TEST(ContextlessNounTest, PutsThePlainNounFirst) {
  // 紙 appears twice, for one character and for the whole reading. The texts alone would not tell
  // which one moved up, so the cases also check the reading count of the first result.
  const std::vector<Candidate> withPaper = {candidate("かみ", 2), candidate("神", 2),
                                            candidate("紙", 1), candidate("紙", 2)};
  struct Case {
    const char* name;
    std::vector<Candidate> list;
    std::optional<Candidate> plain;
    Texts expected;
    std::int64_t firstReadingCount;
  };
  Candidate twoWords = noun("紙");
  twoWords.words.push_back(word("", 0));
  Candidate notCommon = noun("紙");
  notCommon.words[0].isCommonNoun = false;
  const Case cases[] = {
      {"the list's own entry moves up", withPaper, noun("紙"), {"紙", "かみ", "神", "紙"}, 2},
      {"the plain noun is inserted",
       {candidate("かみ", 2), candidate("神", 2)},
       noun("紙"),
       {"紙", "かみ", "神"},
       2},
      {"no plain conversion", withPaper, std::nullopt, {"かみ", "神", "紙", "紙"}, 2},
      {"two words", withPaper, twoWords, {"かみ", "神", "紙", "紙"}, 2},
      {"not a common noun", withPaper, notCommon, {"かみ", "神", "紙", "紙"}, 2},
      {"kana only", withPaper, noun("かみ"), {"かみ", "神", "紙", "紙"}, 2},
      {"part of the reading", withPaper, noun("紙", 1), {"かみ", "神", "紙", "紙"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Candidate> result =
        ContextlessNoun::reordered(c.list, "かみ", [&] { return c.plain; });
    EXPECT_EQ(texts(result), c.expected);
    EXPECT_EQ(result.front().readingCount, c.firstReadingCount);
  }
}

TEST(ContextlessNounTest, AsksOnlyWhenTheReadingComesFirst) {
  int asked = 0;
  const auto plain = [&] {
    ++asked;
    return std::optional<Candidate>(noun("紙"));
  };
  // Three lists that must not trigger the question: a conversion comes first, the reading covers
  // only one character, or there is nothing at all.
  const std::vector<Candidate> converted = {candidate("神", 2), candidate("かみ", 2)};
  EXPECT_EQ(texts(ContextlessNoun::reordered(converted, "かみ", plain)), (Texts{"神", "かみ"}));
  const std::vector<Candidate> partial = {candidate("かみ", 1)};
  EXPECT_EQ(texts(ContextlessNoun::reordered(partial, "かみ", plain)), (Texts{"かみ"}));
  EXPECT_TRUE(ContextlessNoun::reordered({}, "かみ", plain).empty());
  EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace yorune
