/*
 * Tests the usage counters from recording an event to storing them as JSON. record adds one event
 * to the counts, and firstCandidateRate derives a share from three of them. Sums stop at the
 * 64-bit limits instead of overflowing. JSON numbers are doubles, so values near the limit are
 * written slightly lower to stay readable, and decoding refuses a number that does not fit.
 */
#include <limits>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/UsageCounts.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

TEST(UsageCountsTests, RecordEachEvent) {
  struct Case {
    UsageEvent event;
    UsageCounts expected;
  };
  // A commit without conversion adds to commitsWithoutConversion, whatever its number of changed
  // segments. A converted one adds to conversionsKeptFirst when that number is exactly zero: 2 and
  // -1 both miss it, yet both go into segmentsChanged with their sign.
  const Case cases[] = {
      {UsageEvent::committed(3, false),
       {.commits = 1, .commitsWithoutConversion = 1, .segmentsChanged = 3}},
      {UsageEvent::committed(0, true), {.commits = 1, .conversionsKeptFirst = 1}},
      {UsageEvent::committed(2, true), {.commits = 1, .segmentsChanged = 2}},
      {UsageEvent::committed(-1, true), {.commits = 1, .segmentsChanged = -1}},
      {UsageEvent::conversionOpened(), {.conversionsOpened = 1}},
      {UsageEvent::readingCorrected(), {.readingCorrections = 1}},
      {UsageEvent::readingCorrectionUndone(), {.readingCorrectionsUndone = 1}},
      {UsageEvent::englishCorrected(), {.englishCorrections = 1}},
      {UsageEvent::englishCorrectionUndone(), {.englishCorrectionsUndone = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    UsageCounts counts;
    counts.record(c.event);
    EXPECT_EQ(counts, c.expected);
  }
}

TEST(UsageCountsTests, FirstCandidateRate) {
  UsageCounts counts;
  // With no commits there is nothing to divide by, so the rate is absent rather than zero.
  EXPECT_EQ(counts.firstCandidateRate(), std::nullopt);
  counts.record(UsageEvent::committed(2, true));
  counts.record(UsageEvent::committed(0, false));
  EXPECT_EQ(counts.commits, 2);
  EXPECT_EQ(counts.commitsWithoutConversion, 1);
  EXPECT_EQ(counts.conversionsKeptFirst, 0);
  EXPECT_EQ(counts.segmentsChanged, 2);
  // The rate is (commitsWithoutConversion + conversionsKeptFirst) / commits, here (1 + 0) / 2.
  EXPECT_EQ(counts.firstCandidateRate(), 0.5);

  // The numerator's sum passes the integer limit without harm.
  const UsageCounts full{
      .commits = kMax, .commitsWithoutConversion = kMax, .conversionsKeptFirst = kMax};
  // As doubles each count rounds to 2^63, so the result is 2^64 / 2^63 = 2.0.
  EXPECT_EQ(full.firstCandidateRate(), 2.0);
}

TEST(UsageCountsTests, CountersSaturateAndStillReadBack) {
  UsageCounts counts{.commits = kMax, .segmentsChanged = kMin};
  counts.record(UsageEvent::committed(-5, false));
  EXPECT_EQ(counts.commits, kMax);
  EXPECT_EQ(counts.commitsWithoutConversion, 1);
  // Adding -5 to the minimum stays at the minimum.
  EXPECT_EQ(counts.segmentsChanged, kMin);
  counts.record(UsageEvent::committed(kMax, true));
  // Saturation leaves no trace in later sums: the minimum plus the maximum is plainly -1.
  EXPECT_EQ(counts.segmentsChanged, -1);

  const JSONValue encoded = counts.encode();
  // The maximum, 2^63 - 1, would round up to 2^63 as a double, which decoding rejects. The encoder
  // writes the next double below, 2^63 - 1024, so a saturated counter comes back 1023 lower but
  // can be read.
  EXPECT_EQ(*encoded.member("commits")->numberValue(), 9223372036854774784.0);
  const UsageCounts back = UsageCounts::decode(JSONValue::parse(encoded.compactText()));
  EXPECT_EQ(back.commits, 9223372036854774784);
  EXPECT_EQ(back.segmentsChanged, -1);
}

TEST(UsageCountsTests, JSONForm) {
  // Zero counters are written too and the keys are in alphabetical order, so equal counts give
  // equal text.
  EXPECT_EQ(UsageCounts{}.encode().compactText(),
            R"({"commits":0,"commitsWithoutConversion":0,"conversionsKeptFirst":0,)"
            R"("conversionsOpened":0,"englishCorrections":0,"englishCorrectionsUndone":0,)"
            R"("readingCorrections":0,"readingCorrectionsUndone":0,"segmentsChanged":0})");
  const UsageCounts sample{.commits = 7, .englishCorrectionsUndone = 2};
  EXPECT_EQ(UsageCounts::decode(sample.encode()), sample);

  JSONValue missing = sample.encode();
  missing.objectValue()->erase("segmentsChanged");
  // A missing counter is an error, not a zero.
  EXPECT_TRUE(test::failsDecoding([&] { return UsageCounts::decode(missing); },
                                  "No value associated with key \"segmentsChanged\"."));
  JSONValue fractional = sample.encode();
  (*fractional.objectValue())["commits"] = JSONValue::number(1.5);
  EXPECT_TRUE(test::failsDecoding([&] { return UsageCounts::decode(fractional); },
                                  "Parsed JSON number <1.5> does not fit in Int."));
  // This is 2^63, one more than the largest 64-bit signed integer.
  JSONValue huge = sample.encode();
  (*huge.objectValue())["commits"] = JSONValue::number(9223372036854775808.0);
  EXPECT_TRUE(
      test::failsDecoding([&] { return UsageCounts::decode(huge); },
                          "Parsed JSON number <9.223372036854776e+18> does not fit in Int."));
  JSONValue extra = sample.encode();
  (*extra.objectValue())["other"] = JSONValue::string("x");
  // Unknown keys are ignored, so added fields do not stop the known ones from being read.
  EXPECT_EQ(UsageCounts::decode(extra), sample);
}

}  // namespace
}  // namespace yorune
