#pragma once

// The letter-case cycle applied to a typed Latin word.

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// The cases of the cycle, in cycle order.
enum class LetterCase { asTyped, uppercase, lowercase, capitalized };

constexpr std::array<std::string_view, 4> caseNames(LetterCase) {
  return {"asTyped", "uppercase", "lowercase", "capitalized"};
}

/// The text in this case: unchanged, fully upper- or lowercased (full mappings, "ß" becomes "SS"),
/// or with only its first character uppercased and all the rest lowercased.
std::string apply(LetterCase letterCase, std::string_view to);

// Exact overloads for owned and literal texts: without them a call with a `std::string` would pick
// `std::apply` through argument-dependent lookup.
inline std::string apply(LetterCase letterCase, const std::string& to) {
  return apply(letterCase, std::string_view(to));
}
inline std::string apply(LetterCase letterCase, std::string&& to) {
  return apply(letterCase, std::string_view(to));
}
inline std::string apply(LetterCase letterCase, const char* to) {
  return apply(letterCase, std::string_view(to));
}

/// The case to show after `letterCase` when the case key is pressed on `text`. Cases whose result
/// repeats an earlier case's are skipped; a case is placed at the first case with the same
/// result, and the last case wraps to `asTyped`. A text without letters always gives `asTyped`.
LetterCase next(LetterCase letterCase, std::string_view forText);

std::ostream& operator<<(std::ostream& out, LetterCase letterCase);

}  // namespace yorune
