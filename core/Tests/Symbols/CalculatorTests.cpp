#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <gtest/gtest.h>

#include "YoruneDomain/Symbols/Calculator.h"

namespace yorune {
namespace {

using Calculator::Evaluation;

// A parser refers to its expression, so none is made of a temporary one.
static_assert(std::is_constructible_v<Calculator::Parser, const std::string&> &&
              std::is_constructible_v<Calculator::Parser, std::string_view>);
static_assert(!std::is_constructible_v<Calculator::Parser, std::string>);

TEST(Calculator, Readings) {
  struct Case {
    const char* reading;
    std::optional<Evaluation> expected;
  };
  const Case cases[] = {
      {"１２＋３＝", Evaluation{"12+3", "15"}},
      {"1+2=", Evaluation{"1+2", "3"}},
      {"12=", std::nullopt},
      {"3=", std::nullopt},
      {"1+2", std::nullopt},
      {"10ー3＝", Evaluation{"10-3", "7"}},
      {"ー5＋2＝", Evaluation{"-5+2", "-3"}},
      {"（ー5）＊2＝", Evaluation{"(-5)*2", "-10"}},
      {"あー1＋2＝", std::nullopt},
      {"1 ー 2=", std::nullopt},  // spaces are the neighbours, so the ー stays
      {"6・3＝", Evaluation{"6/3", "2"}},
      {"1．5×2＝", Evaluation{"1.5*2", "3"}},
      {"1，000÷8＝", Evaluation{"1,000/8", "125"}},
      {"2　＾　3＝", Evaluation{"2^3", "8"}},
      {"1/0=", std::nullopt},
      {"1/-0=", std::nullopt},
      {"2^65=", std::nullopt},
      {"2^64=", std::nullopt},  // 1.8e19, not below 1e15
      {"2^49=", Evaluation{"2^49", "562949953421312"}},
      {"2^50=", std::nullopt},
      {"2^-2=", Evaluation{"2^-2", "0.25"}},
      {"2^3^2=", Evaluation{"2^3^2", "512"}},
      {"-2^2=", Evaluation{"-2^2", "4"}},
      {"1/3=", Evaluation{"1/3", "0.3333333333"}},
      {"-1/3=", Evaluation{"-1/3", "-0.3333333333"}},
      {"0.1+0.2=", Evaluation{"0.1+0.2", "0.3"}},
      {"1,000*2=", Evaluation{"1,000*2", "2000"}},
      {"1,2+3=", Evaluation{"1,2+3", "15"}},
      {"1..2+1=", std::nullopt},
      {".5+5.=", Evaluation{".5+5.", "5.5"}},
      {".+1=", std::nullopt},
      {",+1=", std::nullopt},
      {"+1+1=", std::nullopt},
      {"0*-1=", Evaluation{"0*-1", "0"}},
      {"1/3000000000000=", Evaluation{"1/3000000000000", "0"}},
      {"-1/3000000000000=", Evaluation{"-1/3000000000000", "-0"}},
      {"(1+2=", std::nullopt},
      {"1+2)=", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    EXPECT_EQ(Calculator::evaluate(c.reading), c.expected);
  }
}

TEST(Calculator, LengthLimitsCountNormalisedCharacters) {
  // 63 characters and "=" is the longest accepted text; full-width digits count one each.
  std::string longest = "1";
  while (longest.size() < 61) longest += "+1";
  ASSERT_EQ(longest.size(), 61u);
  EXPECT_EQ(Calculator::evaluate(longest + "+1="), (Evaluation{longest + "+1", "32"}));
  EXPECT_EQ(Calculator::evaluate(longest + "+11="), std::nullopt);
  std::string wide = "１";
  for (int i = 0; i < 31; ++i) wide += "＋１";
  EXPECT_EQ(Calculator::evaluate(wide + "＝")->result, "32");
  EXPECT_EQ(Calculator::evaluate(wide + "１＝"), std::nullopt);
}

TEST(Calculator, NestsSixteenParenthesesButNotSeventeen) {
  auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "1+1" +
           std::string(static_cast<std::size_t>(depth), ')');
  };
  EXPECT_EQ(Calculator::evaluateExpression(nested(16)), 2.0);
  EXPECT_EQ(Calculator::evaluateExpression(nested(17)), std::nullopt);
  EXPECT_EQ(Calculator::evaluateExpression("(1)+" + nested(16)), 3.0);
}

TEST(Calculator, LongSignAndPowerChainsNeedNoStack) {
  const std::string signs(100'000, '-');
  EXPECT_EQ(Calculator::evaluateExpression(signs + "2"), 2.0);
  EXPECT_EQ(Calculator::evaluateExpression("-" + signs + "2"), -2.0);
  std::string powers = "1";
  for (int i = 0; i < 100'000; ++i) powers += "^1";
  EXPECT_EQ(Calculator::evaluateExpression(powers), 1.0);
  EXPECT_EQ(Calculator::evaluateExpression(powers + "^"), std::nullopt);
  // Folded from the right: an exponent is checked after the chain to its right is reduced.
  EXPECT_EQ(Calculator::evaluateExpression("2^2^2^2"), 65536.0);
  EXPECT_EQ(Calculator::evaluateExpression("2^2^2^2^2"), std::nullopt);
}

TEST(Calculator, MatchesGeneratedExpressionsComputedWithPythonFloats) {
  std::ifstream file(YORUNE_TEST_DATA_DIR "/Symbols/calculator.tsv");
  ASSERT_TRUE(file);
  std::string line;
  int rows = 0;
  while (std::getline(file, line)) {
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    const std::string reading = line.substr(0, first);
    const std::string expression = line.substr(first + 1, second - first - 1);
    const std::string expected = line.substr(second + 1);
    SCOPED_TRACE(reading);
    const std::optional<Evaluation> result = Calculator::evaluate(reading);
    if (expected == "-") {
      EXPECT_EQ(result, std::nullopt);
    } else {
      EXPECT_EQ(result, (Evaluation{expression, expected}));
    }
    ++rows;
  }
  EXPECT_EQ(rows, 600);
}

}  // namespace
}  // namespace yorune
