/*
 * Walks a pattern from left to right and writes a calendar date in place of its letter tokens.
 * format cuts the pattern into characters, strips the quotes around literal text, and at a
 * possible token start tries tokenTable in order, handing the index of the match as a Token to
 * appendValue. That function draws on small index helpers, on Era::of for era names and years, and
 * on JapaneseCalendar for the fiscal, traditional and sexagenary parts. The tables are constant
 * and the result grows in one local string, so calls share no mutable state.
 */
#include "YoruneDomain/Symbols/DateTimeFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <ostream>

#include "YoruneDomain/Support/Arithmetic.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/JapaneseCalendar.h"

namespace yorune::DateTimeFormat {
namespace {

// Newest first, because Era::of returns the first row that has begun by the date; an older row
// placed above a newer one would win for every later date.
constexpr std::array<Era, 5> eraTable{{{"令和", {2019, 5, 1}},
                                       {"平成", {1989, 1, 8}},
                                       {"昭和", {1926, 12, 25}},
                                       {"大正", {1912, 7, 30}},
                                       {"明治", {1868, 1, 25}}}};

constexpr std::array<std::string_view, 12> englishMonthTable{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first to match weekdayIndex, which maps weekday 1 to index 0; the English table
// follows the same order.
constexpr std::array<std::string_view, 7> weekdayTable{"日", "月", "火", "水", "木", "金", "土"};
constexpr std::array<std::string_view, 7> englishWeekdayTable{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// In matching order: every token is tried before the shorter ones.
enum class Token {
  // The enumerators stand in the order of tokenTable, since format casts the index of the matched
  // row straight to a Token. Adding or moving one here needs the same change there, or patterns
  // write the wrong values.
  yearFull,
  monthName,
  dayOfYearPadded,
  weekdayLong,
  englishWeekday,
  fiscalYear,
  monthAbbreviation,
  dayOfYear,
  weekdayShort,
  englishWeekdayAbbreviation,
  yearTwoDigits,
  monthPadded,
  dayPadded,
  hourPadded,
  minutePadded,
  secondPadded,
  hour12Padded,
  amPM,
  eraName,
  isoWeekPadded,
  utcOffset,
  eraYearWithGannen,
  fiscalYearTwoDigits,
  traditionalMonth,
  sexagenaryYear,
  month,
  day,
  hour,
  minute,
  second,
  hour12,
  gozenGogo,
  eraYear,
  isoWeek,
  quarter,
};

// Longer spellings come before their own prefixes because the first match wins: with "M" ahead of
// "MM", March under "MM" would give "33" instead of "03".
constexpr std::array<std::string_view, 35> tokenTable{
    "YYYY", "MMMM", "DDDD", "dddd", "EEEE", "FFFF", "MMM", "DDD", "ddd", "EEE", "YY", "MM",
    "DD",   "hh",   "mm",   "ss",   "KK",   "AA",   "GG",  "WW",  "ZZ",  "EE",  "FF", "NN",
    "JJ",   "M",    "D",    "h",    "m",    "s",    "K",   "A",   "E",   "W",   "Q"};

// Pads with zeros on the left up to `width`, so 7 with width 2 becomes "07"; longer numbers stay
// whole and negative ones get no padding. The buffer holds any 64-bit value, at most 20
// characters, so to_chars can't run out of room.
void appendNumber(std::string& out, std::int64_t value, int width = 0) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const auto length = static_cast<int>(result.ptr - buffer);
  if (value >= 0 && length < width) out.append(static_cast<std::size_t>(width - length), '0');
  out.append(buffer, result.ptr);
}

// Clamping keeps the table lookup in bounds for a malformed month: 0 reads January and 13
// December.
std::size_t monthIndex(std::int64_t month) {
  return static_cast<std::size_t>(std::clamp<std::int64_t>(month, 1, 12) - 1);
}

// Weekday 1 gives 7 modulo 7, index 0 for Sunday, and 7 gives 0 + 6 for Saturday. The remainder is
// taken before 6 is added so that a value near the 64-bit maximum can't overflow.
std::size_t weekdayIndex(std::int64_t weekday) {
  return static_cast<std::size_t>(modulo(weekday % 7 + 6, 7));
}

// Hours 0 and 12 both read 12, and 13 reads 1.
std::int64_t hour12(std::int64_t hour) {
  const std::int64_t h = modulo(hour, 12);
  return h == 0 ? 12 : h;
}

void appendValue(std::string& out, Token token, const CalendarDate& date) {
  switch (token) {
    case Token::yearFull:
      return appendNumber(out, date.year);
    case Token::monthName:
      out += englishMonthTable[monthIndex(date.month)];
      return;
    case Token::dayOfYearPadded:
      return appendNumber(out, date.dayOfYear(), 3);
    case Token::weekdayLong:
      out += weekdayTable[weekdayIndex(date.weekday)];
      out += "曜日";
      return;
    case Token::englishWeekday:
      out += englishWeekdayTable[weekdayIndex(date.weekday)];
      return;
    case Token::fiscalYear:
      return appendNumber(out, JapaneseCalendar::fiscalYear(date));
    case Token::monthAbbreviation:
      out += englishMonthTable[monthIndex(date.month)].substr(0, 3);
      return;
    case Token::dayOfYear:
      return appendNumber(out, date.dayOfYear());
    case Token::weekdayShort:
      out += weekdayTable[weekdayIndex(date.weekday)];
      return;
    case Token::englishWeekdayAbbreviation:
      out += englishWeekdayTable[weekdayIndex(date.weekday)].substr(0, 3);
      return;
    case Token::yearTwoDigits:
      return appendNumber(out, modulo(date.year, 100), 2);
    case Token::monthPadded:
      return appendNumber(out, date.month, 2);
    case Token::dayPadded:
      return appendNumber(out, date.day, 2);
    case Token::hourPadded:
      return appendNumber(out, date.hour, 2);
    case Token::minutePadded:
      return appendNumber(out, date.minute, 2);
    case Token::secondPadded:
      return appendNumber(out, date.second, 2);
    case Token::hour12Padded:
      return appendNumber(out, hour12(date.hour), 2);
    case Token::amPM:
      out += date.hour < 12 ? "AM" : "PM";
      return;
    case Token::eraName:
      out += Era::of(date).name;
      return;
    case Token::isoWeekPadded:
      return appendNumber(out, date.isoWeek(), 2);
    case Token::utcOffset: {
      const std::int64_t offset = date.utcOffsetSeconds;
      // The sign comes from the whole offset because the hours alone can lose it: -1800 seconds
      // splits into 0 hours and -30 minutes and has to read "-00:30". Seconds beyond a full minute
      // are dropped.
      out += offset >= 0 ? '+' : '-';
      // The magnitude is split before it is taken, so INT64_MIN has one too.
      const std::int64_t hours = offset / 3600;
      const std::int64_t minutes = (offset % 3600) / 60;
      appendNumber(out, hours < 0 ? -hours : hours, 2);
      out += ':';
      appendNumber(out, minutes < 0 ? -minutes : minutes, 2);
      return;
    }
    case Token::eraYearWithGannen: {
      const Era::Year era = Era::of(date);
      // Before the oldest era the name is empty and the year is Gregorian, so a year 1 there stays
      // a number; only the first year of a named era is written 元.
      if (era.year == 1 && !era.name.empty()) {
        out += "元";
      } else {
        appendNumber(out, era.year);
      }
      return;
    }
    case Token::fiscalYearTwoDigits:
      return appendNumber(out, modulo(JapaneseCalendar::fiscalYear(date), 100), 2);
    case Token::traditionalMonth:
      out += JapaneseCalendar::monthName(date.month);
      return;
    case Token::sexagenaryYear:
      out += JapaneseCalendar::sexagenaryYear(date.year);
      return;
    case Token::month:
      return appendNumber(out, date.month);
    case Token::day:
      return appendNumber(out, date.day);
    case Token::hour:
      return appendNumber(out, date.hour);
    case Token::minute:
      return appendNumber(out, date.minute);
    case Token::second:
      return appendNumber(out, date.second);
    case Token::hour12:
      return appendNumber(out, hour12(date.hour));
    case Token::gozenGogo:
      out += date.hour < 12 ? "午前" : "午後";
      return;
    case Token::eraYear:
      return appendNumber(out, Era::of(date).year);
    case Token::isoWeek:
      return appendNumber(out, date.isoWeek());
    case Token::quarter:
      return appendNumber(out, date.quarter());
  }
}

// Holds the first letter of every row of tokenTable and spares other characters the search. A
// token with a new first letter has to be listed here too, or format copies it as plain text.
bool mayStartToken(char c) {
  switch (c) {
    case 'Y':
    case 'M':
    case 'D':
    case 'd':
    case 'E':
    case 'F':
    case 'h':
    case 'm':
    case 's':
    case 'K':
    case 'A':
    case 'G':
    case 'W':
    case 'Z':
    case 'N':
    case 'J':
    case 'Q':
      return true;
    default:
      return false;
  }
}

// The end of the character that begins at `start`. An ASCII byte followed by another is a
// character of its own (CR LF aside); otherwise the text layer decides, so that a letter or a
// quote carrying a combining mark ("M" + U+0301 is "Ḿ") is one character and no token.
std::size_t characterEnd(std::string_view pattern, std::size_t start) {
  const std::size_t next = start + 1;
  const auto isASCII = [&](std::size_t at) {
    return static_cast<unsigned char>(pattern[at]) < 0x80;
  };
  if (isASCII(start) && (next == pattern.size() ||
                         (isASCII(next) && !(pattern[start] == '\r' && pattern[next] == '\n')))) {
    return next;
  }
  return start + text::firstCharacter(pattern.substr(start))->size();
}

// The first quote at or after `from` that is a character of its own.
std::size_t closingQuote(std::string_view pattern, std::size_t from) {
  for (std::size_t at = pattern.find('\'', from); at != std::string_view::npos;
       at = pattern.find('\'', at + 1)) {
    if (characterEnd(pattern, at) == at + 1) return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::string format(std::string_view pattern, const CalendarDate& date) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    const std::size_t end = characterEnd(pattern, i);
    if (c == '\'' && end == i + 1) {
      const std::size_t close = closingQuote(pattern, i + 1);
      if (close == std::string_view::npos) {
        out.append(pattern.substr(i + 1));
        break;
      }
      // Two quotes in a row enclose nothing and so write nothing; they don't stand for a quote
      // character.
      out.append(pattern.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    if (mayStartToken(c)) {
      const std::string_view rest = pattern.substr(i);
      bool matched = false;
      for (std::size_t t = 0; t < tokenTable.size(); ++t) {
        const std::size_t last = i + tokenTable[t].size() - 1;
        // The prefix test comes first, as `last` may lie beyond the pattern. The token's last
        // letter must also be a whole character: in "MM" followed by U+0301 the row "MM" is
        // refused, "M" matches the first letter, and the accented second one is copied.
        if (rest.starts_with(tokenTable[t]) && characterEnd(pattern, last) == last + 1) {
          appendValue(out, static_cast<Token>(t), date);
          i += tokenTable[t].size();
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    // Copying the whole character keeps multi-byte text and combining marks together, and the next
    // round starts on a character boundary.
    out.append(pattern.substr(i, end - i));
    i = end;
  }
  return out;
}

Era::Year Era::of(const CalendarDate& date) {
  for (const Era& era : eraTable) {
    const CivilDay& s = era.start;
    // Compares year, then month, then day. 2019-04-30 fails the 2019-05-01 row on the month and
    // matches the next one, giving 平成 with 2019 - 1989 + 1 = 31.
    const bool begun = date.year != s.year     ? date.year > s.year
                       : date.month != s.month ? date.month > s.month
                                               : date.day >= s.day;
    if (begun) return {std::string(era.name), date.year - s.year + 1};
  }
  return {"", date.year};
}

std::ostream& operator<<(std::ostream& out, const Era::Year& year) {
  return out << "Era::Year(" << year.name << ", " << year.year << ")";
}

std::span<const Era> Era::eras() { return eraTable; }
std::span<const std::string_view> tokens() { return tokenTable; }
std::span<const std::string_view> englishMonths() { return englishMonthTable; }
std::span<const std::string_view> weekdays() { return weekdayTable; }
std::span<const std::string_view> englishWeekdays() { return englishWeekdayTable; }

}  // namespace yorune::DateTimeFormat
