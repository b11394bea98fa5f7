#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/DecodingError.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/JSONMemory.h"
#include "YoruneDomain/Support/JSONTapeWriter.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/JSONWriter.h"
#include "YoruneDomain/Support/Text.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

::testing::AssertionResult refuses(std::string_view text, std::string_view message) {
  return test::failsDecoding([&] { return JSONValue::parse(text); }, message);
}

std::string nested(std::size_t depth, std::string_view open, std::string_view inner,
                   std::string_view close) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += inner;
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(JSONValueTests, DecodesEachKindByItsOwnReading) {
  EXPECT_EQ(JSONValue::parse("true").kind(), JSONValue::Kind::boolean);
  EXPECT_EQ(JSONValue::parse("false"), JSONValue::boolean(false));
  EXPECT_EQ(JSONValue::parse("1"), JSONValue::number(1));
  EXPECT_EQ(JSONValue::parse(" null "), JSONValue::null());
  EXPECT_EQ(JSONValue::parse(R"("a\u00e9\n")"), JSONValue::string("aé\n"));
  EXPECT_EQ(JSONValue::parse("[]"), JSONValue::array());
  EXPECT_EQ(JSONValue::parse("{}"), JSONValue::object());
  EXPECT_EQ(name(JSONValue::Kind::boolean), "bool");
}

TEST(JSONValueTests, EveryNumberBecomesADouble) {
  const std::pair<std::string_view, double> cases[] = {
      {"1", 1.0},
      {"-7", -7.0},
      {"2.5", 2.5},
      {"1e2", 100.0},
      {"-0", 0.0},
      {"9223372036854775807", 9223372036854775807.0},
      {"-9223372036854775808", -9223372036854775808.0},
      {"18446744073709551615", 18446744073709551615.0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const JSONValue value = JSONValue::parse(text);
    ASSERT_NE(value.numberValue(), nullptr);
    EXPECT_EQ(*value.numberValue(), expected);
  }
}

TEST(JSONValueTests, WritesWholeNumbersBelowTenToTheFifteenAsIntegers) {
  const std::pair<double, std::string_view> cases[] = {
      {1.0, "1"},
      {3.0, "3"},
      {-0.0, "0"},
      {2.5, "2.5"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1e-7, "1e-07"},
      {999999999999999.0, "999999999999999"},
      {-999999999999999.0, "-999999999999999"},
      {999999999999999.5, "999999999999999.5"},
      {1e15, "1e+15"},
      {-1e15, "-1e+15"},
      {1e16, "1e+16"},
      {9007199254740992.0, "9.007199254740992e+15"},
      {-123456789012345680.0, "-1.2345678901234568e+17"},
      {1.5e300, "1.5e+300"},
  };
  for (const auto& [number, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(JSONValue::number(number).compactText(), expected);
    EXPECT_EQ(JSONValue::parse(expected), JSONValue::number(number));
  }
  EXPECT_EQ(JSONValue::parse("1").compactText(), "1");
  EXPECT_EQ(JSONValue::parse("2.5").compactText(), "2.5");
  EXPECT_EQ(JSONValue::parse("3.0").compactText(), "3");
}

TEST(JSONValueTests, NestedDocumentSurvivesARoundTrip) {
  const std::string_view text =
      R"({"b":[1,2.5,[null,"日本語"],{"x":true}],"a":{"c":[],"d":{},"e":-3},"s":"q\"\\/"})";
  const JSONValue value = JSONValue::parse(text);
  const std::string written = value.compactText();
  EXPECT_EQ(written,
            R"({"a":{"c":[],"d":{},"e":-3},"b":[1,2.5,[null,"日本語"],{"x":true}],"s":"q\"\\/"})");
  EXPECT_EQ(JSONValue::parse(written), value);
  EXPECT_EQ(JSONValue::parse(value.prettyText()), value);
  ASSERT_NE(value.member("b"), nullptr);
  EXPECT_EQ(description(*value.member("b")), "array(4)");
}

TEST(JSONValueTests, PrettyTextIndentsByTwoSpacesWithSortedKeys) {
  const JSONValue value = JSONValue::parse(
      R"({"zeta":[1,{"k":"v"}],"alpha":{"inner":null,"empty":[]},"beta":{},"gamma":true})");
  EXPECT_EQ(value.prettyText(),
            "{\n"
            "  \"alpha\": {\n"
            "    \"empty\": [],\n"
            "    \"inner\": null\n"
            "  },\n"
            "  \"beta\": {},\n"
            "  \"gamma\": true,\n"
            "  \"zeta\": [\n"
            "    1,\n"
            "    {\n"
            "      \"k\": \"v\"\n"
            "    }\n"
            "  ]\n"
            "}");
  EXPECT_EQ(JSONValue::number(4).prettyText(), "4");
  EXPECT_EQ(JSONValue::array().prettyText(), "[]");
}

TEST(JSONValueTests, EscapesControlCharactersQuotesAndBackslashes) {
  const JSONValue value = JSONValue::string("a\"b\\c\n\t\x01\x1f\x7f/かな");
  EXPECT_EQ(value.compactText(), "\"a\\\"b\\\\c\\u000a\\u0009\\u0001\\u001f\x7f/かな\"");
  EXPECT_EQ(JSONValue::parse(value.compactText()), value);
  const std::string withNul("\0x", 2);
  EXPECT_EQ(JSONValue::string(withNul).compactText(), "\"\\u0000x\"");
}

TEST(JSONValueTests, AViewIsMeasuredAndWrittenAsTheValueItStandsFor) {
  const JSONValue values[] = {
      JSONValue::parse(
          R"({"b":[1,2.5,[null,"日本語"],{"x":true}],"a":{"c":[],"d":{}},"s":"q\"\\/"})"),
      JSONValue::string("a\"b\\c\n\t\x01\x7f/かな"),
      JSONValue::number(-0.0),
      JSONValue::number(1e15),
      JSONValue::number(1e-5),
      JSONValue::array(),
      JSONValue::object(),
      JSONValue::parse(nested(40, "[{\"k\":", "1", "}]")),
  };
  for (const JSONValue& value : values) {
    SCOPED_TRACE(value.compactText());
    const JSONViewText text(JSONView::value(value));
    EXPECT_EQ(text.compactText(), value.compactText());
    EXPECT_EQ(text.prettyText(), value.prettyText());
    EXPECT_EQ(text.compactSize(), value.compactText().size());
    EXPECT_EQ(text.prettySize(), value.prettyText().size());
  }

  // Views of arrays and objects around values that lie elsewhere, empty ones included.
  const JSONValue first = JSONValue::parse(R"([1,{"x":"y"}])");
  const JSONValue second = JSONValue::string("z");
  const JSONView elements[] = {JSONView::value(first), JSONView::array({}),
                               JSONView::value(second)};
  const JSONViewMember members[] = {{"a", JSONView::array(elements)},
                                    {"b", JSONView::object({})},
                                    {"c", JSONView::value(second)}};
  const JSONValue same = JSONValue::parse(R"({"a":[[1,{"x":"y"}],[],"z"],"b":{},"c":"z"})");
  const JSONViewText text(JSONView::object(members));
  EXPECT_EQ(text.compactText(), same.compactText());
  EXPECT_EQ(text.prettyText(), same.prettyText());
  EXPECT_EQ(text.prettySize(), same.prettyText().size());

  // Measuring refuses what writing would.
  const JSONValue nan = JSONValue::array({JSONValue::number(std::nan(""))});
  const JSONValue broken = JSONValue::string("\xff");
  EXPECT_THROW((void)JSONViewText(JSONView::value(nan)), EncodingError);
  EXPECT_THROW((void)JSONViewText(JSONView::value(broken)), EncodingError);
  const JSONViewMember badKey[] = {{"\xff", JSONView::value(second)}};
  EXPECT_THROW((void)JSONViewText(JSONView::object(badKey)), EncodingError);
}

// A view refers to what it is made of, so none is made of a temporary value, list of views or
// members, or key; a view that is itself a temporary is passed on.
template <class Argument>
concept ViewsAValue = requires(Argument&& value) {
  JSONView::value(std::forward<Argument>(value));
};
template <class Argument>
concept ViewsAnArray = requires(Argument&& elements) {
  JSONView::array(std::forward<Argument>(elements));
};
template <class Argument>
concept ViewsAnObject = requires(Argument&& members) {
  JSONView::object(std::forward<Argument>(members));
};
static_assert(ViewsAValue<const JSONValue&> && ViewsAValue<JSONValue&>);
static_assert(!ViewsAValue<JSONValue> && !ViewsAValue<const JSONValue>);
static_assert(ViewsAnArray<const std::vector<JSONView>&> &&
              ViewsAnArray<std::span<const JSONView>>);
static_assert(!ViewsAnArray<std::vector<JSONView>> && !ViewsAnArray<std::array<JSONView, 1>>);
static_assert(ViewsAnObject<std::vector<JSONViewMember>&> &&
              ViewsAnObject<std::span<const JSONViewMember>>);
static_assert(!ViewsAnObject<std::vector<JSONViewMember>>);
// A member is an aggregate, made by position or by designators; its key's type refuses a
// temporary owner and a null pointer either way.
template <class Key>
concept MakesAMember = requires(Key&& key, JSONView value) {
  JSONViewMember{std::forward<Key>(key), value};
};
template <class Key>
concept MakesADesignatedMember = requires(Key&& key, JSONView value) {
  JSONViewMember{.key = std::forward<Key>(key), .value = value};
};
static_assert(std::is_aggregate_v<JSONViewMember>);
static_assert(MakesAMember<const std::string&> && MakesAMember<std::string&> &&
              MakesAMember<const JSONString&> && MakesAMember<std::string_view> &&
              MakesAMember<const char*> && MakesAMember<const char (&)[2]>);
static_assert(MakesADesignatedMember<const std::string&> &&
              MakesADesignatedMember<const JSONString&> &&
              MakesADesignatedMember<std::string_view> && MakesADesignatedMember<const char*> &&
              MakesADesignatedMember<const char (&)[2]>);
static_assert(!MakesAMember<std::string> && !MakesAMember<const std::string> &&
              !MakesAMember<JSONString> && !MakesAMember<std::nullptr_t>);
static_assert(!MakesADesignatedMember<std::string> && !MakesADesignatedMember<const std::string> &&
              !MakesADesignatedMember<JSONString> && !MakesADesignatedMember<std::nullptr_t>);

TEST(JSONValueTests, AMemberMadeWithDesignatorsWritesItsKey) {
  const JSONValue value = JSONValue::number(1);
  const std::string key = "k";
  const JSONViewMember members[] = {{.key = "a", .value = JSONView::value(value)},
                                    JSONViewMember{.key = key, .value = JSONView::value(value)}};
  EXPECT_EQ(JSONViewText(JSONView::object(members)).compactText(), R"({"a":1,"k":1})");
  // The key is a view of the text where it lies, which compares as text with any string type.
  EXPECT_EQ(members[1].key.data(), key.data());
  EXPECT_TRUE(members[1].key == key && key == members[1].key && members[0].key == "a");
  EXPECT_TRUE(members[0].key < members[1].key && members[1].key > JSONString("a"));
}

TEST(JSONValueTests, RefusesWhatJSONTextCannotHold) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_THROW(JSONValue::number(nan).compactText(), EncodingError);
  EXPECT_THROW(JSONValue::number(-infinity).prettyText(), EncodingError);
  JSONValue::Object object;
  object.emplace("k", JSONValue::array({JSONValue::number(1), JSONValue::number(infinity)}));
  EXPECT_THROW(JSONValue::object(object).compactText(), EncodingError);
  EXPECT_THROW(JSONValue::string("\xff").compactText(), EncodingError);
  JSONValue::Object badKey;
  badKey.emplace("\xc3", JSONValue());
  EXPECT_THROW(JSONValue::object(badKey).compactText(), EncodingError);
}

TEST(JSONValueTests, RefusesBadTextWithAClearMessage) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\"\xff\"", "JSON text is not valid UTF-8"},
      {"[\"\xc0\xaf\"]", "JSON text is not valid UTF-8"},
      {"\"\xed\xa0\x80\"", "JSON text is not valid UTF-8"},
      {"", "JSON text ends before the value is complete"},
      {"   ", "JSON text ends before the value is complete"},
      {"[1,", "JSON text ends before the value is complete"},
      {R"({"a":)", "JSON text ends before the value is complete"},
      {R"("abc)", "JSON text ends before the value is complete"},
      {"tru", "JSON text ends before the value is complete"},
      {"1 x", "JSON text continues after the value at byte 3"},
      {"[] []", "JSON text continues after the value at byte 4"},
      {"{}}", "JSON text continues after the value at byte 3"},
      {"[1,]", "JSON text is malformed at byte 4"},
      {R"({"a" 1})", "JSON text is malformed at byte 6"},
      {"nul!", "JSON text is malformed at byte 4"},
      {"\"a\x01\"", "JSON text is malformed at byte 3"},
      {R"("\ud800")", "JSON text is malformed at byte 8"},
      {"[1e400]", "JSON number is out of range at byte 6"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(refuses(text, message));
  }
}

// Texts in the manner of JSONTestSuite: the first list must be read, the second refused.
constexpr std::string_view kValidTexts[] = {
    "[]",
    "{}",
    "[[]]",
    R"([""])",
    "[null]",
    "[true, false]",
    "[-1]",
    "[-0]",
    "[1E22]",
    "[1e+2]",
    "[1E-2]",
    "[0e1]",
    "[123.456e78]",
    "[-123]",
    "[20e1]",
    "[1.5e-300]",
    R"({"":0})",
    R"({"a":[],"a":{}})",
    R"({"x":1, "y":[2, {"z":null}]})",
    R"(["\u0060\u012a\u12AB"])",
    R"(["\ud83d\ude00"])",
    R"(["\"\\\/\b\f\n\r\t"])",
    R"(["\u0000"])",
    R"(["日本語"])",
    "[\"\xF0\x9F\x98\x80\"]",
    " [ 1 , 2 ] ",
    "\t\n\r 1",
    "false",
    "null",
    R"("asd")",
    "-1.0e-2",
    "[\"\x7F\"]",
    "[\"\xE2\x80\xA8\"]",
    "[123456789012345678901234567890]",
    "[1.0000000000000000000000000001]",
};
constexpr std::string_view kInvalidTexts[] = {
    "[",
    "]",
    "[1",
    "[1,",
    "[,1]",
    "[1,,2]",
    "[1 2]",
    "[01]",
    "[-01]",
    "[1.]",
    "[.1]",
    "[+1]",
    "[1e]",
    "[1e+]",
    "[-]",
    "[0x1]",
    "[Infinity]",
    "[NaN]",
    "[1.5e400]",
    "[tru]",
    "[True]",
    "[nul]",
    "[truex]",
    "['a']",
    R"(["a)",
    R"(["\x"])",
    R"(["\u12"])",
    R"(["\uD800"])",
    R"(["\uDC00"])",
    R"(["\uD800\u0041"])",
    "[\"a\tb\"]",
    "[\"\n\"]",
    "{",
    R"({"a"})",
    R"({"a":})",
    R"({"a":1,})",
    R"({a:1})",
    R"({"a" 1})",
    R"({1:1})",
    "{\"a\":1}}",
    "[]]",
    "[] x",
    "1 2",
    "",
    " ",
    "/* */ 1",
    "[1] //",
    "\xEF\xBB\xBF",
    "[\"\xC0\x80\"]",
    "[\"\xED\xA0\x80\"]",
    "[\"\xF4\x90\x80\x80\"]",
    "[\"\xFF\"]",
    "\xEF\xBB\xBF\xEF\xBB\xBF"
    "1",
    "[\x0C"
    "1]",
    "\xC2\xA0"
    "1",
};

TEST(JSONValueTests, AcceptsValidTextsAndRefusesInvalidOnes) {
  for (const std::string_view text : kValidTexts) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(JSONValue::parse(text));
  }
  for (const std::string_view text : kInvalidTexts) {
    SCOPED_TRACE(text);
    EXPECT_THROW(JSONValue::parse(text), DecodingError);
  }
}

// The small texts' own tape writer must either leave a text to simdjson or write exactly the tape
// and strings simdjson writes for it, since the tape reader trusts both alike.
::testing::AssertionResult writesSimdjsonsTape(std::string_view text, bool orDeclines) {
  std::vector<std::uint64_t> tape(detail::kSmallTapeWords);
  // Exactly the room promised, so that a write past it shows under the sanitizers.
  std::vector<std::uint8_t> strings(detail::smallTapeStringBytes(text.size()));
  const std::size_t words = detail::writeSmallTape(text, tape.data(), strings.data());
  if (words == 0) {
    return orDeclines ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "left to simdjson";
  }
  const std::optional<detail::SimdjsonTape> expected = detail::simdjsonTape(text);
  if (!expected) return ::testing::AssertionFailure() << "written, but simdjson refuses it";
  tape.resize(words);
  if (tape != expected->words) {
    return ::testing::AssertionFailure()
           << "tape differs from word "
           << std::mismatch(tape.begin(), tape.end(), expected->words.begin(),
                            expected->words.end())
                      .first -
                  tape.begin();
  }
  if (!std::equal(expected->strings.begin(), expected->strings.end(), strings.begin()))
    return ::testing::AssertionFailure() << "strings differ";
  return ::testing::AssertionSuccess();
}

// Equal as stored: numbers by their bits, texts by their bytes, members in their order.
::testing::AssertionResult sameTree(const JSONValue& a, const JSONValue& b, std::string path) {
  if (a.kind() != b.kind()) return ::testing::AssertionFailure() << "kinds differ at " << path;
  bool same = true;
  switch (a.kind()) {
    case JSONValue::Kind::null:
      break;
    case JSONValue::Kind::boolean:
      same = *a.boolValue() == *b.boolValue();
      break;
    case JSONValue::Kind::number:
      same = std::bit_cast<std::uint64_t>(*a.numberValue()) ==
             std::bit_cast<std::uint64_t>(*b.numberValue());
      break;
    case JSONValue::Kind::string:
      same = std::string_view(*a.stringValue()) == std::string_view(*b.stringValue());
      break;
    case JSONValue::Kind::array: {
      const JSONValue::Array& x = *a.arrayValue();
      const JSONValue::Array& y = *b.arrayValue();
      if (x.size() != y.size()) return ::testing::AssertionFailure() << "sizes differ at " << path;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (auto result = sameTree(x[i], y[i], path + "/" + std::to_string(i)); !result)
          return result;
      }
      break;
    }
    case JSONValue::Kind::object: {
      const JSONValue::Object& x = *a.objectValue();
      const JSONValue::Object& y = *b.objectValue();
      if (x.size() != y.size()) return ::testing::AssertionFailure() << "sizes differ at " << path;
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        const std::string_view key = i->first;
        if (key != std::string_view(j->first))
          return ::testing::AssertionFailure() << "keys differ at " << path << "/" << key;
        if (auto result = sameTree(i->second, j->second, path + "/" + std::string(key)); !result)
          return result;
      }
      break;
    }
  }
  if (!same) return ::testing::AssertionFailure() << "values differ at " << path;
  return ::testing::AssertionSuccess();
}

// A small text's values made straight from it must be those read from its tape, which the test
// below holds to simdjson's; and the text is left to simdjson by both or by neither.
::testing::AssertionResult buildsTheTapesTree(std::string_view text) {
  const std::optional<JSONValue> direct = detail::readSmallDocument(text, true);
  const std::optional<JSONValue> byTape = detail::readSmallDocument(text, false);
  if (direct.has_value() != byTape.has_value()) {
    return ::testing::AssertionFailure()
           << (direct ? "read straight, but its tape is left to simdjson" : "left to simdjson");
  }
  return direct ? sameTree(*direct, *byTape, "") : ::testing::AssertionSuccess();
}

TEST(JSONTapeWriterTests, WritesSimdjsonsTapeOrLeavesTheTextToIt) {
  using namespace std::string_view_literals;
  // What it must write itself.
  const std::vector<std::string> written = {
      R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","isEnabled":true,"priority":42,)"
      R"("reading":"にほんご","word":"日本語"})",
      "1",
      "-1",
      "0",
      "-0.0",
      "0.0",
      "true",
      R"("")",
      " \t\r\n{ \"a\" : [ 1 , { } , [ ] ] , \"b\" :null } \n",
      R"({"a":[1,2,{"b":null}],"c":{},"d":[[[[[]]]]]})",
      // Members out of order, repeated, beyond ASCII or 15 bytes; records of one kind in a row,
      // whose later ones go straight to the first one's places.
      R"([{"b":1,"a":2,"b":3},{"b":4,"a":5},{"b":6,"a":7},{"a":8,"b":9},{"b":0,"c":1}])",
      R"({"z":{"y":[{"d":1,"c":2},{"d":3,"c":4}]},"é":1,"e\u0301":2,"keyOfSixteenByte":3})",
      R"(["a\u0041\u00e9\u3042\uFFFF\n\t\"\\\/\b\f\r"])",
      "[\"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xE0\xA0\x80\xED\x9F\xBF\xC2\x80\xDF\xBF\x7F\"]",
      R"(["0123456789abcdef0123456789abcdef","x0123456789abcdef\u00e9"])",
      "[999999999999999999,-999999999999999999,1.7976931348623157e308,2.2250738585072014e-308]",
      "[1e22,1e23,1E-22,1e-23,9007199254740993.0,0.1,123456789012345.6,0.30000000000000004]",
      "[0e-999,-0e+999,1e001,1234567890123456789e-5]",
      nested(64, "[", "1", "]"),
      // The largest text it reads.
      '"' + std::string(detail::kSmallTapeText - 2, 'a') + '"',
  };
  // What it may leave to simdjson: surrogates, numbers simdjson reads another way or refuses, a
  // NUL, deep nesting, a text too large, and every other text the reader must read or refuse.
  std::vector<std::string> either = {
      "-0",
      R"(["\ud83d\ude00","\uDBFF\uDFFF","\ud800x"])",
      "[\"\xF0\x8F\xBF\xBF\",\"\xE0\x9F\xBF\",\"\xC1\xBF\",\"\x80\"]",
      "[\"\xE3\x81\x82\xED\xA0\x80\",\"\xE3\x81\x82\xE0\x9F\xBF\",\"\xE3\x81\x82\xE3\x81\"]",
      "[9223372036854775807,-9223372036854775808,9223372036854775808,18446744073709551615]",
      "[18446744073709551616,1000000000000000000,9007199254740993]",
      "[1.7976931348623159e308,4.9e-324,1e-400,1e0001,12345678901234567890e-5]",
      std::string("[\"a\0b\"]"sv),
      std::string("[1]\0"sv),
      nested(65, "[", "1", "]"),
      '"' + std::string(detail::kSmallTapeText - 1, 'a') + '"',
  };
  either.insert(either.end(), std::begin(kValidTexts), std::end(kValidTexts));
  either.insert(either.end(), std::begin(kInvalidTexts), std::end(kInvalidTexts));
  for (const std::string& text : written) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(writesSimdjsonsTape(text, false));
    EXPECT_TRUE(buildsTheTapesTree(text));
  }
  for (const std::string& text : either) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(writesSimdjsonsTape(text, true));
    EXPECT_TRUE(buildsTheTapesTree(text));
  }

  // Each byte of the texts it writes replaced by one that matters to the grammar, dropped or
  // doubled.
  const std::string_view bytes = "\"\\,1 {}[]e-.u0:n\x80\xE3\x01\x45+a";
  for (const std::string& base : written) {
    if (base.size() == detail::kSmallTapeText) continue;
    for (std::size_t i = 0; i < base.size(); ++i) {
      std::vector<std::string> mutations;
      for (const char byte : bytes) mutations.push_back(std::string(base).replace(i, 1, 1, byte));
      mutations.push_back(std::string(base).erase(i, 1));
      mutations.push_back(std::string(base).insert(i, 1, base[i]));
      for (const std::string& text : mutations) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(writesSimdjsonsTape(text, true));
        ASSERT_TRUE(buildsTheTapesTree(text));
      }
    }
  }
}

// A NUL byte is no end of the text: outside a string and unescaped inside one it is malformed.
TEST(JSONValueTests, ReadsAnEmptyViewWithoutAnAddressAsEmptyText) {
  std::string expected;
  try {
    JSONValue::parse("");
  } catch (const DecodingError& error) {
    expected = error.what();
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(refuses(std::string_view(), expected));
}

TEST(JSONValueTests, RefusesNULBytesWhereverTheyStand) {
  using namespace std::string_view_literals;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"1\0"sv, "JSON text continues after the value at byte 2"},
      {"1\0 2"sv, "JSON text continues after the value at byte 2"},
      {"[1]\0x"sv, "JSON text continues after the value at byte 4"},
      {"[1,\0 2]"sv, "JSON text is malformed at byte 4"},
      {"\"a\0b\""sv, "JSON text is malformed at byte 3"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    EXPECT_TRUE(refuses(text, message));
  }
  EXPECT_EQ(JSONValue::parse(R"(["a\u0000b"])"),
            JSONValue::array({JSONValue::string(std::string("a\0b", 3))}));
}

// The fast reader and the careful one agree: a byte-order mark is skipped, the last of repeated
// keys wins with its spelling, "-0" reads as 0 while "-0.0" keeps its sign, and numbers beyond
// 64-bit integers read as doubles.
TEST(JSONValueTests, ReadsEdgeValuesAsTheCarefulReaderDoes) {
  EXPECT_EQ(JSONValue::parse("\xEF\xBB\xBF[1]"), JSONValue::array({JSONValue::number(1)}));
  const JSONValue repeated = JSONValue::parse(R"({"a": 1, "b": [2], "a": {"c": 3}})");
  EXPECT_EQ(repeated.compactText(), R"({"a":{"c":3},"b":[2]})");
  EXPECT_FALSE(std::signbit(*JSONValue::parse("-0").numberValue()));
  EXPECT_TRUE(std::signbit(*JSONValue::parse("-0.0").numberValue()));
  EXPECT_EQ(*JSONValue::parse("18446744073709551616").numberValue(), 18446744073709551616.0);
  EXPECT_EQ(*JSONValue::parse("[1e-400]").arrayValue()->front().numberValue(), 0.0);
  EXPECT_EQ(JSONValue::parse(" \t\r\n\"x\" "), JSONValue::string("x"));
}

// Depth counts open arrays and objects: a bare scalar is depth 0, "[1]" depth 1.
TEST(JSONValueTests, ReadsNestingOf512LevelsAndRefusesDeeper) {
  for (const auto& [open, close] :
       {std::pair<std::string_view, std::string_view>{"[", "]"}, {R"({"k":)", "}"}}) {
    SCOPED_TRACE(open);
    const std::string deepest = nested(512, open, "1", close);
    const JSONValue value = JSONValue::parse(deepest);
    EXPECT_EQ(value.compactText(), deepest);
    EXPECT_EQ(JSONValue::parse(value.prettyText()), value);
    const JSONValue copy = value;
    EXPECT_EQ(copy, value);
    EXPECT_TRUE(refuses(nested(513, open, "1", close), "JSON nesting is deeper than 512 levels"));
  }
  EXPECT_TRUE(refuses(nested(100000, "[", "", "]"), "JSON nesting is deeper than 512 levels"));
}

// A parsed document keeps one copy of its texts, which must reach its last text wherever that
// stands: before numbers, empty containers, or a last element or member holding none.
TEST(JSONValueTests, ReadsEveryTextWhereverTheLastOneStands) {
  const char* const texts[] = {
      R"("only")",
      R"("")",
      R"([])",
      R"([1,2.5,true,null])",
      R"(["a",1,2.5,true,null])",
      R"({"a":"x","b":[1,2,{"c":3}]})",
      R"([["s"],[],{},[[[]]],[1,[2]]])",
      R"({"k":{"m":[true,false]}})",
      R"(["",""])",
      R"({"":""})",
      R"([{"a":"é\u0000x"},[],[[1]]])",
      R"({"a":[],"b":{},"c":[[],{}]})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(JSONValue::parse(text).compactText(), text);
  }
}

// Values built in code are not limited to what the reader accepts; writing, comparing and
// releasing them must not exhaust the call stack.
TEST(JSONValueTests, HandlesVeryDeepValuesWithoutDeepRecursion) {
  auto deepValue = [] {
    JSONValue value = JSONValue::number(1);
    for (int i = 0; i < 100000; ++i) {
      JSONValue::Array array;
      array.push_back(std::move(value));
      value = JSONValue::array(std::move(array));
    }
    return value;
  };
  const JSONValue first = deepValue();
  const JSONValue second = deepValue();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.compactText().size(), 200001u);
}

// A parsed tree's blocks share chunks, so each part must stay whole wherever it goes: moved out
// of the tree, grown after the tree is gone, or released on another thread while this one reads
// and releases the rest.
TEST(JSONValueTests, PartsOfAParsedValueOutliveItOnAnyThread) {
  const std::string longText(40, 'x');
  std::string text = "[";
  for (int i = 0; i < 2000; ++i) {
    if (i > 0) text += ",";
    text += R"({"n":)" + std::to_string(i) + R"(,"text":")" + longText + R"(","list":[1,2,3]})";
  }
  text += "]";
  std::vector<JSONValue> kept;
  JSONValue::Array lastHalf;
  {
    JSONValue root = JSONValue::parse(text);
    JSONValue::Array& elements = *root.arrayValue();
    for (std::size_t i = 0; i < elements.size(); i += 100) kept.push_back(std::move(elements[i]));
    lastHalf.assign(std::make_move_iterator(elements.begin() + 1000),
                    std::make_move_iterator(elements.end()));
    const JSONValue copy = elements[1];
    root = JSONValue();
    EXPECT_EQ(copy.member("text")->stringValue()->size(), 40u);
  }
  std::thread other([moved = std::move(lastHalf)]() mutable {
    for (JSONValue& element : moved) element = JSONValue();
  });
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(i);
    JSONValue::Array& list = *kept[i].objectValue()->at("list").arrayValue();
    for (int n = 4; n <= 64; ++n) list.push_back(JSONValue::number(n));
    EXPECT_EQ(list.size(), 64u);
    EXPECT_EQ(*kept[i].member("n")->integerValue(), static_cast<std::int64_t>(i * 100));
    EXPECT_EQ(std::string_view(*kept[i].member("text")->stringValue()), longText);
  }
  other.join();
}

// Copying is no more bounded by depth than releasing: 20,000 levels of arrays and objects by
// turns, each with a number and a heap text beside the level below.
TEST(JSONValueTests, CopiesVeryDeepValuesWithoutDeepRecursion) {
  constexpr int kDepth = 20000;
  const std::string longText(40, 'x');
  JSONValue value = JSONValue::string("bottom");
  for (int i = 0; i < kDepth; ++i) {
    if (i % 2 == 0) {
      JSONValue::Array array;
      array.push_back(JSONValue::number(i));
      array.push_back(JSONValue::string(longText));
      array.push_back(std::move(value));
      value = JSONValue::array(std::move(array));
    } else {
      JSONValue::Object object;
      object.try_emplace("n", JSONValue::number(i));
      object.try_emplace("t", JSONValue::string(longText));
      object.try_emplace("v", std::move(value));
      value = JSONValue::object(std::move(object));
    }
  }
  JSONValue copy = value;
  EXPECT_EQ(copy, value);
  JSONValue assigned;
  assigned = copy;
  EXPECT_EQ(assigned, value);
  const JSONValue::Array holder{value};
  EXPECT_EQ(holder.front(), value);
  EXPECT_EQ(copy.compactText(), value.compactText());
  // The copy is its own: a change at its bottom leaves the source as it was.
  JSONValue* bottom = &copy;
  for (int i = kDepth; i-- > 0;) {
    bottom = i % 2 == 0 ? &bottom->arrayValue()->back() : &bottom->objectValue()->at("v");
  }
  ASSERT_EQ(*bottom, JSONValue::string("bottom"));
  *bottom = JSONValue::string("changed");
  EXPECT_NE(copy, value);
  EXPECT_EQ(assigned, value);
}

TEST(JSONValueTests, LaterDuplicateKeyWins) {
  const JSONValue value = JSONValue::parse(R"({"a":1,"b":[1,{"c":2}],"a":2,"b":{}})");
  EXPECT_EQ(value.compactText(), R"({"a":2,"b":{}})");
}

TEST(JSONValueTests, KeysInByteOrderOutsideNFCAreStillPutInCanonicalOrder) {
  // Each text's keys ascend by their bytes, but a decomposed "é" sorts by its NFC form, after
  // "z", and is one key with the precomposed spelling that follows it.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"{\"e\u0301\":1,\"z\":0,\"\u00e9\":2}", "{\"z\":0,\"\u00e9\":2}"},
      {"{\"e\u0301 and a long key\":1,\"z\":0}", "{\"z\":0,\"e\u0301 and a long key\":1}"},
      {"{\"a\":{\"e\u0301\":1,\"f\":2}}", "{\"a\":{\"f\":2,\"e\u0301\":1}}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JSONValue::parse(c.text).compactText(), c.expected) << c.text;
  }
}

TEST(JSONValueTests, CanonicallyEquivalentKeysAreOneKey) {
  // "é" precomposed and decomposed.
  const JSONValue value = JSONValue::parse("{\"\u00e9\":1,\"e\u0301\":2,\"z\":0}");
  ASSERT_NE(value.objectValue(), nullptr);
  EXPECT_EQ(value.objectValue()->size(), 2u);
  // Ordered by the NFC form, U+00E9, which sorts after "z"; the later spelling is kept.
  EXPECT_EQ(value.compactText(), "{\"z\":0,\"e\u0301\":2}");
  ASSERT_NE(value.member("\u00e9"), nullptr);
  EXPECT_EQ(*value.member("\u00e9"), JSONValue::number(2));
  EXPECT_EQ(value, JSONValue::parse("{\"z\":0,\"\u00e9\":2}"));
}

TEST(JSONValueTests, KeysAreWrittenInAscendingOrder) {
  EXPECT_EQ(JSONValue::parse(R"({"b":1,"あ":2,"A":3,"a":4})").compactText(),
            R"({"A":3,"a":4,"b":1,"あ":2})");
}

TEST(JSONValueTests, EqualityFollowsNumbersAsDoublesAndObjectsAsMaps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(JSONValue::parse("1"), JSONValue::parse("1.0"));
  EXPECT_EQ(JSONValue::number(0.0), JSONValue::number(-0.0));
  EXPECT_NE(JSONValue::number(nan), JSONValue::number(nan));
  EXPECT_NE(JSONValue::array({JSONValue::number(nan)}), JSONValue::array({JSONValue::number(nan)}));
  EXPECT_NE(JSONValue::parse("[1,2]"), JSONValue::parse("[2,1]"));
  EXPECT_EQ(JSONValue::parse(R"({"a":1,"b":[true]})"), JSONValue::parse(R"({"b":[true],"a":1})"));
  EXPECT_NE(JSONValue::parse(R"({"a":1})"), JSONValue::parse(R"({"a":1,"b":1})"));
  EXPECT_NE(JSONValue::parse(R"({"a":1})"), JSONValue::parse(R"({"b":1})"));
  EXPECT_EQ(JSONValue::string("\u00e9"), JSONValue::string("e\u0301"));
  EXPECT_NE(JSONValue::number(1), JSONValue::boolean(true));
  EXPECT_NE(JSONValue::null(), JSONValue::array());
  EXPECT_NE(JSONValue::string(""), JSONValue::null());
}

TEST(JSONValueTests, DescriptionShowsOnlyCaseAndCount) {
  const std::pair<JSONValue, std::string_view> cases[] = {
      {JSONValue::boolean(true), "bool"},
      {JSONValue::number(2.5), "number"},
      {JSONValue::string("日本語"), "string(length: 3)"},
      {JSONValue::string("e\u0301👍🏽"), "string(length: 2)"},
      {JSONValue::array(), "array(0)"},
      {JSONValue::parse("[1,[2,3]]"), "array(2)"},
      {JSONValue::parse(R"({"a":"secret"})"), "object(1)"},
      {JSONValue::null(), "null"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(description(value), expected);
    std::ostringstream out;
    out << value;
    EXPECT_EQ(out.str(), expected);
  }
}

TEST(JSONValueTests, IntegerValueOnlyForWholeNumbersInRange) {
  const std::pair<JSONValue, std::optional<std::int64_t>> cases[] = {
      {JSONValue::number(3), 3},
      {JSONValue::number(-0.0), 0},
      {JSONValue::number(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min()},
      {JSONValue::number(9223372036854774784.0), 9223372036854774784},
      {JSONValue::number(9223372036854775808.0), std::nullopt},
      {JSONValue::number(-9223372036854777856.0), std::nullopt},
      {JSONValue::number(1e300), std::nullopt},
      {JSONValue::number(2.5), std::nullopt},
      {JSONValue::number(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
      {JSONValue::number(std::numeric_limits<double>::infinity()), std::nullopt},
      {JSONValue::string("3"), std::nullopt},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(value.numberValue() ? *value.numberValue() : 0.0));
    EXPECT_EQ(value.integerValue(), expected);
  }
}

TEST(JSONValueTests, MemberFindsKeysOfObjectsOnly) {
  const JSONValue value = JSONValue::parse(R"({"a":null,"b":2})");
  ASSERT_NE(value.member("a"), nullptr);
  EXPECT_TRUE(value.member("a")->isNull());
  EXPECT_EQ(value.member("c"), nullptr);
  EXPECT_EQ(JSONValue::parse(R"(["a"])").member("a"), nullptr);
}

}  // namespace
}  // namespace yorune

namespace yorune {
namespace {

std::string keys(const JSONValue::Object& object) {
  std::string joined;
  for (const auto& [key, value] : object) joined += std::string(key) + ",";
  return joined;
}

TEST(JSONObjectTests, KeepsKeysInCanonicalOrderThroughEveryChange) {
  JSONValue::Object object{
      {"b", JSONValue::number(1)}, {"a", JSONValue::number(2)}, {"b", JSONValue::number(3)}};
  EXPECT_EQ(keys(object), "a,b,");
  EXPECT_EQ(object.at("b"), JSONValue::number(1));  // the first of repeated keys, as a map
  EXPECT_FALSE(object.try_emplace("a", JSONValue::null()).second);
  EXPECT_TRUE(object.emplace("c", JSONValue::boolean(true)).second);
  object.insert_or_assign("a", JSONValue::string("x"));
  object["0"] = JSONValue::number(0);
  EXPECT_EQ(keys(object), "0,a,b,c,");
  EXPECT_EQ(object.at("a"), JSONValue::string("x"));
  EXPECT_EQ(object.erase("b"), 1u);
  EXPECT_EQ(object.erase("b"), 0u);
  EXPECT_EQ(object.count("c"), 1u);
  EXPECT_THROW((void)object.at("z"), std::out_of_range);
  // A decomposed spelling finds the precomposed key and keeps the stored spelling.
  object.insert_or_assign("\xE3\x81\x8C", JSONValue::number(1));              // が
  object.insert_or_assign("\xE3\x81\x8B\xE3\x82\x99", JSONValue::number(2));  // か + ゛
  EXPECT_EQ(object.size(), 4u);
  EXPECT_EQ(object.at("\xE3\x81\x8C"), JSONValue::number(2));
  EXPECT_EQ(object.find("\xE3\x81\x8B\xE3\x82\x99")->first, "\xE3\x81\x8C");
}

// Every inserting operation takes a key or value that lies in the object itself, as the
// standard's containers do, though the members' array moves beneath it: parsed objects (whose
// first insertion always moves every member), and built ones full to capacity or not. The value
// comes from after the place of the new key, so it moves either way; its texts are long enough
// to lie on the heap.
TEST(JSONObjectTests, InsertionTakesKeysAndValuesFromTheSameObject) {
  const std::string value = R"([1,"a text beyond fifteen bytes",{"k":"a second long text"}])";
  const auto text = [&](std::size_t extra, bool withC) {
    std::string made = R"({"a":0)";
    if (withC) made += R"(,"c":)" + value;
    made += R"(,"cc":1)";
    for (std::size_t i = 0; i < extra; ++i) made += R"(,"m)" + std::to_string(1000 + i) + R"(":2)";
    return made + R"(,"y":"c","z":)" + value + "}";
  };
  using Insertion = void (*)(JSONValue::Object&);
  const std::pair<const char*, Insertion> insertions[] = {
      {"insert_or_assign", [](JSONValue::Object& o) { o.insert_or_assign("c", o.at("z")); }},
      {"try_emplace", [](JSONValue::Object& o) { o.try_emplace("c", o.at("z")); }},
      {"emplace", [](JSONValue::Object& o) { o.emplace("c", o.at("z")); }},
      {"insert",
       [](JSONValue::Object& o) {
         o.insert({"c", o.at("z")});
       }},
      {"key of a text in it",
       [](JSONValue::Object& o) { o.try_emplace(*o.at("y").stringValue(), o.at("z")); }},
      {"key of a key in it",
       [](JSONValue::Object& o) {
         o.insert_or_assign(std::string_view(o.find("cc")->first).substr(0, 1), o.at("z"));
       }},
      {"moved", [](JSONValue::Object& o) {
         o.insert_or_assign("c", std::move(o.at("z")));
         o.at("z") =
             JSONValue::parse(R"([1,"a text beyond fifteen bytes",{"k":"a second long text"}])");
       }}};
  // 4 members fill a built object's capacity, 128 do, 104 do not.
  for (const std::size_t extra : {std::size_t{0}, std::size_t{100}, std::size_t{124}}) {
    for (const bool parsed : {true, false}) {
      for (const auto& [name, insert] : insertions) {
        SCOPED_TRACE(std::string(name) + (parsed ? " parsed " : " built ") + std::to_string(extra));
        const JSONValue source = JSONValue::parse(text(extra, false));
        JSONValue object = parsed ? JSONValue::parse(text(extra, false)) : JSONValue::null();
        if (!parsed) {
          // Built member by member, so that its capacity is that of a growing array.
          JSONValue::Object built;
          for (const auto& [key, member] : *source.objectValue()) built.try_emplace(key, member);
          object = JSONValue::object(std::move(built));
        }
        insert(*object.objectValue());
        EXPECT_EQ(object.compactText(), JSONValue::parse(text(extra, true)).compactText());
      }
    }
  }
  // A present key takes another member's value, and its own.
  JSONValue object = JSONValue::parse(text(0, false));
  JSONValue::Object& members = *object.objectValue();
  EXPECT_FALSE(members.insert_or_assign("a", members.at("z")).second);
  members.insert_or_assign("z", members.at("z"));
  EXPECT_EQ(members.at("a"), JSONValue::parse(value));
  EXPECT_EQ(members.at("z"), JSONValue::parse(value));
}

// The same for the elements of an array, parsed, built full, and built with room to spare.
TEST(JSONArrayTests, InsertionTakesElementsOfTheSameArray) {
  const std::string e[] = {"1", R"("a text beyond fifteen bytes")", "[2,3]", R"({"k":"v"})"};
  const auto text = [&](std::initializer_list<int> order) {
    std::string made = "[";
    for (const int i : order) made += (made.size() > 1 ? "," : "") + e[i];
    return made + "]";
  };
  using Insertion = void (*)(JSONValue::Array&);
  const std::tuple<const char*, Insertion, std::string> insertions[] = {
      {"push_back", [](JSONValue::Array& a) { a.push_back(a[1]); }, text({0, 1, 2, 3, 1})},
      {"emplace_back", [](JSONValue::Array& a) { a.emplace_back(a[2]); }, text({0, 1, 2, 3, 2})},
      {"insert", [](JSONValue::Array& a) { a.insert(a.begin(), a[3]); }, text({3, 0, 1, 2, 3})},
      {"emplace", [](JSONValue::Array& a) { a.emplace(a.begin() + 1, a.back()); },
       text({0, 3, 1, 2, 3})},
      {"insert range", [](JSONValue::Array& a) { a.insert(a.begin() + 2, a.begin(), a.end()); },
       text({0, 1, 0, 1, 2, 3, 2, 3})},
      {"resize", [](JSONValue::Array& a) { a.resize(6, a[1]); }, text({0, 1, 2, 3, 1, 1})},
      {"assign", [](JSONValue::Array& a) { a.assign(3, a[3]); }, text({3, 3, 3})}};
  for (const int capacity : {0, 4, 8}) {
    for (const auto& [name, insert, expected] : insertions) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(capacity));
      JSONValue array = JSONValue::parse(text({0, 1, 2, 3}));
      if (capacity > 0) {
        JSONValue::Array built;
        built.reserve(static_cast<std::size_t>(capacity));
        for (const JSONValue& element : *array.arrayValue()) built.push_back(element);
        array = JSONValue::array(std::move(built));
      }
      insert(*array.arrayValue());
      EXPECT_EQ(array.compactText(), expected);
    }
  }
}

// A key converts one way only, so that with every string type the standard concepts find one
// common type; a `const std::string&` never binds to a temporary copy of it.
template <class Text>
concept ComparesAsOneTypeWithKeys = std::common_reference_with<const JSONString&, const Text&> &&
    std::equality_comparable_with<JSONString, Text> && std::totally_ordered_with<JSONString, Text>;
static_assert(ComparesAsOneTypeWithKeys<std::string>);
static_assert(ComparesAsOneTypeWithKeys<std::string_view>);
static_assert(ComparesAsOneTypeWithKeys<const char*>);
static_assert(!std::is_convertible_v<const JSONString&, std::string>);

// A null pointer literal holds no text, so a key is neither made from one nor compared with one
// (a view, which takes one, shows that the tests can tell).
template <class Text>
concept ComparesWithNull = requires(const Text& text) {
  text == nullptr;
  nullptr == text;
  text != nullptr;
  text < nullptr;
};
static_assert(ComparesWithNull<std::string_view>);
static_assert(!ComparesWithNull<JSONString>);
static_assert(!std::is_constructible_v<JSONString, std::nullptr_t> &&
              !std::is_convertible_v<std::nullptr_t, JSONString> &&
              !std::is_assignable_v<JSONString&, std::nullptr_t>);

TEST(JSONObjectTests, KeysWorkWithTheRangeAlgorithmsAndContainersOfStrings) {
  const JSONValue value = JSONValue::parse(R"({"b":1,"a key beyond fifteen bytes":2,"a":3})");
  const JSONValue::Object& object = *value.objectValue();
  const std::vector<std::string> texts{"a", "a key beyond fifteen bytes", "b"};
  std::vector<JSONString> keys;
  std::set<std::string> keySet;
  for (const auto& [key, member] : object) {
    keys.push_back(key);
    keySet.emplace(key);
  }
  EXPECT_TRUE(std::ranges::equal(keys, texts));
  EXPECT_EQ(keySet, std::set<std::string>(texts.begin(), texts.end()));
  const JSONString& longKey = object.begin()[1].first;
  EXPECT_EQ(std::ranges::find(texts, longKey), texts.begin() + 1);
  EXPECT_EQ(std::ranges::find(object, texts[2], &JSONObject::value_type::first),
            object.begin() + 2);
  EXPECT_EQ(std::string(longKey), texts[1]);

  const JSONString& first = object.begin()->first;
  EXPECT_TRUE(first == std::string("a") && std::string("a") == first);
  EXPECT_TRUE(first < std::string_view("b") && std::string_view("b") > first);
  EXPECT_TRUE(first != "b" && "b" != first);
}

// A member's key is const wherever a member is handed out, so nothing renames one out of order
// (which would leave the object unable to find it, or its neighbours, and write it unsorted);
// its value stays free to assign and move.
template <class Iterator>
constexpr bool keyIsFixedAndValueFree =
    std::is_same_v<decltype((std::declval<Iterator>()->first)), const JSONString&> &&
    !std::is_assignable_v<decltype((std::declval<Iterator>()->first)), const JSONString&> &&
    !std::is_assignable_v<decltype((std::declval<Iterator>()->first)), const char*> &&
    !std::is_assignable_v<decltype(*std::declval<Iterator>()), const JSONObject::value_type&> &&
    std::is_assignable_v<decltype((std::declval<Iterator>()->second)), JSONValue&&>;
static_assert(std::is_same_v<JSONObject::key_type, JSONString>);
static_assert(std::is_same_v<JSONObject::value_type, std::pair<const JSONString, JSONValue>>);
static_assert(keyIsFixedAndValueFree<JSONObject::iterator>);
// No algorithm that permutes the members (a sort, a swap of two of them) compiles.
static_assert(!std::permutable<JSONObject::iterator>);

TEST(JSONObjectTests, KeysCannotBeRenamedThroughAnyMemberHandedOut) {
  JSONValue value = JSONValue::parse(R"({"a":1,"b":2,"c":3})");
  JSONValue::Object& object = *value.objectValue();
  static_assert(keyIsFixedAndValueFree<decltype(object.begin())>);
  static_assert(keyIsFixedAndValueFree<decltype(object.find("a"))>);
  static_assert(keyIsFixedAndValueFree<decltype(object.lower_bound("a"))>);
  static_assert(keyIsFixedAndValueFree<decltype(object.insert({"d", JSONValue()}).first)>);
  static_assert(keyIsFixedAndValueFree<decltype(object.emplace("d").first)>);
  static_assert(keyIsFixedAndValueFree<decltype(object.try_emplace("d").first)>);
  static_assert(keyIsFixedAndValueFree<decltype(object.insert_or_assign("d", JSONValue()).first)>);
  for (auto& [key, member] : object) {
    static_assert(!std::is_assignable_v<decltype((key)), const char*>);
    if (key == "a") member = JSONValue::string("z");
  }
  for (const auto& [key, member] : object) {
    if (key == "b") object.at("c") = member;
  }
  JSONValue taken = std::move(object.find("a")->second);
  EXPECT_EQ(taken, JSONValue::string("z"));
  object.begin()->second = std::move(taken);
  EXPECT_TRUE(object.contains("a") && object.contains("b") && object.contains("c"));
  EXPECT_EQ(value.compactText(), R"({"a":"z","b":2,"c":2})");
}

// A key too long to lie within the member holds its own block, which each move of the member
// hands on exactly once: members built out of order and sorted, repeats dropped, moved up by an
// insertion at the front and down by an erasure, and copied and moved whole.
TEST(JSONObjectTests, LongKeysSurviveEveryMoveOfTheirMembers) {
  const auto key = [](char letter) { return std::string(20, letter); };
  JSONValue::Object object;
  for (const char letter : {'d', 'b', 'c', 'b', 'a'}) {
    object.appendReadMember(key(letter)) = JSONValue::string(key(letter) + "!");
  }
  object.sortReadMembers();
  object.try_emplace(key('0'), JSONValue::number(0));
  for (int i = 0; i < 8; ++i) object.try_emplace(key(static_cast<char>('e' + i)));
  EXPECT_EQ(object.erase(key('c')), 1u);
  object.erase(object.find(key('e')));
  const JSONValue::Object copy = object;
  const JSONValue::Object taken = std::move(object);
  EXPECT_EQ(copy, taken);
  std::string text;
  for (const auto& [name, member] : taken) text += name.view().substr(0, 1);
  EXPECT_EQ(text, "0abdfghijkl");
  EXPECT_EQ(taken.at(key('b')), JSONValue::string(key('b') + "!"));
}

// Members of a parsed object sorted after an append still lie in the document's chunks: moved out
// of the document, they are copied, and outlive it (the thread's kept chunks are released, so a
// key left behind would be read after it is freed).
TEST(JSONObjectTests, AParsedObjectSortedAfterAnAppendOutlivesItsDocument) {
  JSONValue::Object taken;
  {
    JSONValue parsed = JSONValue::parse(R"({"b key beyond fifteen bytes":1,"c":{"d":"e"}})");
    JSONValue::Object& object = *parsed.objectValue();
    object.appendReadMember(std::string("a")) = JSONValue::number(0);
    object.sortReadMembers();
    taken = std::move(object);
  }
  detail::releaseKeptJSONChunks();
  EXPECT_EQ(JSONValue::object(std::move(taken)).compactText(),
            R"({"a":0,"b key beyond fifteen bytes":1,"c":{"d":"e"}})");
}

TEST(JSONObjectTests, ReadsMembersInAnyOrderIntoSortedOrderWithTheLastRepeatWinning) {
  const JSONValue value = JSONValue::parse(R"({"z": 1, "é": 2, "a": 3, "z": 4, "m": [], "a": 5})");
  EXPECT_EQ(value.compactText(), R"({"a":5,"m":[],"z":4,"é":2})");
  EXPECT_EQ(keys(*value.objectValue()), "a,m,z,é,");
}

// Records of one kind in a row, their keys out of order, are put in order alike; one whose keys
// part from the others midway, repeat, or hold records of their own must still come out right.
TEST(JSONObjectTests, OrdersRecordsOfOneKindInARow) {
  const std::string text =
      R"([{"c":1,"b":2,"a":3},{"c":4,"b":5,"a":6},{"c":7,"x":8,"a":9},{"c":1,"b":2,"b":3},)"
      R"({"c":1,"b":2,"z":3},{"c":1,"b":{"y":1,"x":2},"a":3},{"c":1,"b":{"y":3,"x":4},"a":5},)"
      R"({"c":1,"b":2,"a":3},{"c":1,"d":2,"e":3}])";
  EXPECT_EQ(
      JSONValue::parse(text).compactText(),
      R"([{"a":3,"b":2,"c":1},{"a":6,"b":5,"c":4},{"a":9,"c":7,"x":8},{"b":3,"c":1},)"
      R"({"b":2,"c":1,"z":3},{"a":3,"b":{"x":2,"y":1},"c":1},{"a":5,"b":{"x":4,"y":3},"c":1},)"
      R"({"a":3,"b":2,"c":1},{"c":1,"d":2,"e":3}])");
}

// A key that is a prefix of another sorts first, also when the other goes on with a NUL byte,
// and the empty key before all, in records of one kind in a row too. Empty texts taken out of
// the document outlive it.
TEST(JSONObjectTests, OrdersKeysThatArePrefixesOfOneAnother) {
  const std::string sorted = R"({"":0,"ab":1,"ab\u0000":2,"ab\u0000c":3,"abc":4})";
  EXPECT_EQ(JSONValue::parse(sorted).compactText(), sorted);
  EXPECT_EQ(JSONValue::parse(R"({"abc":4,"ab\u0000c":3,"ab":1,"":0,"ab\u0000":2})").compactText(),
            sorted);
  const std::string records = R"([{"":"","a":1},{"":"","a":2},{"a":3,"":""}])";
  EXPECT_EQ(JSONValue::parse(records).compactText(),
            R"([{"":"","a":1},{"":"","a":2},{"":"","a":3}])");
  JSONValue::Array taken;
  {
    JSONValue parsed = JSONValue::parse(records);
    taken = std::move(*parsed.arrayValue());
  }
  detail::releaseKeptJSONChunks();
  EXPECT_EQ(JSONValue::array(std::move(taken)).compactText(),
            R"([{"":"","a":1},{"":"","a":2},{"":"","a":3}])");
}

// Objects of every size up to 40 members, keys drawn from a small pool (ASCII, kana, and "é" in
// both spellings) so that they come out of order and repeat: both readers give the members in
// canonical order with the last repeat winning, spelling included. A number beyond 64-bit
// integers sends the same members through the careful reader.
TEST(JSONObjectTests, BothReadersSortObjectsOfAnySizeKeepingTheLastRepeat) {
  // Keys of 8, 9, 16 and 17 bytes sit either side of the widths the fast reader compares at once.
  const std::string pool[] = {
      "b",  "a", "z",  "\u00e9", "e\u0301",  "あ",        "option",           "keymap",
      "a1", "Z", "が", "か",     "aaaaaaaa", "aaaaaaaab", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaa"};
  std::uint32_t seed = 99;
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string text = "{";
    // The members kept: spelling as read and value, found under canonical equivalence.
    std::vector<std::pair<std::string, std::size_t>> expected;
    for (std::size_t i = 0; i < size; ++i) {
      seed = seed * 1103515245u + 12345u;
      const std::size_t which = (seed >> 16) % std::size(pool);
      text += (i > 0 ? ",\"" : "\"") + pool[which] + "\":" + std::to_string(i);
      const std::string& spelling = pool[which];
      const auto present = std::find_if(expected.begin(), expected.end(), [&](const auto& member) {
        return text::canonicallyEqual(member.first, spelling);
      });
      if (present == expected.end()) {
        expected.emplace_back(spelling, i);
      } else {
        *present = {spelling, i};
      }
    }
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
      return text::canonicalCompare(a.first, b.first) < 0;
    });
    std::string expectedText = "{";
    for (const auto& [key, value] : expected) {
      expectedText +=
          (expectedText.size() > 1 ? ",\"" : "\"") + key + "\":" + std::to_string(value);
    }
    SCOPED_TRACE(text);
    EXPECT_EQ(JSONValue::parse(text + "}").compactText(), expectedText + "}");
    const std::string careful =
        std::string("{\"!\":18446744073709551616") + (size > 0 ? "," : "") + text.substr(1);
    EXPECT_EQ(JSONValue::parse(careful + "}").compactText(),
              std::string("{\"!\":1.8446744073709552e+19") + (size > 0 ? "," : "") +
                  expectedText.substr(1) + "}");
  }
}

}  // namespace
}  // namespace yorune
