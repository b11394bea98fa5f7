#pragma once

// The template language of conversion macros: plain text with placeholders in braces such as
// "{text}（{reading}）", "{reading|romaji}" or "{date+1M@end:YYYY/MM/DD}"; "{{" and "}}" are
// literal braces. A placeholder that cannot be resolved stays as written, so expansion never fails.

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Borrowing.h"
#include "YoruneDomain/Support/ClosedRange.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Symbols/CalendarDate.h"

namespace yorune::TextTemplate {

/// What placeholders take their values from; each is absent unless the caller gives it, and the
/// functions may be called any number of times.
struct Values {
  /// The current local date and time; every date placeholder needs it.
  std::optional<CalendarDate> now;
  /// A new UUID text, for "uuid".
  std::function<std::string()> uuid;
  /// An integer in the closed range, for "random", "alnum", "hex" and "pick".
  std::function<std::int64_t(ClosedRange<std::int64_t>)> random;
  /// The converted text and its reading.
  std::optional<std::string> text;
  std::optional<std::string> reading;
};

/// The template with every placeholder that resolves replaced by its value, cut to its first
/// 256 characters (placeholders after the cut are not evaluated).
std::string expand(std::string_view source, const Values& values);

/// The placeholders that do not resolve with `values` and the unclosed ones, as written, in
/// template order.
std::vector<std::string> problems(std::string_view source, const Values& values);

/// The names of all placeholders, known or not ("" for "{}"); unclosed ones have none.
std::set<std::string, text::CanonicalLess> names(std::string_view source);

/// True when the template has at least one closed placeholder, known or not.
bool containsPlaceholder(std::string_view source);

/// A piece of a template.
struct Token {
  enum class Kind { literal, placeholder, unclosed };
  Kind kind = Kind::literal;
  /// Literal text with braces unescaped, a placeholder's body, or an unclosed "{" and what
  /// follows it up to the next "{".
  std::string text;

  static Token literal(std::string text) { return {Kind::literal, std::move(text)}; }
  static Token placeholder(std::string body) { return {Kind::placeholder, std::move(body)}; }
  static Token unclosed(std::string text) { return {Kind::unclosed, std::move(text)}; }
  bool operator==(const Token&) const = default;
};

constexpr std::array<std::string_view, 3> caseNames(Token::Kind) {
  return {"literal", "placeholder", "unclosed"};
}

/// "Token(placeholder, length: 4)": the kind and the character count, never the text.
std::ostream& operator<<(std::ostream& out, const Token& token);

/// The tokens of a template, scanned character by character; consecutive literal text is one
/// token.
std::vector<Token> tokens(std::string_view source);

/// The slices of a placeholder body; they view the body.
struct Parts {
  std::string_view name;
  std::string_view steps;
  /// Absent when the head has no ":"; empty after a trailing ":".
  std::optional<std::string_view> argument;
  /// Non-empty filter names in written order.
  std::vector<std::string_view> filters;
};

/// The body split into name, date steps, argument and filters, which view it: a temporary gives
/// none.
Parts parts(std::string_view body);
template <TemporaryOwner<std::string_view> Body>
Parts parts(Body&&) = delete;

/// The value of a placeholder body with its filters applied; none when it does not resolve.
std::optional<std::string> value(std::string_view body, const Values& values);

/// One date step: a shift by a count of units or a move to an anchor.
struct DateStep {
  enum class Kind { shift, anchor };
  Kind kind = Kind::shift;
  std::int64_t count = 0;
  CalendarDate::Unit unit = CalendarDate::Unit::day;
  CalendarDate::Anchor anchorValue = CalendarDate::Anchor::endOfMonth();

  static DateStep shift(std::int64_t count, CalendarDate::Unit unit) {
    return {Kind::shift, count, unit, CalendarDate::Anchor::endOfMonth()};
  }
  static DateStep anchor(CalendarDate::Anchor anchor) {
    return {Kind::anchor, 0, CalendarDate::Unit::day, anchor};
  }
  bool operator==(const DateStep&) const = default;

  /// The steps of a steps text ("+1M@end"); none when any step is invalid. Empty text gives no
  /// steps. Counts are at most 36,500.
  static std::optional<std::vector<DateStep>> parse(std::string_view text);

  /// "end", "mon" ... "sun", or a day of the month 1 to 31; none for any other name.
  static std::optional<CalendarDate::Anchor> anchor(std::string_view name);

  /// A unit letter and its unit, and a weekday name and its number (Monday 1).
  struct UnitLetter {
    std::string_view letter;
    CalendarDate::Unit unit;
  };
  struct WeekdayName {
    std::string_view name;
    std::int64_t number;
  };
  static std::span<const UnitLetter> units();
  static std::span<const WeekdayName> weekdays();
};

constexpr std::array<std::string_view, 2> caseNames(DateStep::Kind) { return {"shift", "anchor"}; }

/// "DateStep(shift: -7 day)" or "DateStep(anchor: weekday(1))".
std::ostream& operator<<(std::ostream& out, const DateStep& step);

/// The value of a date name after the steps; none without `now`, for invalid steps, or for a
/// date the calendar cannot represent.
std::optional<std::string> dateValue(std::string_view name, std::string_view steps,
                                     std::optional<std::string_view> argument,
                                     const Values& values);

/// The value of any other name; none for an unknown name or a missing provider or input.
std::optional<std::string> baseValue(std::string_view name,
                                     std::optional<std::string_view> argument,
                                     const Values& values);

/// The date written in a "days" or "age" argument: year/month/day, or (unless `requiresYear`)
/// month/day meaning its next occurrence from `from`, that day included. The result has the
/// time of day and offset of `from`.
std::optional<CalendarDate> day(std::string_view text, const CalendarDate& from, bool requiresYear);

/// The constant tables, for their sizes.
std::span<const std::string_view> dateNames();
std::span<const std::string_view> formattedDateNames();
std::string_view alphanumerics();
std::string_view hexDigits();

}  // namespace yorune::TextTemplate
