/*
 * Pins how a row of segment texts is divided into consecutive half-open ranges of limited size,
 * with cuts drawn to punctuation. A helper builds rows of plain texts with marks at chosen
 * indexes, and the tests compare the resulting ranges, unusual last characters, and the lookup of
 * the range holding one index.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Lattice/SegmentGrouping.h"

namespace yorune {
namespace {

std::vector<std::string> segments(int count,
                                  std::initializer_list<std::pair<int, const char*>> ends) {
  // The mark is appended after 語, so it is the last character of its text, which is where an end
  // is looked for.
  std::vector<std::string> texts(static_cast<std::size_t>(count), "語");
  for (const auto& [index, end] : ends) texts[static_cast<std::size_t>(index)] += end;
  return texts;
}

TEST(SegmentGroupingTest, CutsAtSentenceEndsThenClauseEnds) {
  struct Case {
    std::vector<std::string> texts;
    std::int64_t size;
    std::vector<PositionRange> expected;
  };
  // With size 4, a 。 at index 2 closes the first group at 3 and counting restarts there, giving 3
  // to 7. A 。 at index 1 beats a 、 at 2, yet a 。 at index 0 loses to it. A size of zero or less
  // yields one group.
  const Case cases[] = {
      {segments(10, {}), 4, {{0, 4}, {4, 8}, {8, 10}}},
      {segments(10, {{2, "。"}}), 4, {{0, 3}, {3, 7}, {7, 10}}},
      {segments(10, {{1, "。"}, {2, "、"}}), 4, {{0, 2}, {2, 6}, {6, 10}}},
      {segments(10, {{0, "。"}, {2, "、"}}), 4, {{0, 3}, {3, 7}, {7, 10}}},
      {segments(10, {{3, "!"}, {2, "？"}}), 4, {{0, 4}, {4, 8}, {8, 10}}},
      {segments(10, {{1, "，"}, {5, "；"}}), 4, {{0, 2}, {2, 6}, {6, 10}}},
      {segments(10, {}), 0, {{0, 10}}},
      {segments(10, {}), 10, {{0, 10}}},
      {segments(10, {}), -2, {{0, 10}}},
      {segments(3, {}), 1, {{0, 1}, {1, 2}, {2, 3}}},
      {{}, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.texts.size() << " by " << c.size);
    EXPECT_EQ(SegmentGrouping::groups(c.texts, c.size), c.expected);
  }
}

TEST(SegmentGroupingTest, EndsAreWholeCharactersAndEmptyTextsEndNothing) {
  std::vector<std::string> texts = segments(10, {});
  texts[2] = "";
  texts[1] = "。\u0301";  // a full stop with a combining mark is another character
  EXPECT_EQ(SegmentGrouping::groups(texts, 4).front(), (PositionRange{0, 4}));
}

TEST(SegmentGroupingTest, FindsTheGroupOfASegment) {
  const std::vector<std::string> texts = segments(10, {{2, "。"}});
  EXPECT_EQ(SegmentGrouping::group(3, texts, 4), (PositionRange{3, 7}));
  EXPECT_EQ(SegmentGrouping::group(9, texts, 4), (PositionRange{7, 10}));
  // Index 10 is one past the last segment, so it belongs to no group, just like a negative index.
  EXPECT_EQ(SegmentGrouping::group(10, texts, 4), std::nullopt);
  EXPECT_EQ(SegmentGrouping::group(-1, texts, 4), std::nullopt);
}

}  // namespace
}  // namespace yorune
