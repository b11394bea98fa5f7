/*
 * Exercises the list editing shared by the rule lists on a minimal element, so that placement,
 * removal and limits can be seen apart from the rules of any real list. A table and a few direct
 * calls fix what a single upsert does; a randomised test then requires merge to give the same list
 * and count as upserting one element at a time. The remaining tests cover list names, export file
 * names, row equality and the functions that normalise typed text into rules.
 */
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/RuleList.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

// The defaulted comparison works on bytes, unlike the key matching inside upsert, so an expected
// list also fixes which spelling of a key is stored.
struct Entry {
  std::string key;
  std::string value;

  bool operator==(const Entry&) const = default;
};

// GoogleTest prints entries through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  return out << entry.key << "=" << entry.value;
}

// The view points into the entry, so it is valid only while that entry lives and stays unchanged.
// The explicit return type is needed: without it the lambda would return a copy of the string.
constexpr auto keyOf = [](const Entry& entry) -> std::string_view { return entry.key; };
constexpr auto hasValue = [](const Entry& entry) { return !entry.value.empty(); };

// The default limit of 10 is larger than any list in the placement table, so only tests that pass
// a limit can meet a full list.
bool upsertEntry(const Entry& entry, std::optional<std::string_view> replacing,
                 std::vector<Entry>& list, std::int64_t limit = 10) {
  return RuleListEditing::upsert(entry, keyOf, hasValue, limit, replacing, list);
}

TEST(RuleListTests, CasesAndExportFileNames) {
  struct Case {
    RuleList list;
    std::string_view name;
    std::string_view fileName;
  };
  // The rows follow the enumeration's own order, which the loop checks by index. Lists with a
  // value column export as .tsv and one-column lists as .txt.
  const Case cases[] = {
      {RuleList::correctionRules, "correctionRules", "replacements.tsv"},
      {RuleList::exceptions, "exceptions", "exceptions.txt"},
      {RuleList::englishWords, "englishWords", "english-words.txt"},
      {RuleList::japaneseWords, "japaneseWords", "japanese-words.txt"},
      {RuleList::romaji, "romaji", "romaji.tsv"},
      {RuleList::symbolSequences, "symbolSequences", "symbol-sequences.tsv"},
      {RuleList::symbolReadings, "symbolReadings", "symbol-readings.tsv"},
      {RuleList::englishTerms, "englishTerms", "english-terms.txt"},
      {RuleList::hiddenPredictions, "hiddenPredictions", "hidden-predictions.txt"},
  };
  ASSERT_EQ(allCases<RuleList>().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(allCases<RuleList>()[i], cases[i].list);
    EXPECT_EQ(name(cases[i].list), cases[i].name);
    EXPECT_EQ(parse<RuleList>(cases[i].name), cases[i].list);
    EXPECT_EQ(exportFileName(cases[i].list), cases[i].fileName);
  }
  // Parsing is exact in letter case, and an unknown name gives no value instead of a default.
  EXPECT_EQ(parse<RuleList>("Romaji"), std::nullopt);
  EXPECT_EQ(parse<RuleList>(""), std::nullopt);
}

TEST(RuleListTests, RowsCompareCanonically) {
  // The composed letter and its base plus combining mark are the same text canonically, though
  // their bytes differ. Letter case is not folded.
  EXPECT_EQ((RuleListRow{"\u304C", "x"}), (RuleListRow{"\u304B\u3099", "x"}));
  EXPECT_NE((RuleListRow{"a", "x"}), (RuleListRow{"A", "x"}));
  EXPECT_NE((RuleListRow{"a", "x"}), (RuleListRow{"a", ""}));
}

TEST(RuleListTests, UpsertPlacesAndRemoves) {
  using List = std::vector<Entry>;
  struct Case {
    std::string name;
    List list;
    Entry entry;
    std::optional<std::string> replacing;
    List expected;
  };
  // The element goes to the place of the edited key, or failing that to the first entry with its
  // own key, or else to the end. For b, x, a, y with a edited into b, the place is 2; removing b
  // and a leaves x, y, and inserting at 2 gives x, y, b.
  const Case cases[] = {
      {"new key appended", {{"x", "1"}}, {"b", "2"}, std::nullopt, {{"x", "1"}, {"b", "2"}}},
      {"same key replaced in place",
       {{"x", "1"}, {"b", "1"}, {"y", "1"}},
       {"b", "2"},
       std::nullopt,
       {{"x", "1"}, {"b", "2"}, {"y", "1"}}},
      {"later duplicates dropped",
       {{"b", "1"}, {"x", "1"}, {"b", "3"}},
       {"b", "2"},
       std::nullopt,
       {{"b", "2"}, {"x", "1"}}},
      {"edited key gives the place, the old b goes",
       {{"x", "1"}, {"a", "1"}, {"b", "1"}},
       {"b", "2"},
       "a",
       {{"x", "1"}, {"b", "2"}}},
      // The place is taken before the removal and used on the shortened list.
      {"edited key after the new key",
       {{"b", "1"}, {"x", "1"}, {"a", "1"}, {"y", "1"}},
       {"b", "2"},
       "a",
       {{"x", "1"}, {"y", "1"}, {"b", "2"}}},
      {"edited key missing falls back to the new key",
       {{"x", "1"}, {"b", "1"}},
       {"b", "2"},
       "zz",
       {{"x", "1"}, {"b", "2"}}},
      {"edited key missing and new key new",
       {{"x", "1"}},
       {"b", "2"},
       "zz",
       {{"x", "1"}, {"b", "2"}}},
      {"keys canonically equal",
       {{"\u304B\u3099", "1"}, {"x", "1"}},
       {"\u304C", "2"},
       std::nullopt,
       {{"\u304C", "2"}, {"x", "1"}}},
      {"case kept apart", {{"b", "1"}}, {"B", "2"}, std::nullopt, {{"b", "1"}, {"B", "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    List list = c.list;
    // The view refers to the string owned by the case, which outlives the call.
    const std::optional<std::string_view> replacing =
        c.replacing ? std::optional<std::string_view>(*c.replacing) : std::nullopt;
    EXPECT_TRUE(upsertEntry(c.entry, replacing, list));
    EXPECT_EQ(list, c.expected);
  }
}

TEST(RuleListTests, UpsertRefusesInvalidAndFull) {
  std::vector<Entry> list{{"a", "1"}, {"b", "1"}};
  const std::vector<Entry> before = list;
  // A refused upsert changes nothing, even when it names an existing key to edit. At limit 2 a new
  // key is refused, and an edited key that is not in the list makes no room for it.
  EXPECT_FALSE(upsertEntry({"c", ""}, std::nullopt, list));
  EXPECT_FALSE(upsertEntry({"a", ""}, "a", list));
  EXPECT_FALSE(upsertEntry({"c", "1"}, std::nullopt, list, 2));
  EXPECT_FALSE(upsertEntry({"c", "1"}, "zz", list, 2));
  EXPECT_EQ(list, before);
  // A full list still accepts changes that do not make it longer: replacing b in place, or turning
  // a into c.
  EXPECT_TRUE(upsertEntry({"b", "2"}, std::nullopt, list, 2));
  EXPECT_TRUE(upsertEntry({"c", "2"}, "a", list, 2));
  EXPECT_EQ(list, (std::vector<Entry>{{"c", "2"}, {"b", "2"}}));
  // An element and an edited key taken from the list itself.
  EXPECT_TRUE(RuleListEditing::upsert(list[1], keyOf, hasValue, 2, list[0].key, list));
  // The call moved b to the place of c at index 0 and removed both old entries. Its arguments
  // referred to those same entries, so upsert must not depend on them after it starts changing the
  // list.
  EXPECT_EQ(list, (std::vector<Entry>{{"b", "2"}}));
}

// A merge gives what upserting the elements one by one gives: the same list and the same count.
TEST(RuleListTests, MergeEqualsUpsertsOneByOne) {
  std::mt19937 random(36);
  const auto pick = [&](int count) { return static_cast<int>(random() % count); };
  const auto entry = [&] {
    // Few keys, so that repeats within the list and the merged elements are common; some keys in
    // decomposed form, some elements invalid.
    static const std::string keys[] = {"a", "b", "c", "d", "e", "f", "\u304C", "\u304B\u3099"};
    // Braces evaluate the key before the value, so the order of random draws is fixed by the
    // language.
    return Entry{keys[pick(8)], pick(6) == 0 ? "" : std::to_string(pick(100))};
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::vector<Entry> list;
    const int listSize = pick(8);
    for (int i = 0; i < listSize; ++i) list.push_back(entry());
    std::vector<Entry> elements;
    const int elementCount = pick(12);
    for (int i = 0; i < elementCount; ++i) elements.push_back(entry());
    // The limit runs from 0 to 8 and the list holds up to 7 entries, so some rounds start with a
    // list already at or above its limit.
    const std::int64_t limit = pick(9);

    std::vector<Entry> oneByOne = list;
    std::int64_t expected = 0;
    for (const Entry& element : elements) {
      if (RuleListEditing::upsert(element, keyOf, hasValue, limit, std::nullopt, oneByOne)) {
        ++expected;
      }
    }
    std::vector<Entry> merged = list;
    EXPECT_EQ(RuleListEditing::merge<Entry>(elements, keyOf, hasValue, limit, merged), expected);
    EXPECT_EQ(merged, oneByOne);
  }
}

TEST(RuleListTests, ElementMakers) {
  // The typed side is trimmed and lowercased, while the replacement is only trimmed, so "The Word"
  // keeps its capitals. The ideographic space U+3000 is trimmed like a tab.
  EXPECT_EQ(RuleListEditing::correctionRule(" Teh ", " the "), (CorrectionRule{"teh", "the"}));
  EXPECT_EQ(RuleListEditing::correctionRule("\tTEH\u3000", "The Word"),
            (CorrectionRule{"teh", "The Word"}));
  EXPECT_EQ(RuleListEditing::romajiRule(" KYA ", " きゃ "), (RomajiRule{"kya", "きゃ"}));
}

}  // namespace
}  // namespace yorune
