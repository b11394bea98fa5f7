/*
 * Checks the option enumerations for conversion display: their stored names, their order and how
 * unknown stored values are read. expectNames() compares an enumeration with a list in both
 * directions, from case to name and back. The candidate presentation has a decoder of its own that
 * accepts an unknown string but not another JSON type, while the generic decoder, tried here on
 * InitialFocus, fails on an unknown string.
 */
#include <string_view>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/InputStyles.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

template <class E, std::size_t N>
void expectNames(const std::array<std::string_view, N>& expected) {
  const auto cases = allCases<E>();
  // Leaves the helper before the loop, which indexes up to N and would run past the end of a
  // shorter list.
  ASSERT_EQ(cases.size(), N);
  for (std::size_t i = 0; i < N; ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(name(cases[i]), expected[i]);
    EXPECT_EQ(parse<E>(expected[i]), cases[i]);
  }
}

TEST(ConversionDisplayOptions, StoreTheirCaseNamesInDisplayOrder) {
  // The length is given explicitly because it cannot be deduced from a braced list.
  expectNames<CandidatePresentation, 3>({"automatic", "segmentList", "list"});
  expectNames<InitialFocus, 3>({"start", "end", "automatic"});
  expectNames<BranchWindowWidth, 2>({"fit", "fixed"});
  expectNames<SuggestionDisplay, 3>({"off", "whenLiveConversionOff", "always"});
  expectNames<PredictionDisplay, 4>({"off", "whenLiveConversionOff", "always", "afterPause"});
  expectNames<LearningMode, 3>({"enabled", "readOnly", "disabled"});
  expectNames<VorpelModelChoice, 3>({"accurate", "fast", "combined"});
  expectNames<QuolinModelChoice, 4>({"automatic", "small", "xsmall", "off"});
  // Stored names are case-sensitive.
  EXPECT_EQ(parse<LearningMode>("Enabled"), std::nullopt);
}

TEST(ConversionDisplayOptions, OnlyTheListPresentationHidesSegmentReadings) {
  EXPECT_TRUE(segmentsReading(CandidatePresentation::automatic));
  EXPECT_TRUE(segmentsReading(CandidatePresentation::segmentList));
  EXPECT_FALSE(segmentsReading(CandidatePresentation::list));
}

TEST(ConversionDisplayOptions, AnUnknownPresentationReadsAsAutomatic) {
  EXPECT_EQ(decodeCandidatePresentation(JSONValue::string("list")), CandidatePresentation::list);
  // An unknown string falls back to automatic instead of failing, so a stored name without a
  // matching case still gives a usable presentation.
  EXPECT_EQ(decodeCandidatePresentation(JSONValue::string("grid")),
            CandidatePresentation::automatic);
  EXPECT_TRUE(test::failsDecoding([] { return decodeCandidatePresentation(JSONValue::number(1)); },
                                  "Expected to decode String but found number instead."));
  // The other options fail on an unknown name, so the settings reader keeps their default.
  EXPECT_TRUE(test::failsDecoding(
      [] {
        return decoding::enumeration<InitialFocus>(JSONValue::string("middle"), "InitialFocus");
      },
      "Cannot initialize InitialFocus from invalid String value."));
}

}  // namespace
}  // namespace yorune
