/*
 * Checks the ways a typed number can be written: circled, parenthesized, kanji and Roman. Digits
 * are parsed first, each kind then makes its forms from them, and the candidate list joins the
 * kinds that are switched on. Exact texts cover chosen numbers, and a loop from 0 to 50 works out
 * the expected forms on its own and compares them.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/NumberForms.h"

namespace yorune {
namespace {

using NumberForms::Kind;

const std::set<Kind> allKinds{Kind::roman, Kind::kanji, Kind::parenthesized, Kind::circled};

TEST(NumberForms, Candidates) {
  // The order is circled, parenthesized, kanji, Roman, which is not the order in which the set
  // names the kinds. 五 appears once although its plain and formal kanji are the same text.
  const std::vector<std::string> five{"⑤", "❺", "⑸", "⒌", "五", "Ⅴ", "ⅴ"};
  EXPECT_EQ(NumberForms::candidates("5", allKinds), five);
  const std::vector<std::string> zero{"⓪", "⓿", "〇"};
  EXPECT_EQ(NumberForms::candidates("０", allKinds), zero);
  // Leading zeros, 17 digits, an empty text and any letter give no candidates. Sixteen digits are
  // still accepted, as the case of 千兆 below shows.
  EXPECT_TRUE(NumberForms::candidates("05", allKinds).empty());
  EXPECT_TRUE(NumberForms::candidates("12345678901234567", allKinds).empty());
  EXPECT_TRUE(NumberForms::candidates("5", {}).empty());
  EXPECT_TRUE(NumberForms::candidates("", allKinds).empty());
  EXPECT_TRUE(NumberForms::candidates("5a", allKinds).empty());
  // 51 is past the last circled number and past the parenthesized ones, so only kanji and Roman
  // forms are left.
  const std::vector<std::string> fiftyOne{"五一", "五十一", "五拾壱", "ⅬⅠ", "ⅼⅰ"};
  EXPECT_EQ(NumberForms::candidates("51", allKinds), fiftyOne);
  const std::set<Kind> circled{Kind::circled};
  EXPECT_TRUE(NumberForms::candidates("51", circled).empty());
  const std::vector<std::string> big{"一〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇", "千兆", "壱千兆"};
  const std::set<Kind> kanji{Kind::kanji};
  EXPECT_EQ(NumberForms::candidates("１０００００００００００００００", kanji), big);
  EXPECT_EQ(allCases<Kind>().size(), 4u);
  EXPECT_EQ(parse<Kind>("parenthesized"), Kind::parenthesized);
}

TEST(NumberForms, KanjiWithUnits) {
  struct Case {
    const char* digits;
    const char* plain;
    const char* formal;
  };
  // Plain numerals drop the one before 十, 百 and 千, so 1111 is 千百十一. In 11000 the one before 千 is
  // written, because 一万 comes before it. Formal numerals write each one. Before 万 and 億 the one is
  // kept in both styles, and a group of zeros leaves no unit behind: 100010001 is 一億一万一.
  const Case cases[] = {
      {"2024", "二千二十四", "弐千弐拾四"},
      {"1000", "千", "壱千"},
      {"11000", "一万一千", "壱万壱千"},
      {"110", "百十", "壱百壱拾"},
      {"100000000", "一億", "壱億"},
      {"100010001", "一億一万一", "壱億壱万壱"},
      {"0", "〇", "〇"},
      {"1111", "千百十一", "壱千壱百壱拾壱"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    // Dereferenced without a check, so the table may hold plain digits only.
    const std::vector<int> digits = *NumberForms::digits(c.digits);
    EXPECT_EQ(NumberForms::withUnits(digits, NumberForms::plainNumerals(), "十", false), c.plain);
    EXPECT_EQ(NumberForms::withUnits(digits, NumberForms::formalNumerals(), "拾", true), c.formal);
  }
  EXPECT_EQ(NumberForms::positional(*NumberForms::digits("2024")), "二〇二四");
  // For a single digit the positional text would equal the plain numeral, so there is none.
  EXPECT_EQ(NumberForms::positional(*NumberForms::digits("7")), std::nullopt);
}

TEST(NumberForms, Roman) {
  // Up to 12 a number is a single sign. Above that the ones are still one sign after the tens: 13
  // is Ⅹ and Ⅲ, not four letters. Values outside 1 to 3999 have no form.
  const std::pair<std::int64_t, const char*> cases[] = {
      {1, "Ⅰ"},         {12, "Ⅻ"},       {13, "ⅩⅢ"},        {14, "ⅩⅣ"},
      {1999, "ⅯⅭⅯⅩⅭⅨ"}, {2024, "ⅯⅯⅩⅩⅣ"}, {3999, "ⅯⅯⅯⅭⅯⅩⅭⅨ"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(NumberForms::roman(n, true), text);
  EXPECT_EQ(NumberForms::roman(14, false), "ⅹⅳ");
  EXPECT_EQ(NumberForms::roman(0, true), std::nullopt);
  EXPECT_EQ(NumberForms::roman(4000, true), std::nullopt);
  EXPECT_EQ(NumberForms::romanSymbols().size(), 9u);
}

// Each form of 0 to 50 against what the number's digits say it must be.
TEST(NumberForms, EveryFormOfZeroToFifty) {
  const char* ones[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  for (std::int64_t n = 0; n <= 50; ++n) {
    SCOPED_TRACE(n);
    const std::vector<int> digits = *NumberForms::digits(std::to_string(n));
    const auto white = NumberForms::whiteCircled(n);
    ASSERT_TRUE(white.has_value());
    EXPECT_EQ(text::scalarCount(*white), 1u);
    EXPECT_EQ(NumberForms::blackCircled(n).has_value(), n <= 20);
    // Two forms, brackets and full stop, exist for 1 to 20 only.
    const std::vector<std::string> parenthesized = NumberForms::forms(digits, Kind::parenthesized);
    EXPECT_EQ(parenthesized.size(), n >= 1 && n <= 20 ? 2u : 0u);

    std::string kanji = n == 0 ? "〇" : "";
    // The tens digit is written from 20 on, so 10 is 十 and 20 is 二十. For a multiple of ten the
    // ones entry is the empty text.
    if (n >= 20) kanji += ones[n / 10];
    if (n >= 10) kanji += "十";
    kanji += ones[n % 10];
    const std::vector<std::string> kanjiForms = NumberForms::forms(digits, Kind::kanji);
    // Zero has one form, and single digits have a plain and a formal one, even where both are
    // equal. From 10 on the positional form comes first, which moves the plain one to index 1.
    EXPECT_EQ(kanjiForms.size(), n == 0 ? 1u : n < 10 ? 2u : 3u);
    EXPECT_EQ(kanjiForms[n < 10 ? 0 : 1], kanji);

    const std::vector<std::string> roman = NumberForms::forms(digits, Kind::roman);
    if (n == 0) {
      EXPECT_TRUE(roman.empty());
      continue;
    }
    ASSERT_EQ(roman.size(), 2u);
    std::string expected;
    if (n <= 12) {
      // U+2160 is Ⅰ and the signs up to Ⅻ follow it in order, so n = 12 gives U+216B.
      text::appendScalar(expected, static_cast<char32_t>(0x2160 + n - 1));
    } else {
      const char* tens[] = {"", "Ⅹ", "ⅩⅩ", "ⅩⅩⅩ", "ⅩⅬ", "Ⅼ"};
      expected = tens[n / 10];
      // For 14 this adds U+2163, Ⅳ, after Ⅹ. Multiples of ten end with the tens.
      if (n % 10 != 0) text::appendScalar(expected, static_cast<char32_t>(0x2160 + n % 10 - 1));
    }
    EXPECT_EQ(roman[0], expected);
    EXPECT_EQ(text::scalarCount(roman[1]), text::scalarCount(roman[0]));
  }
  // Distinct circled forms, all 51 of them.
  std::vector<std::string> seen;
  for (std::int64_t n = 0; n <= 50; ++n) seen.push_back(*NumberForms::whiteCircled(n));
  // Sorting puts equal texts side by side, which unique needs to find them.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(NumberForms::whiteCircled(51), std::nullopt);
  EXPECT_EQ(NumberForms::whiteCircled(-1), std::nullopt);
  // The circled numbers are not one run of code points: ⑳ is U+2473 but ㉑ is U+3251. These checks
  // probe single values past such a jump.
  EXPECT_EQ(*NumberForms::whiteCircled(21), "㉑");
  EXPECT_EQ(*NumberForms::whiteCircled(50), "㊿");
  EXPECT_EQ(*NumberForms::blackCircled(11), "⓫");
}

TEST(NumberForms, Tables) {
  EXPECT_EQ(NumberForms::plainNumerals().size(), 10u);
  EXPECT_EQ(NumberForms::formalNumerals().size(), 10u);
  EXPECT_EQ(NumberForms::smallUnits().size(), 4u);
  EXPECT_EQ(NumberForms::largeUnits().size(), 4u);
}

}  // namespace
}  // namespace yorune
