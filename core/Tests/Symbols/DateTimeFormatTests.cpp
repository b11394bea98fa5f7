/*
 * Checks how a pattern and a calendar date become text, and how a kana reading such as あさって
 * becomes a list of date and time texts. The dates come from one helper that gives them a fixed
 * UTC offset, so a case depends on the values it spells out. The pattern cases run through one
 * table and cover tokens, quotes and combining marks. The reading cases pass a callback for day
 * shifts and watch how often it is called.
 */
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Symbols/CalendarDate.h"
#include "YoruneDomain/Symbols/DateExpressions.h"
#include "YoruneDomain/Symbols/DateTimeFormat.h"

namespace yorune {
namespace {

// The weekday is not worked out here: 1 is passed for any date and the result goes through a shift
// by zero days, while the cases expect the true weekday, such as 火 for 2024-03-05. The default
// offset is in seconds: 32400 / 3600 = 9 hours.
CalendarDate date(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour = 0,
                  std::int64_t minute = 0, std::int64_t second = 0, std::int64_t offset = 32400) {
  return CalendarDate{year, month, day, 1, hour, minute, second, offset}.shifted(
      0, CalendarDate::Unit::day);
}

TEST(DateTimeFormat, Tables) {
  EXPECT_EQ(DateTimeFormat::tokens().size(), 35u);
  EXPECT_EQ(DateTimeFormat::Era::eras().size(), 5u);
  EXPECT_EQ(DateTimeFormat::englishMonths().size(), 12u);
  EXPECT_EQ(DateTimeFormat::weekdays().size(), 7u);
  EXPECT_EQ(DateTimeFormat::englishWeekdays().size(), 7u);
  // Longest first, so a shorter token never shadows a longer one.
  const auto tokens = DateTimeFormat::tokens();
  // Neighbours of equal length pass, since two different tokens of one length cannot match at the
  // same place.
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    EXPECT_GE(tokens[i - 1].size(), tokens[i].size());
  }
}

TEST(DateTimeFormat, Patterns) {
  struct Case {
    const char* pattern;
    CalendarDate date;
    const char* expected;
  };
  // Month, day, hour, minute and second all have one digit, so padded and unpadded tokens give
  // different texts.
  const CalendarDate march5 = date(2024, 3, 5, 9, 7, 3);
  // Letters left over from a token stay as text: YYY is YY and then a plain Y. An unclosed quote
  // runs to the end. DDD for March 5 is 31 + 29 + 5 = 65. Hour 0 and hour 12 are both 12 under K.
  // The offset 19859 is 5 h 30 min 59 s, and ZZ drops the seconds. January 1, 2021 still belongs
  // to week 53. Year -5 gives 95 for YY, a remainder that is never negative.
  const Case cases[] = {
      {"YYYY/MM/DD (ddd) hh:mm", march5, "2024/03/05 (火) 09:07"},
      {"M月D日", march5, "3月5日"},
      {"YYYY-MM-DD'T'hh:mm:ss'Z'", march5, "2024-03-05T09:07:03Z"},
      {"MMMM MMM dddd EEEE EEE", march5, "March Mar 火曜日 Tuesday Tue"},
      {"h:m:s YY DDD NN JJ", march5, "9:7:3 24 65 弥生 甲辰"},
      {"GGE年", date(2019, 4, 30), "平成31年"},
      {"GGE年", date(2019, 5, 1), "令和1年"},
      {"GGEE年", date(2019, 5, 1), "令和元年"},
      {"GGEE", date(2020, 5, 1), "令和2"},
      {"[GG]EE", date(1868, 1, 24), "[]1868"},
      {"EE", date(1868, 1, 25), "元"},
      {"KK:mm A", date(2024, 3, 5, 0, 5), "12:05 午前"},
      {"K A AA", date(2024, 3, 5, 12, 0), "12 午後 PM"},
      {"K AA", date(2024, 3, 5, 11, 0), "11 AM"},
      {"ZZ", date(2024, 3, 5, 0, 0, 0, 32400), "+09:00"},
      {"ZZ", date(2024, 3, 5, 0, 0, 0, -16200), "-04:30"},
      {"ZZ", date(2024, 3, 5, 0, 0, 0, 0), "+00:00"},
      {"ZZ", date(2024, 3, 5, 0, 0, 0, 19859), "+05:30"},
      {"WW W", date(2021, 1, 1), "53 53"},
      {"WW", date(2024, 3, 5), "10"},
      {"DDDD", date(2024, 1, 1), "001"},
      {"DDDD", date(2024, 12, 31), "366"},
      {"Q", date(2024, 12, 1), "4"},
      {"FFFF FF", date(2024, 3, 31), "2023 23"},
      {"FFFF", date(2024, 4, 1), "2024"},
      {"YYY", date(2024, 1, 1), "24Y"},
      {"YYYY'年", date(2024, 1, 1), "2024年"},
      {"''", march5, ""},
      {"", march5, ""},
      {"d F G N J Z x", march5, "d F G N J Z x"},
      {"YYYY MM", date(-5, 3, 1), "-5 03"},
      {"YY", date(-5, 3, 1), "95"},
      // A letter or a quote with a combining mark is another character: no token, no quote.
      {"M\u0301D", march5, "M\u03015"},
      {"MM\u0301", march5, "3M\u0301"},
      {"'\u0301D", march5, "'\u03015"},
      {"'a'\u0301b'D", march5, "a'\u0301b5"},
      {"D\r\nD", march5, "5\r\n5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(DateTimeFormat::format(c.pattern, c.date), c.expected);
  }
}

// The pairs lie on both sides of an era change. Before the first era the name is empty and the
// year is the western one.
TEST(DateTimeFormat, Eras) {
  using Year = DateTimeFormat::Era::Year;
  EXPECT_EQ(DateTimeFormat::Era::of(date(1989, 1, 7)), (Year{"昭和", 64}));
  EXPECT_EQ(DateTimeFormat::Era::of(date(1989, 1, 8)), (Year{"平成", 1}));
  EXPECT_EQ(DateTimeFormat::Era::of(date(1868, 1, 25)), (Year{"明治", 1}));
  EXPECT_EQ(DateTimeFormat::Era::of(date(1868, 1, 24)), (Year{"", 1868}));
}

TEST(DateExpressions, Readings) {
  const CalendarDate now = date(2024, 3, 5, 12, 5, 9);
  int calls = 0;
  // Starts at a value no reading here asks for, so the check for 2 below proves the callback set
  // it.
  std::int64_t asked = 99;
  auto day = [&](std::int64_t offset) {
    ++calls;
    asked = offset;
    return now.shifted(offset, CalendarDate::Unit::day);
  };
  const std::vector<std::string> dayAfterTomorrow{"2024/3/7",   "2024-03-07",    "2024年3月7日",
                                                  "3月7日(木)", "令和6年3月7日", "3/7(木)"};
  EXPECT_EQ(DateExpressions::candidates("あさって", now, day), dayAfterTomorrow);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(asked, 2);

  const std::vector<std::string> nextYear{"2025年", "令和7年"};
  EXPECT_EQ(DateExpressions::candidates("らいねん", now, day), nextYear);
  // The 午後 text counts noon as hour 0, unlike the K token, which writes 12.
  const std::vector<std::string> nowTexts{"12:05", "12時5分", "午後0時5分", "12:05:09"};
  EXPECT_EQ(DateExpressions::candidates("いま", now, day), nowTexts);
  const std::vector<std::string> nau{"なう (2024/03/05 12:05)", "2024/03/05 12:05"};
  EXPECT_EQ(DateExpressions::candidates("なう", now, day), nau);
  const std::vector<std::string> stamps = DateExpressions::candidates("にちじ", now, day);
  // Must stop the test on failure, because indexes 3 and 6 are read next.
  ASSERT_EQ(stamps.size(), 8u);
  EXPECT_EQ(stamps[3], "2024-03-05T12:05:09+09:00");
  EXPECT_EQ(stamps[6], "令和6年3月5日 12時5分");
  EXPECT_TRUE(DateExpressions::candidates("とうきょう", now, day).empty());
  // Still one call: the year, time and unknown readings above got their results without asking for
  // a shifted day.
  EXPECT_EQ(calls, 1);

  // The era is always 令和, even for days before it began.
  const std::vector<std::string> lastYear{"2018年", "令和0年"};
  EXPECT_EQ(DateExpressions::candidates("きょねん", date(2019, 1, 1), day), lastYear);
}

TEST(DateExpressions, Tables) {
  EXPECT_EQ(DateExpressions::dayOffsets().size(), 8u);
  EXPECT_EQ(DateExpressions::yearOffsets().size(), 3u);
  EXPECT_EQ(DateExpressions::nowReadings().size(), 2u);
  EXPECT_EQ(DateExpressions::dateTimeReadings().size(), 3u);
  EXPECT_EQ(DateExpressions::dateTimeFormats().size(), 8u);
  EXPECT_EQ(DateExpressions::weekdayNames().size(), 7u);
}

}  // namespace
}  // namespace yorune
