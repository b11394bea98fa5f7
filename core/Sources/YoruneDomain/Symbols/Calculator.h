#pragma once

// Arithmetic typed as a reading that ends in "=": "１２＋３＝" offers "12+3" and "15".

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/Borrowing.h"

namespace yorune::Calculator {

/// A typed expression in ASCII and its result text.
struct Evaluation {
  std::string expression;
  std::string result;
  bool operator==(const Evaluation&) const = default;
};

/// "Evaluation(expressionLength: 4, resultLength: 2)".
std::ostream& operator<<(std::ostream& out, const Evaluation& evaluation);

/// The expression of a reading and its result. Full-width digits and operators (and "ー", "・",
/// "．", "，" between operands) read as ASCII and spaces are dropped; the normalised text must be
/// 4 to 64 characters, end in "=" and hold an operator. None when it does not or when the
/// expression fails.
std::optional<Evaluation> evaluate(std::string_view reading);

/// The value of an ASCII expression of numbers, "+", "-", "*", "/", "^" (right-associative) and
/// parentheses (at most 16 deep). None on a syntax error, division by zero, an exponent above 64
/// in magnitude, or a value that is not a number or not below 1e15 in magnitude.
std::optional<double> evaluateExpression(std::string_view expression);

/// The parser's working state over an ASCII expression; each operation returns a value or none,
/// advancing `index`. It refers to the expression, which must outlive it: none is made of a
/// temporary.
class Parser {
 public:
  explicit Parser(std::string_view expression) : text_(expression) {}
  template <TemporaryOwner<std::string_view> Text>
  explicit Parser(Text&&) = delete;

  std::optional<double> parseExpression();
  std::optional<double> parseTerm();
  std::optional<double> parsePower();
  std::optional<double> parseUnary();
  std::optional<double> parseNumber();

  bool atEnd() const { return index_ == text_.size(); }

 private:
  bool consume(char c);

  std::string_view text_;
  std::size_t index_ = 0;
  int depth_ = 0;
};

}  // namespace yorune::Calculator
