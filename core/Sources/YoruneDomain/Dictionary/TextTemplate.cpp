/*
 * Scans template text for placeholders such as "{date+1M:YYYY|upper}" and replaces them with
 * values. `visitTokens` is the one scanner behind `tokens`, `expand`, `problems`, `names` and
 * `containsPlaceholder`, so they agree on what a placeholder is. `value` resolves a body: `parts`
 * splits it, the filter names are checked, `dateValue` or `baseValue` produces the text and the
 * filters run over it. The clock, the random source and the UUID source come from the caller's
 * `Values`. A result of none means the placeholder cannot be resolved: `expand` then writes it
 * back with its braces and `problems` reports it.
 */
#include "YoruneDomain/Dictionary/TextTemplate.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "YoruneDomain/Dictionary/TextFilter.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Symbols/DateTimeFormat.h"
#include "YoruneDomain/Symbols/JapaneseCalendar.h"

namespace yorune::TextTemplate {
namespace {

using Unit = CalendarDate::Unit;

// Names that `value` sends to `dateValue`, and the only ones that may carry steps. A name added
// here also needs a branch there, or it resolves to nothing.
constexpr std::array<std::string_view, 10> dateNameTable{
    "datetime", "date", "time", "utc", "unixtime", "holiday", "season", "greeting", "days", "age"};
// The date names whose argument is a format pattern; for the other date names an argument has
// another use or none.
constexpr std::array<std::string_view, 4> formattedDateNameTable{"datetime", "date", "time", "utc"};
// Letters are compared with case: "m" shifts by minutes and "M" by months.
constexpr std::array<DateStep::UnitLetter, 7> unitTable{{{"m", Unit::minute},
                                                         {"h", Unit::hour},
                                                         {"d", Unit::day},
                                                         {"w", Unit::week},
                                                         {"M", Unit::month},
                                                         {"y", Unit::year},
                                                         {"b", Unit::businessDay}}};
constexpr std::array<DateStep::WeekdayName, 7> weekdayTable{
    {{"mon", 1}, {"tue", 2}, {"wed", 3}, {"thu", 4}, {"fri", 5}, {"sat", 6}, {"sun", 7}}};
// Must stay ASCII, as must the hexadecimal table: `randomText` picks single bytes from them.
constexpr std::string_view alphanumericTable =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view hexDigitTable = "0123456789abcdef";

template <std::size_t N>
bool member(const std::array<std::string_view, N>& table, std::string_view name) {
  return std::find(table.begin(), table.end(), name) != table.end();
}

// An integer as the language reads one: an optional sign (where allowed), then ASCII digits
// only, fitting 64 bits.
std::optional<std::int64_t> integer(std::string_view text, bool allowsMinus) {
  bool negative = false;
  // A plus sign is accepted even where minus is not, so "+5" reads as 5 for each caller.
  if (!text.empty() && (text.front() == '+' || (allowsMinus && text.front() == '-'))) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Empty text and a lone sign are no number.
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Accumulated negatively so that INT64_MIN reads too.
    if (__builtin_mul_overflow(value, 10, &value) ||
        __builtin_sub_overflow(value, c - '0', &value)) {
      return std::nullopt;
    }
  }
  if (negative) return value;
  // The digits 9223372036854775808 without a minus arrive here as INT64_MIN, whose negation does
  // not fit 64 bits.
  if (value == INT64_MIN) return std::nullopt;
  return -value;
}

bool isASCIIAlphanumeric(std::string_view c) {
  // A character may take several bytes; such a one is not an ASCII letter or digit.
  if (c.size() != 1) return false;
  const char x = c[0];
  return (x >= 'a' && x <= 'z') || (x >= 'A' && x <= 'Z') || (x >= '0' && x <= '9');
}

bool isASCIIDigit(std::string_view c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

// Pieces of `text` split at characters equal to `separator`, keeping empty pieces.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  // The result has at least one piece, even for empty text, which `parts` and the "pick" branch
  // rely on when they take a piece without checking. "a||b" gives "a", "" and "b".
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  std::size_t offset = 0;
  for (const std::string_view c : text::Characters(text)) {
    if (c == separator) {
      pieces.push_back(text.substr(start, offset - start));
      start = offset + c.size();
    }
    offset += c.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// `values.random` must be set and `count` at least 1, since `std::clamp` needs ordered bounds. The
// clamp keeps the index inside the table even if the supplied source returns a number outside the
// requested range.
std::int64_t randomIndex(const Values& values, std::size_t count) {
  const auto last = static_cast<std::int64_t>(count) - 1;
  return std::clamp<std::int64_t>(values.random(ClosedRange<std::int64_t>{0, last}), 0, last);
}

// Reads "low-high" and draws a number between the two, both included. A leading "-" is a separator
// and not a sign: "-5-10" skips it, takes "5", then takes "10" as the rest.
std::optional<std::string> randomValue(std::optional<std::string_view> argument,
                                       const Values& values) {
  const std::string_view text = argument.value_or("1-100");
  // At most two non-empty pieces: leading separators only separate empty pieces, and after the
  // first piece the rest of the text is the second.
  std::vector<std::string_view> pieces;
  std::size_t offset = 0;
  std::size_t start = std::string_view::npos;
  for (const std::string_view c : text::Characters(text)) {
    if (start == std::string_view::npos) {
      if (c != "-") start = offset;
    } else if (c == "-") {
      pieces.push_back(text.substr(start, offset - start));
      // The separator is the one-byte "-", hence the step of 1. The rest is not split further, so
      // "1-5-9" leaves "5-9", which is no integer, and the placeholder gets no value.
      const std::string_view rest = text.substr(offset + 1);
      if (!rest.empty()) pieces.push_back(rest);
      // Marks the first piece as already stored, so that the line after the loop does not add it
      // again.
      start = std::string_view::npos;
      break;
    }
    offset += c.size();
  }
  if (start != std::string_view::npos) pieces.push_back(text.substr(start));
  std::vector<std::int64_t> bounds;
  for (const std::string_view piece : pieces) {
    if (const auto bound = integer(piece, true)) bounds.push_back(*bound);
  }
  // A piece that is no integer was left out above, so this one test covers both a missing bound
  // and a malformed one.
  if (bounds.size() != 2) return std::nullopt;
  const std::int64_t low = bounds[0];
  const std::int64_t high = bounds[1];
  if (high < low) return std::nullopt;
  // The limit applies to the difference, so a permitted range may hold one number more than the
  // limit. The checked subtraction keeps extreme bounds from overflowing.
  std::int64_t span = 0;
  if (__builtin_sub_overflow(high, low, &span) ||
      span > DefaultSettings::maximumTemplateRandomRange) {
    return std::nullopt;
  }
  return std::to_string(values.random(ClosedRange<std::int64_t>{low, high}));
}

std::optional<std::string> randomText(std::optional<std::string_view> argument,
                                      std::string_view alphabet, const Values& values) {
  std::int64_t length = DefaultSettings::templateRandomTextLength;
  // The default length applies only without an argument; one that is malformed, below 1 or above
  // the maximum gives no value and is not adjusted.
  if (argument) {
    const auto parsed = integer(*argument, true);
    if (!parsed || *parsed < 1 || *parsed > DefaultSettings::maximumTemplateRandomTextLength) {
      return std::nullopt;
    }
    length = *parsed;
  }
  std::string out;
  for (std::int64_t i = 0; i < length; ++i) {
    out += alphabet[static_cast<std::size_t>(randomIndex(values, alphabet.size()))];
  }
  return out;
}

// Restores a placeholder as it was written. This is exact because a body never contains a brace.
std::string braced(std::string_view body) {
  std::string out = "{";
  out += body;
  out += '}';
  return out;
}

// Calls `visit` with each token in order. One pass over the characters: a "{" takes the text up
// to the first brace after it, which then closes the placeholder or starts what follows, so no
// character is read twice and nothing is kept per character.
template <class Visit>
void visitTokens(std::string_view source, Visit&& visit) {
  const text::Characters characters(source);
  const auto end = characters.end();
  std::string buffer;
  // Emits the collected literal text, if any. It runs before each placeholder or unclosed token
  // and once at the end, which keeps tokens in source order and avoids empty literals.
  const auto closeBuffer = [&] {
    if (buffer.empty()) return;
    visit(Token::literal(std::move(buffer)));
    buffer.clear();
  };
  auto it = characters.begin();
  while (it != end) {
    const std::string_view c = *it;
    auto next = it;
    ++next;
    // A doubled brace is tested before an opening one and adds a single brace to the literal, so
    // "{{a}}" yields the literal "{a}". A lone "}" falls through to the last branch and is literal
    // too.
    if ((c == "{" || c == "}") && next != end && *next == c) {
      buffer += c;
      it = ++next;
    } else if (c == "{") {
      closeBuffer();
      auto brace = next;
      while (brace != end && *brace != "{" && *brace != "}") ++brace;
      const std::string_view body = source.substr(next.offset(), brace.offset() - next.offset());
      if (brace != end && *brace == "}") {
        visit(Token::placeholder(std::string(body)));
        it = ++brace;
      } else {
        // The text stopped at another "{" or at the end. In "{a{b}" this emits "{a" as unclosed,
        // and scanning resumes at the second brace, which opens the placeholder "b".
        visit(Token::unclosed("{" + std::string(body)));
        it = brace;
      }
    } else {
      buffer += c;
      it = next;
    }
  }
  closeBuffer();
}

}  // namespace

std::vector<Token> tokens(std::string_view source) {
  std::vector<Token> result;
  visitTokens(source, [&](Token&& token) { result.push_back(std::move(token)); });
  return result;
}

// Splits a body from the outside in: filters at "|", then the argument at the first ":", then the
// steps. "date+1M@end:YYYY|upper" gives name "date", steps "+1M@end", argument "YYYY" and filter
// "upper". The pieces are cut from `body` without copying its text, so `body` should outlive the
// use of the result.
Parts parts(std::string_view body) {
  Parts result;
  const std::vector<std::string_view> pieces = split(body, "|");
  const std::string_view head = pieces.front();
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    // Empty filter names are skipped, so "text||upper" has one filter.
    if (!pieces[i].empty()) result.filters.push_back(pieces[i]);
  }
  std::string_view nameAndSteps = head;
  std::size_t offset = 0;
  for (const std::string_view c : text::Characters(head)) {
    // Only the first colon separates, so a pattern such as "hh:mm" stays whole.
    if (c == ":") {
      nameAndSteps = head.substr(0, offset);
      result.argument = head.substr(offset + 1);
      break;
    }
    offset += c.size();
  }
  result.name = nameAndSteps;
  // Steps are looked for only ahead of the colon; otherwise the "-" in "random:1-100" would be
  // taken for one.
  offset = 0;
  for (const std::string_view c : text::Characters(nameAndSteps)) {
    if (c == "+" || c == "-" || c == "@") {
      result.name = nameAndSteps.substr(0, offset);
      result.steps = nameAndSteps.substr(offset);
      break;
    }
    offset += c.size();
  }
  return result;
}

// Accepts "end", a weekday's short name, or a day number from 1 to 31; anything else is none,
// including the empty name that a bare "@" produces.
std::optional<CalendarDate::Anchor> DateStep::anchor(std::string_view name) {
  if (name == "end") return CalendarDate::Anchor::endOfMonth();
  for (const WeekdayName& weekday : weekdayTable) {
    if (weekday.name == name) return CalendarDate::Anchor::weekday(weekday.number);
  }
  const auto day = integer(name, false);
  if (day && *day >= 1 && *day <= 31) return CalendarDate::Anchor::dayOfMonth(*day);
  return std::nullopt;
}

// Reads a run of "@" anchors and signed shifts, such as "+1M@end" or "-3d", in the order written.
// Empty text is valid and gives no steps, while one malformed step rejects the whole text.
std::optional<std::vector<DateStep>> DateStep::parse(std::string_view text) {
  const std::vector<std::string_view> c = text::characters(text);
  std::vector<DateStep> steps;
  std::size_t i = 0;
  while (i < c.size()) {
    if (c[i] == "@") {
      std::string name;
      ++i;
      while (i < c.size() && isASCIIAlphanumeric(c[i])) name += c[i++];
      const auto anchor = DateStep::anchor(name);
      if (!anchor) return std::nullopt;
      steps.push_back(DateStep::anchor(*anchor));
    } else if (c[i] == "+" || c[i] == "-") {
      const bool negative = c[i] == "-";
      std::string digits;
      ++i;
      while (i < c.size() && isASCIIDigit(c[i])) digits += c[i++];
      // The sign was taken off above, so only digits arrive here; a step without digits, as in
      // "+d", is rejected.
      const auto count = integer(digits, false);
      // The test that a character remains must come before the unit search, which reads `c[i]`.
      // "+3" without a unit ends here.
      if (!count || *count > DefaultSettings::maximumTemplateShift || i >= c.size()) {
        return std::nullopt;
      }
      const auto unit = std::find_if(unitTable.begin(), unitTable.end(),
                                     [&](const UnitLetter& row) { return row.letter == c[i]; });
      if (unit == unitTable.end()) return std::nullopt;
      ++i;
      steps.push_back(DateStep::shift(negative ? -*count : *count, unit->unit));
    } else {
      return std::nullopt;
    }
  }
  return steps;
}

// Reads "month-day" or "year-month-day" with "-" or "/" between the numbers. Without a year it
// picks the next such day on or after `from`, unless `requiresYear` forbids that form.
std::optional<CalendarDate> day(std::string_view text, const CalendarDate& from,
                                bool requiresYear) {
  std::vector<std::int64_t> numbers;
  std::size_t start = 0;
  std::size_t offset = 0;
  auto take = [&](std::size_t end) {
    // An empty piece is skipped and is no error, so a leading or doubled separator does no harm:
    // "/5/1" reads as 5 and 1.
    if (end == start) return true;
    const auto number = integer(text.substr(start, end - start), false);
    if (!number) return false;
    numbers.push_back(*number);
    return true;
  };
  for (const std::string_view c : text::Characters(text)) {
    if (c == "-" || c == "/") {
      if (!take(offset)) return std::nullopt;
      start = offset + c.size();
    }
    offset += c.size();
  }
  // The last number has no separator after it and is taken here.
  if (!take(text.size())) return std::nullopt;
  if (numbers.size() != 3 && (numbers.size() != 2 || requiresYear)) return std::nullopt;
  // Month and day are counted from the end, so both forms share these checks.
  const std::int64_t month = numbers[numbers.size() - 2];
  const std::int64_t dayOfMonth = numbers.back();
  if (month < 1 || month > 12 || dayOfMonth < 1) return std::nullopt;
  // The result keeps the time of day and the UTC offset of `from`.
  auto at = [&](std::int64_t year) {
    return CalendarDate{year,      month,       dayOfMonth,  1,
                        from.hour, from.minute, from.second, from.utcOffsetSeconds}
        .shifted(0, Unit::day);
  };
  if (numbers.size() == 3) {
    const std::int64_t year = numbers.front();
    if (!DefaultSettings::templateYearRange.contains(year) ||
        dayOfMonth > CalendarDate::daysInMonth(year, month)) {
      return std::nullopt;
    }
    return at(year);
  }
  const std::int64_t today = CalendarDate::days(from.year, from.month, from.day);
  const auto years = DefaultSettings::templateYearRange;
  // Eight years ahead are enough for 29 February, the rarest day: 2100 is no leap year, so from 1
  // March 2096 the next one is in 2104. A day that no year has, such as 30 February, fails every
  // round and gives none.
  for (std::int64_t k = 0; k <= 8; ++k) {
    // Compared before adding, so no year overflows.
    if (from.year < years.lowerBound - k || from.year > years.upperBound - k) continue;
    const std::int64_t year = from.year + k;
    if (dayOfMonth > CalendarDate::daysInMonth(year, month)) continue;
    // Today itself counts. From 10 June 2024, "5-1" is past in 2024 and resolves to 1 May 2025,
    // while "6-10" stays in 2024.
    if (CalendarDate::days(year, month, dayOfMonth) >= today) return at(year);
  }
  return std::nullopt;
}

std::optional<std::string> dateValue(std::string_view name, std::string_view steps,
                                     std::optional<std::string_view> argument,
                                     const Values& values) {
  // Without a clock no date name has a value.
  if (!values.now) return std::nullopt;
  const auto parsed = DateStep::parse(steps);
  if (!parsed) return std::nullopt;
  // Dates the calendar cannot hold in 64 bits leave the placeholder without a value.
  try {
    CalendarDate date = *values.now;
    // Steps apply in written order, and the order matters: from 15 May, "@end+1d" reaches 1 June,
    // while "+1d@end" reaches 31 May.
    for (const DateStep& step : *parsed) {
      date = step.kind == DateStep::Kind::anchor ? date.anchored(step.anchorValue)
                                                 : date.shifted(step.count, step.unit);
    }
    if (name == "date") return DateTimeFormat::format(argument.value_or("YYYY/MM/DD"), date);
    if (name == "time") return DateTimeFormat::format(argument.value_or("hh:mm"), date);
    if (name == "datetime") {
      return DateTimeFormat::format(argument.value_or("YYYY/MM/DD hh:mm:ss"), date);
    }
    if (name == "utc") {
      // The conversion to UTC comes after the steps, so these still work on the date as the
      // caller's clock gave it.
      return DateTimeFormat::format(argument.value_or("YYYY-MM-DD'T'hh:mm:ss'Z'"), date.inUTC());
    }
    if (name == "unixtime") return std::to_string(date.unixTime());
    if (name == "holiday") {
      if (const auto holiday = JapaneseCalendar::holiday(date)) return std::string(*holiday);
      // The argument is the fallback text for a day that is no holiday; without one the
      // placeholder has no value.
      if (argument) return std::string(*argument);
      return std::nullopt;
    }
    if (name == "season") return std::string(JapaneseCalendar::seasonalGreeting(date.month));
    if (name == "greeting") return std::string(JapaneseCalendar::greeting(date.hour));
    if (name == "days") {
      if (!argument) return std::nullopt;
      // Counted from the date after its steps, which also decides the year when the argument names
      // none.
      const auto target = day(*argument, date, false);
      if (!target) return std::nullopt;
      return std::to_string(date.days(*target));
    }
    if (name == "age") {
      if (!argument) return std::nullopt;
      const auto birth = day(*argument, date, true);
      // A birth date after the date in question gives no age.
      if (!birth || date.days(*birth) > 0) return std::nullopt;
      std::int64_t age = date.year - birth->year;
      // One year less while this year's birthday is still ahead: born 5 October 2000, on 4 October
      // 2024 the difference of 24 becomes 23.
      if (std::pair(date.month, date.day) < std::pair(birth->month, birth->day)) --age;
      return std::to_string(age);
    }
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> baseValue(std::string_view name,
                                     std::optional<std::string_view> argument,
                                     const Values& values) {
  if (name == "uuid") {
    // The sources are optional; a name that needs a missing one has no value, and calling it
    // unchecked would fail.
    if (!values.uuid) return std::nullopt;
    return values.uuid();
  }
  if (name == "random") {
    if (!values.random) return std::nullopt;
    return randomValue(argument, values);
  }
  if (name == "alnum" || name == "hex") {
    if (!values.random) return std::nullopt;
    return randomText(argument, name == "hex" ? hexDigitTable : alphanumericTable, values);
  }
  if (name == "pick") {
    if (!values.random || !argument) return std::nullopt;
    // Empty choices are kept and can be drawn: "a,,b" has three, and an argument without a comma
    // is its own single choice.
    const std::vector<std::string_view> choices = split(*argument, ",");
    return std::string(choices[static_cast<std::size_t>(randomIndex(values, choices.size()))]);
  }
  if (name == "text") return values.text;
  if (name == "reading") return values.reading;
  return std::nullopt;
}

std::optional<std::string> value(std::string_view body, const Values& values) {
  const Parts p = parts(body);
  std::vector<TextFilter> filters;
  filters.reserve(p.filters.size());
  // Filter names are checked before anything is evaluated, so an unknown one rejects the
  // placeholder without drawing a random number or a UUID.
  for (const std::string_view name : p.filters) {
    const auto filter = parse<TextFilter>(name);
    if (!filter) return std::nullopt;
    filters.push_back(*filter);
  }
  std::optional<std::string> result;
  // Steps on a name outside the date table match neither branch, so "uuid+1d" has no value.
  if (member(dateNameTable, p.name)) {
    result = dateValue(p.name, p.steps, p.argument, values);
  } else if (p.steps.empty()) {
    result = baseValue(p.name, p.argument, values);
  }
  if (!result) return std::nullopt;
  // Filters run left to right, each on the result of the one before: "snake" then "upper" turns
  // "myName" into "MY_NAME".
  for (const TextFilter filter : filters) *result = yorune::apply(filter, *result);
  return result;
}

std::string expand(std::string_view source, const Values& values) {
  const auto limit = static_cast<std::int64_t>(DefaultSettings::maximumTemplateOutputLength);
  std::string result;
  // Kept up to date as pieces are appended, so the output is counted once, not once a token.
  std::int64_t count = 0;
  bool full = false;
  visitTokens(source, [&](Token&& token) {
    // The scanner cannot be stopped from here, so the remaining tokens are passed over.
    if (full) return;
    if (token.kind != Token::Kind::placeholder) {
      text::appendCounted(result, count, token.text);
    } else if (auto resolved = value(token.text, values)) {
      // The value is appended as it is and not scanned again, so braces inside it do not start new
      // placeholders.
      text::appendCounted(result, count, *resolved);
    } else {
      text::appendCounted(result, count, braced(token.text));
    }
    // Placeholders after the cut are not evaluated.
    full = count > limit;
  });
  // The last piece may have run past the limit. The cut is made at the byte offset of the limit's
  // character, so no character is split.
  if (full) result.resize(text::byteOffset(result, limit));
  return result;
}

// Evaluates each placeholder just as `expand` does, so the random and UUID sources in `values` are
// called here too. Entries keep source order, and a repeated problem is listed again.
std::vector<std::string> problems(std::string_view source, const Values& values) {
  std::vector<std::string> result;
  visitTokens(source, [&](Token&& token) {
    if (token.kind == Token::Kind::placeholder) {
      if (!value(token.text, values)) result.push_back(braced(token.text));
    } else if (token.kind == Token::Kind::unclosed) {
      result.push_back(std::move(token.text));
    }
  });
  return result;
}

// Takes the names without evaluating them, so unknown ones are included. "{date}{date:YYYY}"
// yields "date" once.
std::set<std::string, text::CanonicalLess> names(std::string_view source) {
  std::set<std::string, text::CanonicalLess> result;
  visitTokens(source, [&](Token&& token) {
    if (token.kind == Token::Kind::placeholder) result.emplace(parts(token.text).name);
  });
  return result;
}

// Looks only at form: any closed pair of braces counts, whether or not its name is known, while an
// unclosed one does not.
bool containsPlaceholder(std::string_view source) {
  bool found = false;
  visitTokens(source,
              [&](Token&& token) { found = found || token.kind == Token::Kind::placeholder; });
  return found;
}

// Prints the length in place of the token's text.
std::ostream& operator<<(std::ostream& out, const Token& token) {
  return out << "Token(" << name(token.kind) << ", length: " << text::characterCount(token.text)
             << ")";
}

std::ostream& operator<<(std::ostream& out, const DateStep& step) {
  if (step.kind == DateStep::Kind::anchor)
    return out << "DateStep(anchor: " << step.anchorValue << ")";
  return out << "DateStep(shift: " << step.count << " " << step.unit << ")";
}

// These views point at constant tables that last as long as the program, so callers may keep them.
std::span<const DateStep::UnitLetter> DateStep::units() { return unitTable; }
std::span<const DateStep::WeekdayName> DateStep::weekdays() { return weekdayTable; }
std::span<const std::string_view> dateNames() { return dateNameTable; }
std::span<const std::string_view> formattedDateNames() { return formattedDateNameTable; }
std::string_view alphanumerics() { return alphanumericTable; }
std::string_view hexDigits() { return hexDigitTable; }

}  // namespace yorune::TextTemplate
