#pragma once

#include <string>

namespace yorune {

/// A double as Swift prints it: the shortest digits that read back, with ".0" on whole numbers
/// ("5.0", "0.25"), exponent form below 1e-4 and from 1e16 ("1e-05", "1e+16"), "nan", "inf".
std::string swiftDescription(double value);

/// Fixed notation with `precision` digits after the point, locale-free ("%.10f").
std::string fixedDescription(double value, int precision);

}  // namespace yorune
