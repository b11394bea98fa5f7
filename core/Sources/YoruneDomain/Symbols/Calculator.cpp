/*
 * Turns a typed sum into an ASCII expression and its result text. A reading is first rewritten by
 * normalize, then checked for length, a closing "=" and an operator, and the rest goes to a
 * recursive-descent parser whose levels call one another from loosest to tightest binding: sums,
 * products, powers, signs and parentheses, numbers. A failure at any level comes back as none
 * through all its callers. The levels share one position and one nesting depth, so a Parser serves
 * a single pass over its text.
 */
#include "YoruneDomain/Symbols/Calculator.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <vector>

#include "YoruneDomain/Support/NumberFormat.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune::Calculator {
namespace {

// Bounds the recursion, since a parenthesis is the one construct that leads the parser back into
// parseExpression.
constexpr int maximumDepth = 16;
// Exclusive limit for results. Whole doubles below it are exact and fit a long long, which format
// relies on.
constexpr double maximumMagnitude = 1e15;

bool isDigit(std::string_view c) {
  if (c.size() == 1) return c[0] >= '0' && c[0] <= '9';
  // "０" to "９" are U+FF10 to U+FF19: EF BC 90 to EF BC 99.
  return c.size() == 3 && c[0] == '\xEF' && c[1] == '\xBC' && c[2] >= '\x90' && c[2] <= '\x99';
}

// With opensOperand this decides whether an ambiguous mark stands between two operands, as "ー"
// does in "3ー2" or "）ー（".
bool closesOperand(std::string_view c) { return isDigit(c) || c == ")" || c == "）"; }
bool opensOperand(std::string_view c) { return isDigit(c) || c == "(" || c == "（"; }

// Rewrites character by character. A mark that can't be read as an operator is copied unchanged,
// and the parser then refuses the whole text.
std::string normalize(std::string_view reading) {
  const std::vector<std::string_view> characters = text::characters(reading);
  std::string out;
  out.reserve(reading.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::string_view c = characters[i];
    // Neighbours are the reading's own, spaces included.
    const bool between = i > 0 && i + 1 < characters.size() && closesOperand(characters[i - 1]) &&
                         opensOperand(characters[i + 1]);
    if (isDigit(c) && c.size() == 3) {
      // "５" ends in byte 95, and 0x95 - 0x90 gives 5. The cast matters because char may be signed,
      // which would make that byte negative.
      out += static_cast<char>('0' + (static_cast<unsigned char>(c[2]) - 0x90));
    } else if (c == "＋") {
      out += '+';
    } else if (c == "－" || c == "−") {
      out += '-';
    } else if (c == "ー") {
      const bool afterParenthesis =
          i > 0 && (characters[i - 1] == "(" || characters[i - 1] == "（");
      // The long vowel mark counts as a minus between operands, at the very start or after an
      // opening parenthesis: "ー5+8=" becomes "-5+8=". In "3+ー2=" none of these holds, so it stays
      // and the expression fails.
      out += between || i == 0 || afterParenthesis ? std::string_view("-") : c;
    } else if (c == "＊" || c == "×") {
      out += '*';
    } else if (c == "／" || c == "÷") {
      out += '/';
    } else if (c == "・") {
      out += between ? std::string_view("/") : c;
    } else if (c == "＾") {
      out += '^';
    } else if (c == "（") {
      out += '(';
    } else if (c == "）") {
      out += ')';
    } else if (c == "＝") {
      out += '=';
    } else if (c == "．" || c == "。") {
      out += between ? std::string_view(".") : c;
    } else if (c == "，") {
      out += between ? std::string_view(",") : c;
    } else if (c == " " || c == "　") {
      // Dropping spaces joins digits, so "1 2+3=" reads as "12+3=". The neighbour test still saw
      // them, so "3 ー 2=" keeps its mark and fails.
      continue;
    } else {
      out += c;
    }
  }
  return out;
}

std::string format(double value) {
  if (value == std::nearbyint(value) && std::fabs(value) < maximumMagnitude) {
    // Whole and in range, so the conversion is exact; -0.0 prints as "0".
    return std::to_string(static_cast<long long>(value));
  }
  // Trailing zeros go first and then a bare point, so "0.5000000000" ends as "0.5".
  std::string text = fixedDescription(value, 10);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// Moves the position on a match and leaves it alone otherwise, so callers can probe for an
// optional character.
bool Parser::consume(char c) {
  if (index_ < text_.size() && text_[index_] == c) {
    ++index_;
    return true;
  }
  return false;
}

// Folds from the left: 10-4-3 is (10-4)-3 = 3.
std::optional<double> Parser::parseExpression() {
  std::optional<double> value = parseTerm();
  if (!value) return std::nullopt;
  while (index_ < text_.size() && (text_[index_] == '+' || text_[index_] == '-')) {
    const char op = text_[index_++];
    const std::optional<double> right = parseTerm();
    if (!right) return std::nullopt;
    *value = op == '+' ? *value + *right : *value - *right;
  }
  return value;
}

// Also folds from the left, so 8/4/2 is 1.
std::optional<double> Parser::parseTerm() {
  std::optional<double> value = parsePower();
  if (!value) return std::nullopt;
  while (index_ < text_.size() && (text_[index_] == '*' || text_[index_] == '/')) {
    const char op = text_[index_++];
    const std::optional<double> right = parsePower();
    if (!right) return std::nullopt;
    // Negative zero compares equal to 0.0 and is refused too.
    if (op == '/' && *right == 0.0) return std::nullopt;
    *value = op == '*' ? *value * *right : *value / *right;
  }
  return value;
}

// Operands come from parseUnary, so a sign binds tighter than "^": -2^2 is 4, and 2^-3 is
// accepted.
std::optional<double> Parser::parsePower() {
  const std::optional<double> base = parseUnary();
  if (!base || !consume('^')) return base;
  // A chain a^b^c is collected first and folded from the right, so a long chain costs no stack.
  std::vector<double> operands{*base};
  do {
    const std::optional<double> operand = parseUnary();
    if (!operand) return std::nullopt;
    operands.push_back(*operand);
  } while (consume('^'));
  double value = operands.back();
  for (std::size_t i = operands.size() - 1; i-- > 0;) {
    // Each exponent is tested just before use, including those computed on the way: 2^3^2 folds
    // 3^2 = 9, then 2^9 = 512, while 2^3^4 stops at 81. The negated comparison also refuses NaN.
    if (!(std::fabs(value) <= 64)) return std::nullopt;
    value = std::pow(operands[i], value);
  }
  return value;
}

std::optional<double> Parser::parseUnary() {
  // Signs are counted rather than recursed into, for the same reason.
  bool negative = false;
  while (consume('-')) negative = !negative;
  std::optional<double> value;
  if (index_ < text_.size() && text_[index_] == '(') {
    // Depth counts the parentheses now open, so the seventeenth nested one fails. It is lowered
    // again after the closing one, so "(1)+(2)" never goes beyond depth 1.
    if (depth_ >= maximumDepth) return std::nullopt;
    ++index_;
    ++depth_;
    value = parseExpression();
    if (!value || !consume(')')) return std::nullopt;
    --depth_;
  } else {
    value = parseNumber();
  }
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

// Reads digits with at most one point and skips commas, so "1,234.5" is 1234.5. A second point
// ends the number, and the leftover text makes the expression fail later.
std::optional<double> Parser::parseNumber() {
  std::string digits;
  bool sawPoint = false;
  while (index_ < text_.size()) {
    const char c = text_[index_];
    if (c == '.') {
      if (sawPoint) break;
      sawPoint = true;
    } else if (c != ',' && (c < '0' || c > '9')) {
      break;
    }
    if (c != ',') digits += c;
    ++index_;
  }
  if (digits.empty() || digits == ".") return std::nullopt;
  double value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, error] = std::from_chars(digits.data(), end, value, std::chars_format::fixed);
  // An out-of-range number still moves ptr to the end, so this test lets it through to the next
  // branch.
  if (ptr != end) return std::nullopt;
  // from_chars leaves value untouched here, so it has to be set by hand.
  if (error == std::errc::result_out_of_range) {
    // Too many digits for a double reads as infinity, too small a fraction as zero.
    const std::size_t point = digits.find('.');
    const std::string_view whole = std::string_view(digits).substr(0, point);
    value = whole.find_first_not_of('0') != std::string_view::npos ? HUGE_VAL : 0.0;
  }
  return value;
}

std::optional<double> evaluateExpression(std::string_view expression) {
  Parser parser(expression);
  const std::optional<double> value = parser.parseExpression();
  // Text left after a complete expression, such as the ")" in "1+2)", is a syntax error.
  if (!value || !parser.atEnd()) return std::nullopt;
  if (std::isnan(*value) || !(std::fabs(*value) < maximumMagnitude)) return std::nullopt;
  return value;
}

// Writes sizes in bytes and leaves out the typed text itself.
std::ostream& operator<<(std::ostream& out, const Evaluation& evaluation) {
  return out << "Evaluation(expressionLength: " << evaluation.expression.size()
             << ", resultLength: " << evaluation.result.size() << ")";
}

// "１２＋３＝" becomes "12+3=", passes the checks as 5 characters, is cut to "12+3" and yields "15".
std::optional<Evaluation> evaluate(std::string_view reading) {
  const std::string e = normalize(reading);
  // Counted in characters, because marks that normalize kept take several bytes.
  const std::size_t length = text::characterCount(e);
  if (length > 64 || length < 4 || !e.ends_with('=')) return std::nullopt;
  std::string expression = e.substr(0, e.size() - 1);
  // A plain number such as "123=" gets no result.
  if (expression.find_first_of("+-*/^") == std::string::npos) return std::nullopt;
  const std::optional<double> value = evaluateExpression(expression);
  if (!value) return std::nullopt;
  return Evaluation{std::move(expression), format(*value)};
}

}  // namespace yorune::Calculator
