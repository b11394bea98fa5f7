#pragma once

#include <string>
#include <string_view>

namespace yorune {

/// True for a UUID text: 36 characters, hexadecimal digits of either case in groups of
/// 8-4-4-4-12 separated by "-".
bool isUUIDText(std::string_view text);

/// A fresh random (version 4) UUID text in upper case, drawn from `std::random_device`. The
/// library's only randomness: it names a stored item that was read without an identifier.
std::string randomUUIDText();

}  // namespace yorune
