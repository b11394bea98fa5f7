#pragma once

#include <string_view>

namespace yorune {

/// True for a UUID text: 36 characters, hexadecimal digits of either case in groups of
/// 8-4-4-4-12 separated by "-".
bool isUUIDText(std::string_view text);

}  // namespace yorune
