/*
 * Turns doubles into text through `std::to_chars`, which ignores the locale. `swiftDescription`
 * takes the shortest scientific form apart into sign, digits and exponent and lays them out anew,
 * while `fixedDescription` asks for a set number of decimals and falls back to the former when its
 * buffer is too small.
 */
#include "YoruneDomain/Support/NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace yorune {

std::string swiftDescription(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  // The shortest round-trip digits and their decimal exponent, from the scientific form.
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::scientific);
  (void)error;
  const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  // `std::atoi` accepts the sign and leading zero of an exponent such as +03.
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  const bool negative = mantissa.front() == '-';
  if (negative) mantissa.remove_prefix(1);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits.push_back(c);
  }

  std::string result = negative ? "-" : "";
  const double magnitude = std::fabs(value);
  if (magnitude < 1e-4 || magnitude >= 1e16) {
    result += digits.substr(0, 1);
    if (digits.size() > 1) {
      result += '.';
      result += digits.substr(1);
    }
    result += exponent < 0 ? "e-" : "e+";
    const int shown = std::abs(exponent);
    if (shown < 10) result += '0';
    result += std::to_string(shown);
    return result;
  }
  if (exponent < 0) {
    result += "0.";
    // 0.0025 has the digits 25 and the exponent -3, so two zeros come first.
    result.append(static_cast<std::size_t>(-exponent - 1), '0');
    result += digits;
    return result;
  }
  // 1250 has the digits 125 and the exponent 3: four integer digits, one padded zero, giving
  // 1250.0. With the exponent 1 the same digits give 12.5.
  const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= integerDigits) {
    result += digits;
    result.append(integerDigits - digits.size(), '0');
    result += ".0";
  } else {
    result += digits.substr(0, integerDigits);
    result += '.';
    result += digits.substr(integerDigits);
  }
  return result;
}

std::string fixedDescription(double value, int precision) {
  // The largest double has 309 integer digits, which with sign and point leaves room for 89
  // decimals.
  std::array<char, 400> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, precision);
  if (error != std::errc()) return swiftDescription(value);
  return std::string(buffer.data(), end);
}

}  // namespace yorune
