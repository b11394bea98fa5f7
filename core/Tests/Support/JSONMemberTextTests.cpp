/*
 * Checks that jsonMemberTexts splits an object's text into members, each with a decoded key and a
 * view of its value's raw text. The members helper copies a result into owned pairs so that whole
 * lists compare at once. The later tests call the function directly, one comparing each view with
 * what JSONValue::parse holds, the other passing a key filter to get array elements.
 */
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/JSONMemberText.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {
namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// The members' values view the text, so a temporary text gives none.
template <class Text>
concept FindsMemberTexts = requires(Text&& text) {
  jsonMemberTexts(std::forward<Text>(text));
};
static_assert(FindsMemberTexts<const std::string&> && FindsMemberTexts<std::string_view> &&
              FindsMemberTexts<const char*>);
static_assert(!FindsMemberTexts<std::string> && !FindsMemberTexts<JSONString>);

std::optional<Members> members(std::string_view text) {
  const auto found = jsonMemberTexts(text);
  if (!found) return std::nullopt;
  Members list;
  for (const JSONMemberText& member : *found) {
    // Each value is a view into the text given.
    EXPECT_GE(member.value.data(), text.data());
    EXPECT_LE(member.value.data() + member.value.size(), text.data() + text.size());
    list.emplace_back(member.key, std::string(member.value));
  }
  return list;
}

TEST(JSONMemberText, FindsEachMembersTextInOrder) {
  const struct {
    std::string_view text;
    Members expected;
  } cases[] = {
      {"{}", {}},
      {R"( {"a" : 1 , "b":[1, [2, {"c": "]"}]] ,"a":"x\"y"} )",
       {{"a", "1"}, {"b", R"([1, [2, {"c": "]"}]])"}, {"a", R"("x\"y")"}}},
      {"\xEF\xBB\xBF{\"k\\u00e9y\":{\"x\":null}\n,\"t\":true\n}",
       {{"k\u00e9y", R"({"x":null})"}, {"t", "true"}}},
      {R"({"n":-1.5e3})", {{"n", "-1.5e3"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(members(c.text), c.expected);
  }
  // The first text is whole but no object; the second is an object cut off inside its array.
  EXPECT_EQ(members("[1]"), std::nullopt);
  EXPECT_EQ(members("{\"a\":[1"), std::nullopt);
}

TEST(JSONMemberText, EachValueReadsAsTheWholeDocumentHoldsIt) {
  std::string deep(300, '[');
  deep += std::string(300, ']');
  const std::string text = R"({"deep":)" + deep + R"(,"s":"\u3042\ud83d\ude00","o":{"a":[{}]}})";
  const JSONValue document = JSONValue::parse(text);
  const auto found = jsonMemberTexts(text);
  ASSERT_TRUE(found.has_value());
  ASSERT_EQ(found->size(), 3u);
  for (const JSONMemberText& member : *found) {
    SCOPED_TRACE(member.key);
    // The keys here are distinct, so looking one up finds the very member the view came from; of
    // repeated keys the document would keep only the last.
    EXPECT_EQ(JSONValue::parse(member.value), *document.member(member.key));
  }
}

TEST(JSONMemberText, FindsTheElementsOfTheMembersAskedFor) {
  const std::string_view text =
      R"({"a":[ 1 ,[2, "]"], {"b":[]} ],"x":[3],"a":[ ],"s":"[1]","a":{"c":[1]}})";
  const auto found =
      jsonMemberTexts(text, [](std::string_view key) { return key == "a" || key == "s"; });
  ASSERT_TRUE(found.has_value());
  ASSERT_EQ(found->size(), 5u);
  // An array asked for but empty gives an empty list, unlike nullopt, which stands for "x", not
  // asked for, and for "s" and the last "a", which hold no array.
  const std::optional<std::vector<std::string_view>> expected[] = {
      std::vector<std::string_view>{"1", R"([2, "]"])", R"({"b":[]})"},
      std::nullopt,
      std::vector<std::string_view>{},
      std::nullopt,
      std::nullopt,
  };
  const std::string_view values[] = {R"([ 1 ,[2, "]"], {"b":[]} ])", "[3]", "[ ]", R"("[1]")",
                                     R"({"c":[1]})"};
  for (std::size_t i = 0; i < found->size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((*found)[i].elements, expected[i]);
    EXPECT_EQ((*found)[i].value, values[i]);
  }
}

}  // namespace
}  // namespace yorune
