/*
 * Pins down how associated words are filtered into groups, how a selection moves through them and
 * how a dictionary is stored as JSON. The navigation tests mostly use a list of five and three
 * words, where the flat position over all groups and the position inside a group differ. Each of
 * them drives one list through a chain of moves, so an expectation depends on the calls before it
 * and reordering lines changes the results. Empty groups and arguments at the ends of the 64-bit
 * range have tests of their own.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Association/AssociationDictionary.h"
#include "YoruneDomain/Association/AssociationList.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/JSONValue.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

// Numbering makes the words distinct, and separate prefixes let an expected word show its group
// and place: words(3, "b") gives b0, b1 and b2.
std::vector<std::string> words(int count, const std::string& prefix = "w") {
  std::vector<std::string> result;
  for (int i = 0; i < count; ++i) result.push_back(prefix + std::to_string(i));
  return result;
}

// Groups of 5 and 3 words: flat positions 0-4 and 5-7.
AssociationList fiveAndThree() {
  return AssociationList(Associations{"見出し", {{"a", words(5, "a")}, {"b", words(3, "b")}}});
}

TEST(AssociationGroup, Validity) {
  struct Case {
    const char* label;
    AssociationGroup group;
    bool valid;
  };
  // The counts are tried on both sides of their limits: 1 and 2 words, 64 and 65 words, labels of
  // 80 and 81 characters. An empty label is accepted where an empty word is not, and U+2028 counts
  // as a line break that a word may not contain.
  const Case cases[] = {
      {"one word", {"", words(1)}, false},
      {"two words, empty label", {"", words(2)}, true},
      {"64 words", {"l", words(64)}, true},
      {"65 words", {"l", words(65)}, false},
      {"word with LS", {"", {"a", "b\u2028"}}, false},
      {"empty word", {"", {"a", ""}}, false},
      {"word of 65", {"", {"a", std::string(65, 'x')}}, false},
      {"label of 80", {std::string(80, 'x'), words(2)}, true},
      {"label of 81", {std::string(81, 'x'), words(2)}, false},
      {"label with tab", {"a\tb", words(2)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.group.isValid(), c.valid);
  }
}

TEST(Associations, MakeDropsSeenWordsAndKeepsTheLimit) {
  // The headword itself goes, and so does the second "猫". The other group's only word has then
  // been seen already, so that group disappears rather than staying behind empty.
  const auto made =
      Associations::make("犬", {{"動物", {"犬", "猫", "猫", "鳥"}}, {"", {"猫"}}}, 60);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(*made, (Associations{"犬", {{"動物", {"猫", "鳥"}}}}));

  // The limit of 3 is shared by the groups: the first uses two, which leaves room for b0 alone.
  const auto limited = Associations::make("x", {{"", words(2, "a")}, {"", words(5, "b")}}, 3);
  ASSERT_TRUE(limited.has_value());
  ASSERT_EQ(limited->groups.size(), 2u);
  EXPECT_EQ(limited->groups[1].words, std::vector<std::string>{"b0"});
  EXPECT_EQ(Associations::make("x", {{"", words(2)}}, 0), std::nullopt);
  EXPECT_EQ(Associations::make("x", {{"", words(2)}}, -5), std::nullopt);
  // The only word is the headword, so nothing remains and there is no result, just as with a limit
  // of zero or less.
  EXPECT_EQ(Associations::make("x", {{"", {"x"}}}, 10), std::nullopt);
  EXPECT_EQ(description(*made), "Associations(groups: 1)");
}

TEST(AssociationList, MovesWrapAndPagesStayInTheirGroup) {
  AssociationList list = fiveAndThree();
  EXPECT_EQ(list.starts(), (std::vector<std::int64_t>{0, 5}));
  EXPECT_EQ(list.count(), 8);
  // One step back from position 0 wraps to 7, which is 7 - 5 = 2 within the second group.
  list.move(-1);
  EXPECT_EQ(list.index(), 7);
  EXPECT_EQ(list.selectedWord(), "b2");
  EXPECT_EQ(list.groupIndex(), 1);
  EXPECT_EQ(list.indexInGroup(), 2);

  list.move(-1);
  list.move(-1);  // 5
  list.move(1);   // 6
  // A group move lands on the first word of the target group, here wrapping from the last group to
  // the first.
  list.moveGroup(1);
  EXPECT_EQ(list.index(), 0);

  // With three words to a page the first group has pages 0-2 and 3-4. Position 4 is on its last
  // page, so the next page is the start of the second group.
  list.move(4);
  list.movePage(1, 3);
  EXPECT_EQ(list.index(), 5);
  // Going back lands on the start of the previous group's last page, 3, and not on 5 - 3 = 2.
  list.movePage(-1, 3);
  EXPECT_EQ(list.index(), 3);
  list.movePage(-1, 3);
  EXPECT_EQ(list.index(), 0);
  list.movePage(-1, 3);  // wraps to the last page of the last group
  EXPECT_EQ(list.index(), 5);
  // Paging with a size of 0 leaves the selection where it is, unlike page() and select(), which
  // take such a size as 1.
  list.movePage(1, 0);
  EXPECT_EQ(list.index(), 5);

  list.selectLast();
  EXPECT_EQ(list.index(), 7);
  list.selectFirst();
  EXPECT_EQ(list.index(), 0);
  EXPECT_EQ(description(list), "AssociationList(index: 0, words: 8)");
}

TEST(AssociationList, PageAndSelectByNumber) {
  AssociationList list = fiveAndThree();
  list.move(4);
  // Position 4 lies on the page that starts at 3, so the page holds two words with the second
  // selected.
  EXPECT_EQ(list.page(3), (AssociationList::Page{{"a3", "a4"}, 1}));
  // Numbers count from 1 within the current page. 3 is within the page size but this page has only
  // two words; 0 and 4 are outside it altogether. A refused number must leave the selection alone.
  EXPECT_FALSE(list.select(3, 3));
  EXPECT_FALSE(list.select(0, 3));
  EXPECT_FALSE(list.select(4, 3));
  EXPECT_EQ(list.index(), 4);
  EXPECT_TRUE(list.select(1, 3));
  EXPECT_EQ(list.index(), 3);
  // A page size below 1 counts as 1.
  EXPECT_EQ(list.page(0), (AssociationList::Page{{"a3"}, 0}));
  EXPECT_TRUE(list.select(1, -7));
  EXPECT_EQ(list.index(), 3);
}

TEST(AssociationList, EmptyListsAndGroupsAreSafe) {
  AssociationList empty(Associations{"x", {}});
  EXPECT_EQ(empty.group(), nullptr);
  EXPECT_EQ(empty.selectedWord(), std::nullopt);
  EXPECT_EQ(empty.page(3), AssociationList::Page{});
  empty.move(1);
  empty.moveGroup(1);
  empty.movePage(1, 3);
  empty.selectLast();
  EXPECT_EQ(empty.index(), 0);
  EXPECT_FALSE(empty.select(1, 3));

  // Groups without words have to behave like no groups at all, with no remainder by a word count
  // of zero.
  AssociationList allEmpty(Associations{"x", {{"", {}}, {"", {}}}});
  allEmpty.move(3);
  allEmpty.moveGroup(1);
  EXPECT_EQ(allEmpty.index(), 0);
  EXPECT_EQ(allEmpty.selectedWord(), std::nullopt);

  // An empty group at the end: moving to it selects nothing, and the list recovers.
  AssociationList trailing(Associations{"x", {{"", words(2)}, {"", {}}}});
  trailing.moveGroup(1);
  // The empty group starts at 2, one past the last word, so this position is valid although no
  // word is there.
  EXPECT_EQ(trailing.index(), 2);
  EXPECT_EQ(trailing.selectedWord(), std::nullopt);
  EXPECT_EQ(trailing.page(3), AssociationList::Page{});
  EXPECT_FALSE(trailing.select(1, 3));
  trailing.movePage(-1, 1);
  EXPECT_EQ(trailing.selectedWord(), "w1");
  // From position 2 one step on gives 3, which wraps over two words to 1, hence "w1" and not "w0".
  trailing.moveGroup(1);
  trailing.move(1);
  EXPECT_EQ(trailing.selectedWord(), "w1");

  // An empty group in the middle is passed over by the flat positions.
  AssociationList middle(Associations{"x", {{"", words(1)}, {"", {}}, {"", words(1, "v")}}});
  // The empty group and the one after it both start at position 1; the group reported must be the
  // one that holds the word.
  middle.move(1);
  EXPECT_EQ(middle.groupIndex(), 2);
  EXPECT_EQ(middle.selectedWord(), "v0");
}

TEST(AssociationList, ExtremeArgumentsDoNotOverflow) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  AssociationList list = fiveAndThree();
  list.move(kMax);  // 2^63 - 1 = 7 (mod 8)
  EXPECT_EQ(list.index(), 7);
  list.move(kMin);  // -2^63 = 0 (mod 8)
  EXPECT_EQ(list.index(), 7);
  // Staying in the same group still moves the selection, from 7 to that group's first word at 5.
  list.moveGroup(kMin);  // an even count of groups: the same group
  EXPECT_EQ(list.index(), 5);
  // The outcome is that of a single page step in the direction of the sign: forward from 5 wraps
  // to 0, and back from 0 wraps to 5.
  list.movePage(kMax, 3);
  EXPECT_EQ(list.index(), 0);
  list.movePage(kMin, 3);
  EXPECT_EQ(list.index(), 5);
  // A page this large takes in a whole group, so paging moves from group to group.
  list.movePage(1, kMax);
  EXPECT_EQ(list.index(), 0);
  list.movePage(kMin, kMax);
  EXPECT_EQ(list.index(), 5);
  EXPECT_FALSE(list.select(kMax, kMax));
  EXPECT_FALSE(list.select(kMin, 3));
  EXPECT_EQ(list.page(kMax), (AssociationList::Page{words(3, "b"), 0}));
  EXPECT_EQ(list.page(kMin), (AssociationList::Page{{"b0"}, 0}));
  // The third word on the page that starts at 5 is at 7; adding the page size to a position would
  // overflow here.
  EXPECT_TRUE(list.select(3, kMax));
  EXPECT_EQ(list.index(), 7);
}

TEST(AssociationDictionary, IdentityJSONAndTheBundledList) {
  const AssociationDictionary& bundled = DefaultSettings::bundledAssociationDictionary();
  EXPECT_EQ(bundled.id, "8C1F0E2A-5B7D-4E39-9A61-3D2C4B5E6F70");
  EXPECT_EQ(bundled.name, "日本語 WordNet");
  EXPECT_TRUE(bundled.isEnabled);
  EXPECT_TRUE(bundled.isBundled);
  EXPECT_EQ(bundled.groupCount, 0);
  // The same address both times: callers get one shared object, not a new copy for each call.
  EXPECT_EQ(&bundled, &DefaultSettings::bundledAssociationDictionary());
  EXPECT_TRUE(bundled.hasValidIdentity());
  EXPECT_EQ(bundled.indexFileName(), "8C1F0E2A-5B7D-4E39-9A61-3D2C4B5E6F70.tsv");

  AssociationDictionary user{"8c1f0e2a-5b7d-4e39-9a61-3d2c4b5e6f70", "mine", false, 12, false};
  // Lowercase hexadecimal is as good as uppercase, but the hyphens are required, as the form
  // without them shows below.
  EXPECT_TRUE(user.hasValidIdentity());
  EXPECT_EQ(AssociationDictionary::decode(user.encode()), user);
  EXPECT_EQ(bundled.encode().objectValue()->size(), 5u);
  user.id = "8C1F0E2A5B7D4E399A613D2C4B5E6F70";
  EXPECT_FALSE(user.hasValidIdentity());

  // A missing "isEnabled" becomes true and a missing "groupCount" 0, while a null "isBundled"
  // reads as false. The id "x" decodes too, so checking the identity is a separate step.
  const AssociationDictionary sparse =
      AssociationDictionary::decode(JSONValue::parse(R"({"id":"x","name":"n","isBundled":null})"));
  EXPECT_EQ(sparse, (AssociationDictionary{"x", "n", true, 0, false}));
  EXPECT_TRUE(test::failsDecoding(
      [] { return AssociationDictionary::decode(JSONValue::parse(R"({"id":"x"})")); },
      decoding::missingKeyMessage("name")));
  // Defaults stand in for absent members only; a value of the wrong type is still an error.
  EXPECT_TRUE(test::failsDecoding(
      [] {
        return AssociationDictionary::decode(
            JSONValue::parse(R"({"id":"x","name":"n","isEnabled":"yes"})"));
      },
      decoding::typeMismatchMessage(decoding::kBoolType, JSONValue::string("yes"))));
}

}  // namespace
}  // namespace yorune
