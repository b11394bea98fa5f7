/*
 * Pins the text filters with tables: their names and parsing, what apply returns for chosen
 * inputs, and how text splits into words. The name test walks the enumeration itself, while the
 * other two check only the rows listed, so a new filter needs its own row. Each row runs under a
 * scoped trace, so a failure shows the input.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Dictionary/TextFilter.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

TEST(TextFilter, NamesParseExactly) {
  const auto cases = allCases<TextFilter>();
  // Asserted rather than expected, because front() and back() on an empty list would be undefined.
  // The count and the two end names also fix the size and order, so adding a filter means updating
  // them.
  ASSERT_EQ(cases.size(), 22u);
  EXPECT_EQ(name(cases.front()), "upper");
  EXPECT_EQ(name(cases.back()), "base64");
  for (const TextFilter filter : cases) EXPECT_EQ(parse<TextFilter>(name(filter)), filter);
  // A wrong case, an empty name and a trailing space all give no filter: nothing is folded or
  // trimmed.
  EXPECT_EQ(parse<TextFilter>("Upper"), std::nullopt);
  EXPECT_EQ(parse<TextFilter>(""), std::nullopt);
  EXPECT_EQ(parse<TextFilter>("upper "), std::nullopt);
}

TEST(TextFilter, Applies) {
  struct Case {
    TextFilter filter;
    const char* text;
    const char* expected;
  };
  // Some rows fix edges that are easy to lose. Length counts what a reader sees as characters, so
  // an emoji with its skin tone is one. Kansuji turns "000" into a single 〇 but leaves the
  // 17-digit number alone, daiji keeps a zero as written yet reads "0010" as ten, and circled
  // leaves 51 as digits.
  const Case cases[] = {
      {TextFilter::upper, "straße", "STRASSE"},
      {TextFilter::lower, "ÀB", "àb"},
      {TextFilter::capitalize, "hELLO", "HELLO"},
      {TextFilter::capitalize, "", ""},
      {TextFilter::katakana, "とうきょう", "トウキョウ"},
      {TextFilter::hiragana, "トウキョウ", "とうきょう"},
      {TextFilter::halfwidth, "がっこう", "ｶﾞｯｺｳ"},
      {TextFilter::fullwidth, "A1 ", "Ａ１　"},
      {TextFilter::ascii, "Ａ１　", "A1 "},
      {TextFilter::romaji, "とうきょう", "toukyou"},
      {TextFilter::snake, "getXMLResponseCode", "get_xml_response_code"},
      {TextFilter::snake, "  ", ""},
      {TextFilter::kebab, "Hello World", "hello-world"},
      {TextFilter::pascal, "hello world", "HelloWorld"},
      {TextFilter::camel, "Hello World", "helloWorld"},
      {TextFilter::camel, "XML_http request", "xmlHttpRequest"},
      {TextFilter::url, "a b/ç", "a%20b%2F%C3%A7"},
      {TextFilter::url, "-._~", "-._~"},
      {TextFilter::length, "", "0"},
      {TextFilter::length, "が👍🏽a", "3"},
      {TextFilter::kansuji, "3.14", "三.14"},
      {TextFilter::kansuji, "12345678901234567", "12345678901234567"},
      {TextFilter::kansuji, "000と２０２４", "〇と二千二十四"},
      {TextFilter::kansuji, "１．５", "一．５"},
      {TextFilter::daiji, "0", "0"},
      {TextFilter::daiji, "000", "000"},
      {TextFilter::daiji, "0010", "壱拾"},
      {TextFilter::kanjidigits, "2024年", "二〇二四年"},
      {TextFilter::kanjidigits, "007", "〇〇七"},
      {TextFilter::comma, "123", "123"},
      {TextFilter::comma, "1234.5678", "1,234.5678"},
      {TextFilter::comma, "１２３４５６７", "1,234,567"},
      {TextFilter::comma, "001234", "001,234"},
      {TextFilter::circled, "1と20と51と007", "①と⑳と51と⑦"},
      {TextFilter::html, "<a href='x'>", "&lt;a href=&#39;x&#39;&gt;"},
      {TextFilter::html, "\"&\"", "&quot;&amp;&quot;"},
      {TextFilter::base64, "", ""},
      {TextFilter::base64, "f", "Zg=="},
      {TextFilter::base64, "fo", "Zm8="},
      {TextFilter::base64, "foobar", "Zm9vYmFy"},
      {TextFilter::base64, "東", "5p2x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << name(c.filter) << " " << c.text);
    EXPECT_EQ(apply(c.filter, c.text), c.expected);
  }
}

TEST(TextFilter, Words) {
  // A capital starts a new word after a small letter or digit, and so does the last capital of a
  // run when a small letter follows: "XMLParser" gives "XML" and "Parser". Kanji before a capital
  // makes no break, and separators are dropped.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"userID", {"user", "ID"}},
      {"XMLParser", {"XML", "Parser"}},
      {"version2Beta", {"version2", "Beta"}},
      {"foo_bar baz", {"foo", "bar", "baz"}},
      {"東京Tower", {"東京Tower"}},
      {"ÉtéÀ", {"Été", "À"}},
      {"a\u3000b", {"a", "b"}},
      {"", {}},
  };
  for (const auto& [text, words] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TextFilters::words(text), words);
  }
}

}  // namespace
}  // namespace yorune
