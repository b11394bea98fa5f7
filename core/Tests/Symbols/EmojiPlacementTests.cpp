/*
 * Checks where emoji candidates go in a list, which word lists count as function words only, and
 * which texts are emoji. Placement is tried first on plain strings with a predicate and then on
 * candidates, where the origin decides. The last test runs the emoji check over the recommended
 * set that ICU supplies, so it covers far more sequences than the table written by hand.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/usetiter.h>

#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/EmojiPlacement.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

TEST(EmojiPlacement, MovesTheEmojiBlockAfterTheFirstOtherElementAtTheLeast) {
  struct Case {
    std::int64_t index;
    std::vector<std::string> elements;
    std::vector<std::string> expected;
  };
  // The index counts the elements that are not emoji and must come before the block. With index 3,
  // a, b and c go first, then E1 and E2 together in their old order, then d. Indexes 0 and -5 act
  // like 1, and 8 is cut to the number of other elements. Lists without emoji, or with nothing
  // else, come back unchanged.
  const Case cases[] = {
      {3, {"a", "E1", "b", "c", "E2", "d"}, {"a", "b", "c", "E1", "E2", "d"}},
      {0, {"E1", "a", "b"}, {"a", "E1", "b"}},
      {1, {"E1", "a", "b"}, {"a", "E1", "b"}},
      {-5, {"a", "b", "E1"}, {"a", "E1", "b"}},
      {8, {"E1", "a", "b", "c"}, {"a", "b", "c", "E1"}},
      {3, {"a", "b", "c"}, {"a", "b", "c"}},
      {3, {"E2", "E1"}, {"E2", "E1"}},
      {3, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const EmojiPlacement placement{.index = c.index, .count = 2};
    EXPECT_EQ(placement.placed(c.elements, [](const std::string& e) { return e[0] == 'E'; }),
              c.expected);
  }
}

TEST(EmojiPlacement, MovesCandidatesOfOriginEmoji) {
  using test::candidate;
  // ★ has the origin symbol and keeps its place among the other candidates, so it is the origin
  // that marks a candidate for moving.
  const std::vector<Candidate> list{
      candidate("猫", 2),
      candidate("🐈", 2, CandidateOrigin::emoji()),
      candidate("ネコ", 2, CandidateOrigin::variant(ScriptVariant::katakana)),
      candidate("ねこ", 2, CandidateOrigin::engine(1)),
      candidate("🐱", 2, CandidateOrigin::emoji()),
      candidate("★", 2, CandidateOrigin::symbol())};
  // The count is 1 although the list holds two emoji. Both are still in the result, so placing
  // does not cut the block down to the count.
  const EmojiPlacement placement{.index = 3, .count = 1};
  EXPECT_EQ(test::texts(placement.placed(list)),
            (std::vector<std::string>{"猫", "ネコ", "ねこ", "🐈", "🐱", "★"}));
  // Index 0 again means after the first other candidate, here 猫.
  EXPECT_EQ(test::texts(EmojiPlacement{.index = 0}.placed(list)),
            (std::vector<std::string>{"猫", "🐈", "🐱", "ネコ", "ねこ", "★"}));
  const std::vector<Candidate> onlyEmoji{candidate("🐈", 2, CandidateOrigin::emoji()),
                                         candidate("🐱", 2, CandidateOrigin::emoji())};
  EXPECT_EQ(placement.placed(onlyEmoji), onlyEmoji);
}

TEST(EmojiPlacement, TellsFunctionWords) {
  using test::word;
  const test::WordFlags function{.isFunctionWord = true};
  const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::string name;
    std::vector<Candidate::Word> words;
    std::int64_t readingCount;
    bool expected;
  };
  // True needs at least one word, function words throughout, and counts that add up exactly to the
  // reading count. The empty list fails even for a count of 0. A negative count is simply added:
  // -1 + 3 = 2. The sum kMax + 2 does not fit in 64 bits and has to give false, not signed
  // overflow.
  const Case cases[] = {
      {"none", {}, 0, false},
      {"all function words adding up", {word("が", 1, function), word("ね", 1, function)}, 2, true},
      {"adding up to less", {word("が", 1, function)}, 2, false},
      {"one content word", {word("猫", 2), word("が", 1, function)}, 3, false},
      {"a sum beyond 64 bits", {word("a", kMax, function), word("b", 2, function)}, kMax, false},
      {"negative counts", {word("a", -1, function), word("b", 3, function)}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EmojiPlacement::isFunctionWords(c.words, c.readingCount), c.expected);
  }
}

TEST(EmojiPlacement, TellsEmojiCharacters) {
  struct Case {
    std::string text;
    bool isEmoji;
    bool containsEmoji;
  };
  // The first flag asks whether the whole text is one emoji, the second whether there is one
  // anywhere in it, so 😀a differs in the two. Digits and the plain heart have text form by default
  // and need a selector or keycap mark to count. Joined, toned and flag sequences count as one
  // emoji although they hold several scalars.
  const Case cases[] = {
      {"", false, false},
      {"😀", true, true},
      {"😀a", false, true},
      {"a", false, false},
      {"1\uFE0F\u20E3", true, true},     // keycap
      {"#\u20E3", true, true},           // keycap without the selector
      {"1", false, false},               // Emoji, but shown as text
      {"\u2764", false, false},          // heavy black heart alone is text
      {"\u2764\uFE0F", true, true},      // with the emoji selector
      {"\u261D\U0001F3FD", true, true},  // index pointing up with a tone
      {"\U0001F575\U0001F3FB", true, true},
      {"\U0001F1EF\U0001F1F5", true, true},  // flag
      {"👨‍👩‍👧", true, true},
      {"★", false, false},
      {"ねこ😺", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EmojiPlacement::isEmoji(c.text), c.isEmoji);
    EXPECT_EQ(EmojiPlacement::containsEmoji(c.text), c.containsEmoji);
  }
}

TEST(EmojiPlacement, EveryRecommendedEmojiIsOneEmojiCharacter) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet set(icu::UnicodeString(u"[:RGI_Emoji:]"), status);
  // Stops here if ICU cannot build the set, since the loop would then have nothing meaningful to
  // walk.
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  int checked = 0;
  // The set holds single code points and whole strings; getString gives either one as text.
  for (icu::UnicodeSetIterator it(set); it.next();) {
    std::string emoji;
    it.getString().toUTF8String(emoji);
    SCOPED_TRACE(emoji);
    EXPECT_EQ(text::characterCount(emoji), 1u);
    EXPECT_TRUE(EmojiPlacement::isEmoji(emoji));
    ++checked;
  }
  // Keeps the test from passing on an empty or nearly empty set, where the loop would check next
  // to nothing.
  EXPECT_GT(checked, 3000);
}

}  // namespace
}  // namespace yorune
