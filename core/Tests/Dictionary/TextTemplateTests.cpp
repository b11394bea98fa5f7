/*
 * Checks template expansion from single tokens to finished text. Expansion takes a source string
 * and a Values record of providers; a placeholder that resolves is replaced, one that doesn't
 * keeps its source text, and problems lists those leftovers. Other tests take the stages apart:
 * tokens, the parts of a placeholder body, and date steps. The fixture's random counter and
 * recorded ranges carry over from one call to the next within a test, so the order of the
 * expectations there matters.
 */
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Dictionary/TextTemplate.h"

namespace yorune {
namespace {

using TextTemplate::DateStep;
using TextTemplate::Token;
using TextTemplate::Values;
using Unit = CalendarDate::Unit;
using Anchor = CalendarDate::Anchor;

// Builds a clock value 15 seconds past the minute at an offset of 32400 seconds, which is +09:00.
// The fourth field is a fixed 1 whatever the date, and the zero-day shift passes the value through
// the calendar's own arithmetic before a test uses it.
CalendarDate date(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour = 9,
                  std::int64_t minute = 30) {
  return CalendarDate{year, month, day, 1, hour, minute, 15, 32400}.shifted(0, Unit::day);
}

// Fixed providers: `random` answers the low bound plus a step that each call advances, so
// repeated calls differ but stay predictable.
struct Fixture : ::testing::Test {
  // Answers given so far, and also the step added to the next low bound. Tests set it to steer the
  // next answer.
  std::int64_t randomCalls = 0;
  // The ranges asked for, in order, so a test can see how an argument was read and not only what
  // came out.
  std::vector<ClosedRange<std::int64_t>> ranges;
  // The random provider captures the fixture, so the returned Values must not outlive it, and all
  // Values made here advance the same counter.
  Values values() {
    Values v;
    v.now = date(2024, 3, 5);
    v.uuid = [] { return std::string("6A0C9E10-1B2D-4F3A-8C5D-000000000001"); };
    v.random = [this](ClosedRange<std::int64_t> range) {
      ranges.push_back(range);
      return range.lowerBound + randomCalls++;
    };
    v.text = "東京";
    v.reading = "とうきょう";
    return v;
  }
};

using TextTemplateExpansion = Fixture;

TEST_F(TextTemplateExpansion, Grammar) {
  const Values v = values();
  // Doubled braces stand for one literal brace, so in the ruby row the first two open braces are
  // the escape and the third opens the placeholder. Names and filters match exactly: inner spaces
  // or a capital leave the whole placeholder as text, while an empty filter between bars is
  // skipped.
  const std::pair<const char*, const char*> cases[] = {
      {"{{text}}", "{text}"},
      {"a}b", "a}b"},
      {"{text}}", "東京}"},
      {"{text", "{text"},
      {"{te{xt}", "{te{xt}"},
      {"{}", "{}"},
      {"{text}（{reading}）", "東京（とうきょう）"},
      {"\\ruby{{{text}}}{{{reading}}}", "\\ruby{東京}{とうきょう}"},
      {"{text|upper|}", "東京"},
      {"{reading|katakana||romaji}", "toukyou"},
      {"{text|Upper}", "{text|Upper}"},
      {"{ text }", "{ text }"},
      {"{text+1d}", "{text+1d}"},
      {"{random:10-1}", "{random:10-1}"},
      {"{unknown}", "{unknown}"},
      {"{uuid:ignored}", "6A0C9E10-1B2D-4F3A-8C5D-000000000001"},
  };
  for (const auto& [source, expected] : cases) {
    SCOPED_TRACE(source);
    EXPECT_EQ(TextTemplate::expand(source, v), expected);
  }
}

TEST(TextTemplate, Tokens) {
  // An open brace that meets another before closing ends there as an unclosed token, and scanning
  // resumes at the second: "{te{xt}" gives an unclosed "{te" and the placeholder "xt". The escapes
  // "{{" and "}}" merge into the literals around them.
  const std::vector<Token> tokens = TextTemplate::tokens("a{{b{te{xt}c}}{");
  const std::vector<Token> expected{Token::literal("a{b"), Token::unclosed("{te"),
                                    Token::placeholder("xt"), Token::literal("c}"),
                                    Token::unclosed("{")};
  EXPECT_EQ(tokens, expected);
  // A brace with a combining mark is a different character.
  EXPECT_EQ(TextTemplate::tokens("{\u0301text}"),
            (std::vector<Token>{Token::literal("{\u0301text}")}));
}

TEST(TextTemplate, ManyUnclosedBracesAreEachOneToken) {
  // Each open brace is ended by the next, so only the last pair closes: 49,999 unclosed tokens and
  // one placeholder. A tokenizer that searched to the end of the source for every brace would take
  // quadratic time here.
  std::string source;
  for (int i = 0; i < 50'000; ++i) source += "{a";
  source += "}";
  const std::vector<Token> tokens = TextTemplate::tokens(source);
  ASSERT_EQ(tokens.size(), 50'000u);
  EXPECT_EQ(tokens.front(), Token::unclosed("{a"));
  EXPECT_EQ(tokens.back(), Token::placeholder("a"));
}

// The parts view the body, so a temporary body gives none.
template <class Body>
concept SplitsIntoParts = requires(Body&& body) {
  // Forwarding keeps the value category, so instantiating with std::string asks about a temporary
  // and with const std::string& about a named string.
  TextTemplate::parts(std::forward<Body>(body));
};
// A string_view is accepted even as a temporary, since it only points at text owned elsewhere.
static_assert(SplitsIntoParts<const std::string&> && SplitsIntoParts<std::string_view>);
static_assert(!SplitsIntoParts<std::string>);

TEST(TextTemplate, Parts) {
  // Only the first colon separates, so the one in "hh:mm" stays in the argument. The empty filters
  // in "|upper||lower|" are dropped, leaving two.
  const TextTemplate::Parts p = TextTemplate::parts("date+1M@end:hh:mm|upper||lower|");
  EXPECT_EQ(p.name, "date");
  EXPECT_EQ(p.steps, "+1M@end");
  EXPECT_EQ(p.argument, "hh:mm");
  EXPECT_EQ(p.filters, (std::vector<std::string_view>{"upper", "lower"}));
  // An empty argument is not a missing one: "{date:}" expands to nothing, while "{date}" falls
  // back to its default format.
  const TextTemplate::Parts trailing = TextTemplate::parts("date:");
  EXPECT_EQ(trailing.argument, "");
  EXPECT_EQ(TextTemplate::parts("date").argument, std::nullopt);
  // Steps end at the first ":", so a "-" in the argument is no step.
  const TextTemplate::Parts dashed = TextTemplate::parts("random:5-10");
  EXPECT_EQ(dashed.name, "random");
  EXPECT_EQ(dashed.steps, "");
}

TEST_F(TextTemplateExpansion, RandomProviders) {
  Values v = values();
  EXPECT_EQ(TextTemplate::expand("{random}", v), "1");
  EXPECT_EQ(ranges.back(), (ClosedRange<std::int64_t>{1, 100}));
  // The leading minus is not read as a sign: the range asked for is 5 to 10, and the counter at 1
  // gives 6.
  EXPECT_EQ(TextTemplate::expand("{random:-5-10}", v), "6");
  EXPECT_EQ(ranges.back(), (ClosedRange<std::int64_t>{5, 10}));
  // Plus signs are accepted. The counter at 2 gives 3 + 2 = 5, above the upper bound of 4, so the
  // provider's answer is used as it comes.
  EXPECT_EQ(TextTemplate::expand("{random:+3-+4}", v), "5");
  const char* refused[] = {"{random:5--10}", "{random:5}", "{random:a-b}", "{random:0-1000000001}",
                           "{random:1-99999999999999999999}"};
  for (const char* source : refused) {
    SCOPED_TRACE(source);
    EXPECT_EQ(TextTemplate::expand(source, v), source);
  }
  // The answer 3 also shows that the refused sources never reached the provider: only the three
  // successful calls moved the counter. This upper bound is accepted, one more is not.
  EXPECT_EQ(TextTemplate::expand("{random:0-1000000000}", v), "3");

  // Without an argument the result has eight characters, each from its own random answer, so
  // counter values 0 to 7 pick A to H.
  randomCalls = 0;
  EXPECT_EQ(TextTemplate::expand("{alnum}", v), "ABCDEFGH");
  randomCalls = 60;
  EXPECT_EQ(TextTemplate::expand("{hex:3}", v), "fff");  // clamped into the alphabet
  EXPECT_EQ(TextTemplate::expand("{hex:64}", v).size(), 64u);
  // Lengths just outside 1 to 64 are refused, and an empty argument does not fall back to the
  // default length.
  for (const char* source : {"{alnum:0}", "{alnum:65}", "{alnum:}", "{alnum:x}"}) {
    EXPECT_EQ(TextTemplate::expand(source, v), source);
  }
  // Empty options count: "a,,b" has indices 0 to 2, and the counter at 1 picks the empty one.
  randomCalls = 1;
  EXPECT_EQ(TextTemplate::expand("[{pick:a,,b}]", v), "[]");
  EXPECT_EQ(ranges.back(), (ClosedRange<std::int64_t>{0, 2}));
  EXPECT_EQ(TextTemplate::expand("{pick}", v), "{pick}");

  // With no provider set, even "{holiday:x}" keeps its text: its argument stands in for a day that
  // is no holiday, not for a missing clock.
  const Values none;
  for (const char* source :
       {"{uuid}", "{random}", "{alnum}", "{hex}", "{pick:a}", "{text}", "{reading}", "{date}",
        "{time}", "{datetime}", "{utc}", "{unixtime}", "{holiday:x}", "{season}", "{greeting}",
        "{days:1/1}", "{age:2000/1/1}"}) {
    SCOPED_TRACE(source);
    EXPECT_EQ(TextTemplate::expand(source, none), source);
  }
}

TEST_F(TextTemplateExpansion, Dates) {
  Values v = values();  // Tuesday 2024-03-05 09:30:15 +09:00
  // Steps run from left to right, so their order changes the result. From Tuesday the 5th,
  // "@mon+1d" goes back to the 4th and then to the 5th, while "+1d@mon" goes to the 6th and then
  // back to the 4th.
  const std::pair<const char*, const char*> cases[] = {
      {"{date}", "2024/03/05"},
      {"{time}", "09:30"},
      {"{datetime}", "2024/03/05 09:30:15"},
      {"{utc}", "2024-03-05T00:30:15Z"},
      {"{utc:hh}", "00"},
      {"{unixtime}", "1709598615"},
      {"{date:}", ""},
      {"{date@mon+7d}", "2024/03/11"},
      {"{date+7d@mon}", "2024/03/11"},
      {"{date@mon+1d}", "2024/03/05"},
      {"{date+1d@mon}", "2024/03/04"},
      {"{date+1M@end}", "2024/04/30"},
      {"{date@15-1y}", "2023/03/15"},
      {"{date+36500d:YYYY}", "2124"},
      {"{date+0d}", "2024/03/05"},
      {"{date+2b}", "2024/03/07"},
      {"{time-10h:MM/DD hh}", "03/04 23"},
      {"{season}", "早春の候"},
      {"{greeting}", "おはようございます"},
      {"{holiday:平日}", "平日"},
      {"{holiday+15d}", "春分の日"},
      {"{date|upper}", "2024/03/05"},
  };
  for (const auto& [source, expected] : cases) {
    SCOPED_TRACE(source);
    EXPECT_EQ(TextTemplate::expand(source, v), expected);
  }
  // One unreadable part is enough to keep the whole placeholder. 36501 is one past the largest
  // step, "@Mon" is not "@mon", and a step needs a sign, a number and a unit. "{holiday}" reads
  // well but has no value on an ordinary day without an argument, and an age needs a birth year.
  const char* refused[] = {"{date+36501d}",
                           "{date+1x}",
                           "{date+d}",
                           "{date@}",
                           "{date@0}",
                           "{date@32}",
                           "{date@Mon}",
                           "{date+1}",
                           "{date1d}",
                           "{holiday}",
                           "{days}",
                           "{age:12/25}",
                           "{date+99999999999999999999d}"};
  for (const char* source : refused) {
    SCOPED_TRACE(source);
    EXPECT_EQ(TextTemplate::expand(source, v), source);
  }
}

TEST(TextTemplate, DaysAndAge) {
  struct Case {
    CalendarDate now;
    const char* source;
    const char* expected;
  };
  // A date without a year means its next occurrence, today included: the day after 25 December it
  // is 364 days off, and 2/29 on 1 March 2024 waits for 2028. With a year, past dates count below
  // zero. A birthday on 29 February completes on 1 March in a common year, and a birth date still
  // to come has no age. From the last day of 9999 no further 2/29 is found.
  const Case cases[] = {
      {date(2024, 12, 25), "{days:12/25}", "0"},
      {date(2024, 12, 26), "{days:12/25}", "364"},
      {date(2024, 3, 1), "{days:2/29}", "1460"},
      {date(2024, 3, 5), "{days:2020/1/1}", "-1525"},
      {date(2024, 3, 5), "{days:2024-03-06}", "1"},
      {date(2024, 3, 5), "{days+1d:3/6}", "0"},  // read from the date after the steps
      {date(2001, 2, 28), "{age:2000/2/29}", "0"},
      {date(2001, 3, 1), "{age:2000/2/29}", "1"},
      {date(2024, 3, 5), "{age:+2000/+3/+5}", "24"},
      {date(2024, 3, 5), "{age:2025/1/1}", "{age:2025/1/1}"},
      {date(2024, 3, 5), "{days:2023/2/29}", "{days:2023/2/29}"},
      {date(2024, 3, 5), "{days:0/1/1}", "{days:0/1/1}"},
      {date(2024, 3, 5), "{days:13/1}", "{days:13/1}"},
      {date(2024, 3, 5), "{days:1/2/3/4}", "{days:1/2/3/4}"},
      {date(9999, 12, 31), "{days:2/29}", "{days:2/29}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Values v;
    v.now = c.now;
    EXPECT_EQ(TextTemplate::expand(c.source, v), c.expected);
  }
}

TEST(TextTemplate, DatesBeyondTheCalendarHaveNoValue) {
  // The calendar refuses these with an overflow; the placeholder just keeps its text.
  Values v;
  // The year fits its field, but multiplied by 365, as a count of days requires, it passes the
  // 64-bit range.
  v.now = CalendarDate{std::numeric_limits<std::int64_t>::max() / 100, 1, 1, 1, 0, 0, 0, 0};
  for (const char* source :
       {"{date:DDD}", "{date+1d}", "{date+1m}", "{unixtime}", "{days:1/1}", "{age:1/1/1}"}) {
    SCOPED_TRACE(source);
    EXPECT_EQ(TextTemplate::expand(source, v), source);
    EXPECT_EQ(TextTemplate::problems(source, v), std::vector<std::string>{source});
  }
  // Fields alone need no arithmetic, so they still format.
  EXPECT_EQ(TextTemplate::expand("{date:MM/DD}", v), "01/01");
}

TEST(TextTemplate, Steps) {
  // No steps parse to an empty list and malformed steps to no list, so a plain date can be told
  // from a broken one.
  EXPECT_EQ(DateStep::parse(""), std::vector<DateStep>{});
  // "@05" reads as the fifth, and "+0b" stays as a business-day shift of zero instead of being
  // dropped.
  const std::vector<DateStep> steps{
      DateStep::anchor(Anchor::weekday(1)), DateStep::shift(-7, Unit::day),
      DateStep::anchor(Anchor::dayOfMonth(5)), DateStep::shift(0, Unit::businessDay),
      DateStep::anchor(Anchor::endOfMonth())};
  EXPECT_EQ(DateStep::parse("@mon-7d@05+0b@end"), steps);
  EXPECT_EQ(DateStep::parse("+36500y"),
            (std::vector<DateStep>{DateStep::shift(36500, Unit::year)}));
  EXPECT_EQ(DateStep::parse("+36501y"), std::nullopt);
  EXPECT_EQ(DateStep::parse("+1D"), std::nullopt);
  // Given text, anchor looks up an Anchor; given an Anchor, as above, it makes a step. Weekdays
  // count from Monday as 1, so Sunday is 7.
  EXPECT_EQ(DateStep::anchor("sun"), Anchor::weekday(7));
  EXPECT_EQ(DateStep::anchor(""), std::nullopt);
  EXPECT_EQ(DateStep::units().size(), 7u);
  EXPECT_EQ(DateStep::weekdays().size(), 7u);
  EXPECT_EQ(TextTemplate::dateNames().size(), 10u);
  EXPECT_EQ(TextTemplate::formattedDateNames().size(), 4u);
  EXPECT_EQ(TextTemplate::alphanumerics().size(), 62u);
  EXPECT_EQ(TextTemplate::hexDigits().size(), 16u);
}

TEST_F(TextTemplateExpansion, CutsAtTwoHundredFiftySixCharacters) {
  Values v = values();
  v.text = std::string(200, 'a');
  int calls = 0;
  v.uuid = [&] {
    ++calls;
    return std::string("U");
  };
  // The first text and 東 use 201 of the 256 characters, which leaves 55 for the second text.
  const std::string expanded = TextTemplate::expand("{text}東{text}{uuid}", v);
  EXPECT_EQ(expanded, std::string(200, 'a') + "東" + std::string(55, 'a'));
  EXPECT_EQ(calls, 0);  // nothing after the cut is evaluated
  v.text = "が";        // one character, two scalars
  std::string source;
  for (int i = 0; i < 256; ++i) source += "{text}";
  EXPECT_EQ(TextTemplate::expand(source, v).size(), std::string("が").size() * 256);
  // The "x" would be character 257, so it is dropped and both sources expand alike.
  EXPECT_EQ(TextTemplate::expand(source + "x", v), TextTemplate::expand(source, v));
}

TEST_F(TextTemplateExpansion, ProblemsNamesAndPlaceholders) {
  Values v = values();
  // Leftovers come in source order with their braces, and an unclosed brace counts as one.
  EXPECT_EQ(TextTemplate::problems("{text}{nope}{text|Upper}x{open", v),
            (std::vector<std::string>{"{nope}", "{text|Upper}", "{open"}));
  EXPECT_EQ(TextTemplate::problems("{holiday}", v), std::vector<std::string>{"{holiday}"});
  // Only placeholders that need the clock become problems without it; "{text}" still resolves.
  v.now.reset();
  EXPECT_EQ(TextTemplate::problems("{date}{text}", v), std::vector<std::string>{"{date}"});
  // Steps, arguments and filters are stripped from the names. "{}" contributes the empty name, and
  // the unclosed "{open" contributes none.
  const auto names = TextTemplate::names("{}{text|upper}{date+1d:YY}{open");
  EXPECT_EQ(names, (std::set<std::string, text::CanonicalLess>{"", "text", "date"}));
  EXPECT_TRUE(TextTemplate::containsPlaceholder("{}"));
  EXPECT_FALSE(TextTemplate::containsPlaceholder("{{text}} {open"));
}

}  // namespace
}  // namespace yorune
