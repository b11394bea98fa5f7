/*
 * Checks small support helpers: UUID text, number formatting, callable references,
 * overflow-checked integer arithmetic, closed ranges and errors that carry a case name. Tables
 * keep inputs beside expected results, while the callable tests pass lambdas and functions through
 * local helpers. The tests share no mutable state, so their order doesn't matter.
 */
#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/Arithmetic.h"
#include "YoruneDomain/Support/ClosedRange.h"
#include "YoruneDomain/Support/DecodingError.h"
#include "YoruneDomain/Support/FunctionRef.h"
#include "YoruneDomain/Support/NumberFormat.h"
#include "YoruneDomain/Support/UUIDText.h"

namespace yorune {
namespace {

TEST(UUIDText, AcceptsOnlyTheCanonicalShape) {
  EXPECT_TRUE(isUUIDText("6A0C9E10-1B2D-4F3A-8C5D-000000000001"));
  EXPECT_TRUE(isUUIDText("6a0c9e10-1b2d-4f3a-8c5d-00000000000a"));
  EXPECT_FALSE(isUUIDText("6A0C9E10-1B2D-4F3A-8C5D-00000000000"));
  EXPECT_FALSE(isUUIDText("6A0C9E10-1B2D-4F3A-8C5D-00000000000G"));
  // Still 36 characters long, so a length check alone would accept it; the missing first hyphen
  // must be noticed.
  EXPECT_FALSE(isUUIDText("6A0C9E101B2D-4F3A-8C5D-0000000000001"));
  EXPECT_FALSE(isUUIDText(""));
}

TEST(NumberFormat, PrintsDoublesTheShortestWay) {
  // Plain notation runs from 0.0001 up to 1e15 here, with ".0" kept on whole values; 1e-05 and
  // 1e16 switch to an exponent of at least two digits.
  const std::pair<double, const char*> cases[] = {
      {5.0, "5.0"},     {0.25, "0.25"},
      {1e-05, "1e-05"}, {1e16, "1e+16"},
      {-2.5, "-2.5"},   {0.0001, "0.0001"},
      {123.0, "123.0"}, {1.5e-7, "1.5e-07"},
      {0.1, "0.1"},     {1e15, "1000000000000000.0"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(swiftDescription(value), expected);
  }
  EXPECT_EQ(fixedDescription(1.0 / 3.0, 10), "0.3333333333");
}

int applyTwice(FunctionRef<int(int)> function, int value) { return function(function(value)); }

TEST(FunctionRef, CallsTheReferencedCallable) {
  int calls = 0;
  EXPECT_EQ(applyTwice(
                [&](int x) {
                  ++calls;
                  return x * 3;
                },
                2),
            18);
  EXPECT_EQ(calls, 2);
}

int triple(int x) { return x * 3; }

int applyTripleByDefault(int value, FunctionRef<int(int)> function = triple) {
  return function(value);
}

TEST(FunctionRef, TakesPlainFunctionsAndFunctionPointers) {
  EXPECT_EQ(applyTwice(triple, 2), 18);
  EXPECT_EQ(applyTwice(&triple, 1), 9);
  int (*pointer)(int) = triple;
  const FunctionRef<int(int)> kept = pointer;
  pointer = nullptr;  // the reference holds the function, not the variable
  EXPECT_EQ(kept(4), 12);
  EXPECT_EQ(applyTripleByDefault(5), 15);
}

TEST(RandomUUIDText, IsAnUpperCaseVersionFourUUID) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string text = randomUUIDText();
    // Stops the test on a malformed string, before the fixed indexes below are read.
    ASSERT_TRUE(isUUIDText(text)) << text;
    EXPECT_EQ(text[14], '4');
    // Index 19 starts the fourth group, whose top two bits are the variant 10, leaving only 8, 9,
    // A or B.
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
    EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 64u);
}

TEST(Arithmetic, FloorsAndChecks) {
  // The quotient rounds down and the remainder stays non-negative for these positive divisors: -7
  // = -4 * 2 + 1, where built-in division would give -3 and -1.
  const std::pair<std::pair<std::int64_t, std::int64_t>, FloorQuotient> cases[] = {
      {{7, 2}, {3, 1}},
      {{-7, 2}, {-4, 1}},
      {{-8, 2}, {-4, 0}},
      {{0, 5}, {0, 0}},
      {{std::numeric_limits<std::int64_t>::min(), 7}, {-1317624576693539402, 6}},
  };
  for (const auto& [operands, expected] : cases) {
    EXPECT_EQ(floorDivide(operands.first, operands.second), expected);
  }
  EXPECT_EQ(modulo(-1, 7), 6);
  EXPECT_THROW((void)floorDivide(1, 0), std::overflow_error);
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  EXPECT_THROW((void)checkedAdd(max, 1), std::overflow_error);
  // -max is min + 1, so subtracting 2 lands one below the smallest value.
  EXPECT_THROW((void)checkedSubtract(-max, 2), std::overflow_error);
  EXPECT_THROW((void)checkedMultiply(max / 2, 3), std::overflow_error);
  EXPECT_EQ(checkedMultiply(-3, 4), -12);
}

}  // namespace
}  // namespace yorune

namespace yorune {
namespace {

TEST(ClosedRangeTests, ContainsBothEndsAndNoNaN) {
  constexpr ClosedRange<double> range{0.5, 2.0};
  EXPECT_TRUE(range.contains(0.5));
  EXPECT_TRUE(range.contains(2.0));
  EXPECT_FALSE(range.contains(2.0000001));
  // NaN compares false with both bounds, so it counts as outside.
  EXPECT_FALSE(range.contains(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(range.clamp(-1.0), 0.5);
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_TRUE((ClosedRange<std::int64_t>{-3, 3}.contains(-3)));
}

enum class Failure { first, tooLate };
// Names follow enumerator order: tooLate has value 1 and sits at index 1, so a new case needs its
// name in the same position.
constexpr std::array<std::string_view, 2> caseNames(Failure) { return {"first", "tooLate"}; }

TEST(CodedError, WhatNamesTheCase) {
  try {
    throw CodedError(Failure::tooLate);
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "tooLate");
  }
  EXPECT_STREQ(CodedError(Failure::first).what(), "first");
}

}  // namespace
}  // namespace yorune
